// Placard projects as the window and the command line open and save them: the file format of
// core/project with the background picture decoded again (the program's own photograph from its
// resources) and a thumbnail drawn by the renderer.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "core/document/placard.h"
#include "core/io/failure.h"
#include "core/project/project_problem.h"

namespace marevisk {

struct OpenedProject {
    std::shared_ptr<const Placard> placard;  // null when refused
    ProjectProblem problem = ProjectProblem::kNone;
    Failure picture;  // with a readable project: why its background picture could not be used
    bool ok() const { return placard != nullptr; }
};

// The placard a project's bytes hold, its background decoded for its canvas.
OpenedProject OpenProject(std::string_view bytes);

// The bytes of a project holding `placard`, with a thumbnail of it (at most 256 pixels a side).
// Empty when the placard cannot be saved (see WriteProject).
std::string SaveProject(const Placard& placard);

// The usual extension of a project file, with its dot.
inline constexpr char kProjectExtension[] = ".marevisk";

}  // namespace marevisk
