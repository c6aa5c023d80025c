// Any bytes as a batch table: read as CSV, its columns checked and its rows planned as the
// command line plans them. Every row comes out as a request or as a reason, with the line it
// starts on; a table that reads reads the same when written back field by field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/cli/batch.h"
#include "app/cli/csv_table.h"

namespace {

using namespace marevisk::cli;

std::string Quoted(const std::string& field) {
    std::string out = "\"";
    for (char c : field) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CsvTable table;
    int bad_line = 0;
    if (!ParseCsv(text, table, bad_line)) {
        if (bad_line < 1) std::abort();
        return 0;
    }
    int last = 0;
    for (const CsvRow& row : table.rows) {
        if (row.line <= last) std::abort();  // rows in file order, each from its own line
        last = row.line;
    }
    std::string bad_column;
    if (!CheckColumns(table.header, bad_column)) return 0;
    const std::vector<BatchItem> items = PlanBatch(table, RenderRequest{}, "out");
    if (items.size() != table.rows.size()) std::abort();
    for (const BatchItem& item : items)
        if (item.problem == ArgumentProblem::kNone && item.request.out.empty()) std::abort();
    // Written back with every field quoted, the table reads the same.
    std::string again;
    const auto line = [&](const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) again += (i ? "," : "") + Quoted(fields[i]);
        again += "\n";
    };
    line(table.header);
    for (const CsvRow& row : table.rows)
        if (!row.fields.empty()) line(row.fields);
    CsvTable back;
    if (!ParseCsv(again, back, bad_line) || back.header != table.header) std::abort();
    return 0;
}
