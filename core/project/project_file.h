// A placard project: one zip file holding, in this order, a stored "mimetype" entry (so the
// file's first bytes say what it is), placard.json, the background picture's file as the user
// gave it (never encoded again; none for the program's own photograph) and a thumbnail.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/document/placard.h"
#include "core/pixels/picture_limits.h"
#include "core/project/json.h"
#include "core/project/placard_json.h"
#include "core/project/project_problem.h"

namespace marevisk {

inline constexpr std::string_view kProjectMimeType = "application/x-marevisk-project";
inline constexpr std::size_t kMaxProjectEntries = 32;
inline constexpr std::size_t kMaxThumbnailBytes = 16u << 20;

// The project's bytes: `placard` (its picture, when it is one of the user's, from its bytes as
// "background.<background_ext>") and `thumbnail_png` as "thumbnail.png". Empty when the project
// could not be read back: an extension that is not 1 to 16 ASCII letters and digits (with a
// picture of the user's), a picture without bytes or over kMaxPictureFileBytes, a thumbnail over
// kMaxThumbnailBytes, a record over kMaxRecordItems or kMaxRecordNumbers, placard.json over
// kMaxPlacardJsonBytes.
std::string WriteProject(const Placard& placard, std::string_view background_ext,
                         std::string_view thumbnail_png);

struct ProjectRead {
    Placard placard;  // without its picture: decoding the background is the caller's
    BackgroundKind background = BackgroundKind::kNone;
    std::string background_bytes;  // with kPicture: the picture's file as it was saved
    std::string background_name;   // its entry's name, "background.jpg" say
    ProjectProblem problem = ProjectProblem::kNone;
    JsonProblem json_problem = JsonProblem::kNone;  // why, with kNotJson and kTooLarge
    bool ok() const { return problem == ProjectProblem::kNone; }
};

// The project in `bytes`, read in memory. Refuses (with nothing else in the result), checking in
// this order: bytes that do not start as a zip does, with an entry's local header or (empty)
// its directory's end (kNotAZip); a zip cut off or inconsistent (kDamaged); more than
// kMaxProjectEntries entries; any entry name with a ".." part, a leading / or \, or a drive letter;
// a first entry that is not a stored "mimetype" holding exactly kProjectMimeType, at the very start
// of the file; an entry that declares, in the central directory and before anything of it is read,
// more than its kind may hold (placard.json kMaxPlacardJsonBytes, the background
// kMaxPictureFileBytes, thumbnail.png kMaxThumbnailBytes); no placard.json; what ReadPlacardJson
// refuses; the background entry it names missing. An entry that gives more or fewer bytes than it
// declared, or whose CRC is wrong, is refused as it is read (kWrongSize, kDamaged). Other entries
// are never read.
ProjectRead ReadProject(std::string_view bytes);

}  // namespace marevisk

namespace marevisk {

// The version of libzip the program runs with, which writes and reads the project files.
std::string ZipLibraryVersion();

}  // namespace marevisk
