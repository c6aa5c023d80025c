// Any bytes, as a project file is opened: refused with a code, or a placard that is written
// again and read back. The same bytes as placard.json alone (which the zip's CRCs would keep
// mutations from reaching) and as any JSON, whose text must read back to its value.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/project/json.h"
#include "core/project/placard_json.h"
#include "core/project/project_file.h"

namespace {

using namespace marevisk;

// A placard read is one this program writes: written again, it reads back with the same titles,
// sheet, canvas and record.
void WritesBack(const Placard& placard, BackgroundKind background, const std::string& bytes,
                const std::string& name) {
    Placard p = placard;
    std::string ext;
    if (background != BackgroundKind::kNone) {
        auto picture = std::make_shared<BackgroundPicture>();
        picture->bytes = std::make_shared<const std::string>(bytes);
        picture->base_photo = background == BackgroundKind::kBasePhoto;
        p.picture = picture;
        if (!picture->base_photo) ext = name.substr(name.find('.') + 1);
    }
    const std::string project = WriteProject(p, ext, "thumbnail");
    if (project.empty()) __builtin_trap();
    const ProjectRead again = ReadProject(project);
    if (!again.ok() || again.background != background ||
        (background == BackgroundKind::kPicture && again.background_bytes != bytes) ||
        !(again.placard.titles == placard.titles) || again.placard.sheet != placard.sheet ||
        again.placard.sheet_source != placard.sheet_source ||
        again.placard.canvas() != placard.canvas() ||
        again.placard.canvas_colour != placard.canvas_colour ||
        !(again.placard.record == placard.record))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const ProjectRead project = ReadProject(bytes);
    if (project.ok())
        WritesBack(project.placard, project.background, project.background_bytes,
                   project.background_name);

    const PlacardJsonRead placard = ReadPlacardJson(bytes);
    if (placard.problem == ProjectProblem::kNone)
        WritesBack(placard.placard, placard.background, "picture", placard.background_entry);

    const JsonParse json = ParseJson(bytes);
    if (json.problem == JsonProblem::kNone) {
        const std::string text = WriteJson(json.value);
        const JsonParse again = ParseJson(text);
        if (again.problem != JsonProblem::kNone || !(again.value == json.value) ||
            WriteJson(again.value) != text)
            __builtin_trap();
    }
    return 0;
}
