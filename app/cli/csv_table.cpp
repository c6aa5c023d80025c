/*
 * Reads CSV text in one pass as a small state machine, with a field buffer, an in-quotes flag and
 * per-row flags. The lambdas end_field and end_row close each piece as separators and line ends
 * arrive. The first non-blank row becomes the header, and later rows keep the line on which they
 * start.
 */
#include "app/cli/csv_table.h"

namespace marevisk::cli {

bool ParseCsv(std::string_view text, CsvTable& table, int& bad_line) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    table = {};
    CsvRow row;
    std::string field;
    int line = 1;
    // field_started lets a quote open a quoted field only at the field's start; a quote in the
    // middle of unquoted text is kept as a literal character.
    bool in_quotes = false, field_started = false, row_has_content = false;
    int quote_line = 0;
    row.line = 1;
    const auto end_field = [&] {
        row.fields.push_back(std::move(field));
        field.clear();
        field_started = false;
    };
    const auto end_row = [&] {
        end_field();
        // A blank line ends as one empty field with nothing seen, and is dropped. A line holding
        // only "" still counts, because its opening quote set row_has_content.
        const bool blank = !row_has_content && row.fields.size() == 1 && row.fields[0].empty();
        if (!blank) {
            if (table.header.empty() && table.rows.empty())
                table.header = std::move(row.fields);
            else
                table.rows.push_back(std::move(row));
        }
        row = {};
        row_has_content = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_quotes) {
            if (c == '"') {
                // Inside quotes, a doubled quote becomes one literal quote and its partner is
                // skipped; so `a,"b""c"` gives a and b"c. A single quote closes the quoted part,
                // and any text after it joins the same field.
                if (i + 1 < text.size() && text[i + 1] == '"')
                    field += '"', ++i;
                else
                    in_quotes = false;
            } else {
                // Line ends inside a quoted field stay in the field but are counted, so later rows
                // report the line on which they start.
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        if (c == '"' && !field_started) {
            in_quotes = true, field_started = true, row_has_content = true, quote_line = line;
        } else if (c == ',') {
            end_field();
            row_has_content = true;
        } else if (c == '\n' || c == '\r') {
            // CRLF is taken as one line end, and so is a lone CR.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            end_row();
            row.line = ++line;
        } else {
            field += c, field_started = true, row_has_content = true;
        }
    }
    if (in_quotes) return bad_line = quote_line, false;
    // Text without a final line end still closes its last row. After a final line end nothing is
    // pending, so no extra row is added.
    if (field_started || row_has_content || !row.fields.empty()) end_row();
    return true;
}

}  // namespace marevisk::cli
