// Writes the seed corpora for the fuzz targets: `make_seeds DIR` fills DIR/picture and
// DIR/bitmap with small valid files of every kind, and DIR/project with projects and their
// placard.json.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/document/form.h"
#include "core/document/placard_edits.h"
#include "core/project/placard_json.h"
#include "core/project/project_file.h"
#include "tests/fixtures/bmp_maker.h"
#include "tests/fixtures/picture_maker.h"

using namespace marevisk;
using namespace marevisk::fixtures;

namespace {

void Put(const std::filesystem::path& dir, const char* name, const std::string& bytes) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << bytes;
}

Image Sample(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.row(y)[x] = MakeArgb(x * 255 / w, y * 255 / h, (x ^ y) & 255);
    return img;
}

// The titles as the form places them, on the preview's canvas.
Placard FormTitles() {
    Placard p;
    p.canvas_width = kCanvasWidth, p.canvas_height = kCanvasHeight;
    p.canvas_colour = MakeArgb(240, 240, 240);
    p.record = DrawRecord(kCanvasWidth, kCanvasHeight);
    for (int k = 1; k <= kTitleCount; ++k) {
        const FormTitle& form = kFormTitles[k - 1];
        Title& t = p.title(k);
        t.text = "自定义标题" + std::to_string(k);
        t.font = FormTitleFont();
        t.left = form.left, t.top = form.top;
        t.box_width = form.width, t.box_height = form.height;
        t.shown = t.row_shown = form.shown;
    }
    return p;
}

// Titles edited, one on a sheet set by hand, a stroke with a press mid-way, a trace, a restore.
Placard Drawn() {
    Placard p = FormTitles();
    p.sheet = Quad{{{40, 60}, {248, 70.5}, {240, 330}, {48, 340.25}}};
    p.sheet_source = SheetSource::kHandles;
    p.title(1).text = "Sale \"today\"\n50%";
    p.title(1).edited = true;
    p.title(1).effect = TextEffect::kShadow;
    p.title(2).on_sheet = true;
    p.title(2).start = {120.5, 200.25};
    p.title(2).effect = TextEffect::kOutline;
    p.title(3).font.escapement = p.title(3).font.orientation = 450;
    p.title(3).colour = Colour(0x0000ff);
    SharedList<StrokePoint> points{{30, 40}, {60, 50}};
    p = ExtendStroke(std::move(p), points, 3);
    points.push_back({90, 40});
    points.push_back({120, 80});
    p = ExtendStroke(std::move(p), points, 3);
    p = AddTrace(std::move(p),
                 {{10, 300, 60, 300, Colour(0x00ff00)}, {60, 300, 60, 320, Colour(0xff0000)}});
    p = RestoreBackground(std::move(p), {50, 30, 40, 40});
    return p;
}

