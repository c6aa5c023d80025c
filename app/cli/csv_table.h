// Comma-separated tables as spreadsheets write them: a header row naming the columns, quoted
// fields with doubled quotes inside, line ends LF or CRLF, an optional UTF-8 byte-order mark.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace marevisk::cli {

struct CsvRow {
    int line = 0;  // where the row starts in the file, from 1
    std::vector<std::string> fields;
};

struct CsvTable {
    std::vector<std::string> header;
    std::vector<CsvRow> rows;  // blank lines are skipped
};

// False when a quoted field never closes; `bad_line` then says where it began.
[[nodiscard]] bool ParseCsv(std::string_view text, CsvTable& table, int& bad_line);

}  // namespace marevisk::cli
