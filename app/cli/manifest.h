// The manifest of a batch run (--manifest): one JSON object a line, one line for each row the
// run was given, in row order, for a scheduler to collect and check:
//   {"row":3,"output":"out/c.png","status":"made","reason":"","bytes":48213,"sha256":"9f…"}
// status: "made", "skipped" (its output was there already) or "failed" (reason says why). bytes
// and sha256 describe the output file as it is after the run; 0 and "" where there is none.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace marevisk::cli {

struct ManifestLine {
    int row = 0;  // the table's row, from 1 (the header not counted)
    std::string output;
    std::string status;
    std::string reason;
    std::uint64_t bytes = 0;
    std::string sha256;  // lower-case hexadecimal
};

std::string ManifestText(const std::vector<ManifestLine>& lines);

// The size and SHA-256 of the file at `path` into `line`; false, leaving them, when it cannot be
// read.
bool DescribeOutput(const std::string& path, ManifestLine& line);

}  // namespace marevisk::cli