Placard Over(Placard p, std::string bytes, bool base_photo) {
    auto picture = std::make_shared<BackgroundPicture>();
    picture->bytes = std::make_shared<const std::string>(std::move(bytes));
    picture->base_photo = base_photo;
    picture->place = {0, 40, kCanvasWidth, 336};
    p.picture = std::move(picture);
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return std::fprintf(stderr, "usage: make_seeds DIR\n"), 2;
    const std::filesystem::path root = argv[1];
    const auto pictures = root / "picture", bitmaps = root / "bitmap";
    const Image img = Sample(9, 7);
    std::vector<std::uint32_t> colours, indices;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        colours.push_back(ColourFromArgb(img.pixels[i]).value);
        indices.push_back(std::uint32_t(i % 4));
        bytes.push_back(std::uint8_t(i % 4));
    }
    const std::vector<Colour> palette = {Colour(0x000000), Colour(0xffffff), Colour(0x0000ff),
                                         Colour(0x00ff00)};
    struct Bmp {
        const char* name;
        BmpSpec spec;
    };
    const Bmp bmps[] = {
        {"1bit.bmp", {9, 7, 1, false, false, false, BmpSpec::None, {Colour(0), Colour(0xffffff)}}},
        {"2bit.bmp", {9, 7, 2, false, false, false, BmpSpec::None, palette}},
        {"4bit.bmp", {9, 7, 4, false, false, false, BmpSpec::None, palette}},
        {"8bit.bmp", {9, 7, 8, false, false, false, BmpSpec::None, palette}},
        {"core.bmp", {9, 7, 8, false, true, false, BmpSpec::None, palette}},
        {"16bit.bmp", {9, 7, 16}},
        {"565.bmp", {9, 7, 16, false, false, true}},
        {"24bit.bmp", {9, 7, 24}},
        {"topdown.bmp", {9, 7, 24, true}},
        {"32bit.bmp", {9, 7, 32}},
        {"rle8.bmp", {9, 7, 8, false, false, false, BmpSpec::Rle8, palette}},
        {"rle4.bmp", {9, 7, 4, false, false, false, BmpSpec::Rle4, palette}},
    };
    for (const Bmp& b : bmps) {
        std::vector<std::uint32_t> px = b.spec.bpp <= 8 ? indices : colours;
        if (b.spec.bpp == 1)
            for (auto& p : px) p &= 1;
        const std::string file = MakeBmp(b.spec, px);
        Put(pictures, b.name, file);
        if (b.spec.rle == BmpSpec::None) Put(bitmaps, b.name, file);
    }
    // One row of RLE8 ended by end-of-picture, with no end of line before it.
    std::string one_row = MakeBmp({9, 1, 8, false, false, false, BmpSpec::Rle8, palette},
                                  std::vector<std::uint32_t>(9, 2));
    one_row.replace(one_row.size() - 4, 4, std::string("\0\x01", 2));
    Put(pictures, "rle8_one_row.bmp", one_row);
    Put(pictures, "baseline.jpg", MakeJpeg(img));
    Put(pictures, "progressive.jpg", MakeJpeg(img, {true}));
    Put(pictures, "grey.jpg", MakeJpeg(img, {false, true}));
    Put(pictures, "cmyk.jpg", MakeJpeg(img, {false, false, true}));
    Put(pictures, "rotated.jpg", MakeJpeg(img, {false, false, false, 6}));
    Put(pictures, "plain.gif", MakeGif({9, 7, 0, 0, 9, 7, false, -1, palette}, bytes));
    Put(pictures, "interlaced.gif", MakeGif({12, 9, 1, 1, 9, 7, true, 2, palette}, bytes));
    Put(pictures, "palette.pcx", MakePcx8(img, palette, bytes));
    Put(pictures, "rgb.pcx", MakePcx8(img, {}, {}));
    Put(pictures, "mono.pcx", MakePcx1(9, 7, bytes));
    std::vector<bool> clear(img.pixels.size());
    for (std::size_t i = 0; i < clear.size(); i += 3) clear[i] = true;
    Put(pictures, "dib.ico", MakeIcon({{MakeIconDib(img, clear), 9, 7, 24}}));
    Put(pictures, "png.ico", MakeIcon({{MakePng(img), 9, 7, 32}}));
    Put(pictures, "two.cur",
        MakeIcon({{MakeIconDib(img, clear), 9, 7, 24}, {MakePng(Sample(4, 4)), 4, 4, 32}}, true));
    // A text canvas like the one the tracer sees: black strokes on white.
    Image text(40, 12, 0xffffffffu);
    for (int x = 3; x < 30; ++x) text.row(5)[x] = text.row(6)[x] = MakeArgb(20, 20, 20);
    for (int y = 2; y < 10; ++y) text.row(y)[10] = text.row(y)[25] = MakeArgb(90, 90, 90);
    std::vector<std::uint32_t> text_px;
    for (Argb p : text.pixels) text_px.push_back(ColourFromArgb(p).value);
    Put(bitmaps, "text.bmp", MakeBmp({40, 12, 24}, text_px));
    // Projects, and their placard.json alone.
    const auto projects = root / "project";
    const std::string png = MakePng(img);
    Put(projects, "form.project", WriteProject(FormTitles(), "", png));
    Put(projects, "drawn.project", WriteProject(Drawn(), "", png));
    Put(projects, "picture.project", WriteProject(Over(Drawn(), png, false), "png", png));
    Put(projects, "base_photo.project", WriteProject(Over(FormTitles(), png, true), "", ""));
    Put(projects, "form.json", PlacardJsonText(FormTitles(), ""));
    Put(projects, "picture.json", PlacardJsonText(Over(Drawn(), png, false), "background.png"));
    return 0;
}
