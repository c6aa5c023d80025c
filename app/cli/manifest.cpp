/*
 * Turns a batch's manifest lines into text, one JSON object per line, and fills one line's size
 * and SHA-256 from its output file. ManifestText escapes every string field through Quoted;
 * DescribeOutput reads the file through once to hash it.
 */
#include "app/cli/manifest.h"

#include <QCryptographicHash>
#include <QFile>
#include <cstdio>

namespace marevisk::cli {
namespace {

// A JSON string: quotes, backslashes and control characters escaped, UTF-8 as it is.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\', out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(u));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

std::string ManifestText(const std::vector<ManifestLine>& lines) {
    std::string out;
    for (const ManifestLine& l : lines)
        out += "{\"row\":" + std::to_string(l.row) + ",\"output\":" + Quoted(l.output) +
               ",\"status\":" + Quoted(l.status) + ",\"reason\":" + Quoted(l.reason) +
               ",\"bytes\":" + std::to_string(l.bytes) + ",\"sha256\":" + Quoted(l.sha256) + "}\n";
    return out;
}

bool DescribeOutput(const std::string& path, ManifestLine& line) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // On an open or read failure it returns before touching `line`, so bytes and sha256 keep what
    // they held.
    if (!hash.addData(&file)) return false;
    line.bytes = std::uint64_t(file.size());
    line.sha256 = hash.result().toHex().toStdString();
    return true;
}

}  // namespace marevisk::cli
