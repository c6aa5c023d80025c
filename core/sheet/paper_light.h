// Where the held sheet's own paper shows in a photograph, and how brightly it is lit: what lets
// titles drawn on the sheet go under the holder's fingers and take on the paper's shading.
#pragma once
#include <vector>

#include "core/pixels/geometry.h"
#include "core/pixels/image.h"
#include "core/sheet/quad.h"

namespace marevisk {

// An axis-aligned ellipse in continuous picture pixels (as a Quad's corners): centre and radii.
struct Ellipse {
    double cx = 0, cy = 0, rx = 0, ry = 0;
};

// Two maps over the sheet's part of the picture, sampled on a grid of `cell` x `cell` pixel
// blocks (cell 1: one sample per picture pixel). Sample (i, j), at paper[j * grid_width + i],
// stands for the block whose top-left pixel is (area.x + i * cell, area.y + j * cell); blocks in
// the last column and row may be narrower, as `area` ends there.
struct PaperLight {
    Rect area;  // picture pixels analysed, right and bottom exclusive: the quad's bounding box
                // clipped to the picture; empty when there was nothing to analyse
    int cell = 1;
    int grid_width = 0, grid_height = 0;
    // 1 where the sheet's own paper shows; 0 where something lies over it and outside the quad;
    // a soft edge of 1-2 samples between.
    std::vector<float> paper;
    // The paper's brightness relative to its white (the brightness 95 in 100 of the paper's
    // samples are under), blurred over the paper alone, a few percent of the sheet's shorter
    // side wide, and filled in under covers and around the quad: 1 on the brightest paper, less
    // in shade, never above 1.
    std::vector<float> light;

    bool empty() const { return area.empty(); }
    // Bilinear between sample centres at a continuous picture point (pixel (i, j) spans
    // [i, i+1) x [j, j+1), its centre at (i + 0.5, j + 0.5)), held at the outermost samples
    // up to the edge of `area`. Outside `area` (and on an empty result): paper 0, light 1.
    float paperAt(double x, double y) const;
    float lightAt(double x, double y) const;
};

// The largest grid analysed; a bigger area is analysed in blocks (cell > 1), so that the time
// and memory stay within those of a 2048 x 2048 area whatever the photograph's size.
inline constexpr int kMaxPaperLightSamples = 2048 * 2048;

// Analyses `picture` (alpha ignored) under `sheet` (corners TL, TR, BR, BL in picture pixels,
// clockwise on the screen; they may lie outside the picture). Covers are things over the paper
// that are skin-coloured or clearly coloured, or clearly darker than the paper around them (by
// a fifth or more, with an edge sharper than shading); the paper's steady shading, soft shadows
// and grain are not. Each of `covers` is a cover whatever its pixels look like, with an
// anti-aliased outline (ellipses whose radii are not both above 0 are ignored). The quad's own
// outline is anti-aliased too: paper is at most the share of a pixel inside it.
// The result is empty (area empty, no samples) for an empty picture; a quad that is not convex
// and clockwise, has a corner that is not finite or is under 4 pixels across; and when no
// pixel of the picture lies wholly inside the quad and outside `covers`.
PaperLight AnalysePaper(const Image& picture, const Quad& sheet,
                        const std::vector<Ellipse>& covers = {});

}  // namespace marevisk
