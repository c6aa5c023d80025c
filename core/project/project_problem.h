// Why a project file was not read: one code per reason, for the window layer to word.
#pragma once
#include <cstdint>

namespace marevisk {

enum class ProjectProblem : std::uint8_t {
    kNone,
    // The zip file.
    kNotAZip,         // the bytes do not start as a zip file does
    kDamaged,         // a zip cut off, or one whose headers, sizes or CRCs disagree with its data
    kNotAProject,     // a zip whose first entry is not a stored "mimetype" holding the project's
    kTooManyEntries,  // more entries than kMaxProjectEntries
    kUnsafeName,      // an entry name with a ".." part, a leading / or \, or a drive letter
    kEntryTooLarge,   // an entry declaring more bytes than its kind may have
    kWrongSize,       // an entry that gave more or fewer bytes than it declared
    kUnsupported,     // an entry encrypted, or compressed by a method that cannot be read
    kNoPlacard,       // no placard.json
    kNoBackground,    // no entry of the background picture that placard.json names
    // placard.json.
    kNotJson,         // the text is not JSON (its JsonProblem says why)
    kTooLarge,        // JSON over the reading limits: its length, a string, its values
    kNotAPlacard,     // JSON whose "format" is not a placard's
    kNewerVersion,    // written by a later program: a major version above the one it knows
    kMissingField,    // a required field absent
    kWrongType,       // a field of the wrong kind (a string for a number, a fraction for a count)
    kOutOfRange,      // a value outside its range or list, or a list of the wrong length
    kTooMuchDrawing,  // more numbers or items in the drawing record than reading takes
};

}  // namespace marevisk
