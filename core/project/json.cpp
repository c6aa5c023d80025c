/*
 * Reads and writes JSON text for Json values. ParseJson runs a Parser that walks the text once
 * with a single position, recursing for each nested array or object, and stops at the first
 * problem, reporting its kind and position. The limits cap document size, value count, string
 * bytes and depth. WriteJson writes without spaces: integral numbers as integers, non-finite
 * numbers as null, and ill-formed UTF-8 as U+FFFD. Json keeps strings, arrays and objects behind
 * unique_ptr, so copies are deep, and const accessors of the wrong kind return shared empty
 * values.
 */
#include "core/project/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace marevisk {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// The length of the UTF-8 sequence that starts at s[i] when it is a well-formed one (no overlong
// forms, no surrogates, nothing past U+10FFFF); 0 otherwise.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    // True when byte k after the lead exists and lies in [lo, hi]; the size check makes a sequence
    // cut off at the end of the text give 0.
    const auto in = [&](std::size_t k, unsigned lo, unsigned hi) {
        return i + k < s.size() && std::uint8_t(s[i + k]) >= lo && std::uint8_t(s[i + k]) <= hi;
    };
    const auto tail = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k)
            if (!in(k, 0x80, 0xBF)) return false;
        return true;
    };
    const unsigned c = std::uint8_t(s[i]);
    // For example, C3 A9 gives 2 and a lone A9 gives 0.
    if (c < 0x80) return 1;
    // C0 and C1 are excluded because they could only start overlong two-byte forms.
    if (c >= 0xC2 && c <= 0xDF) return tail(1, 2) ? 2 : 0;
    // After E0 the second byte must be A0 or more, which rules out overlong three-byte forms.
    if (c == 0xE0) return in(1, 0xA0, 0xBF) && tail(2, 3) ? 3 : 0;
    // After ED the second byte stops at 9F, which excludes the surrogate code points D800 to DFFF.
    if (c == 0xED) return in(1, 0x80, 0x9F) && tail(2, 3) ? 3 : 0;
    if (c >= 0xE1 && c <= 0xEF) return tail(1, 3) ? 3 : 0;
    // After F0 the second byte must be 90 or more (overlong); after F4 it must be 8F or less, so
    // nothing goes past U+10FFFF.
    if (c == 0xF0) return in(1, 0x90, 0xBF) && tail(2, 4) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return tail(1, 4) ? 4 : 0;
    if (c == 0xF4) return in(1, 0x80, 0x8F) && tail(2, 4) ? 4 : 0;
    // Continuation bytes 80 to BF as leads, and F5 to FF, are never valid.
    return 0;
}

// Encodes one code point in one to four bytes. Its only caller passes non-surrogate values up to
// U+10FFFF. Example: U+20AC gives E2 82 AC.
void AppendUtf8(std::uint32_t code, std::string& out) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Recursive descent, one level of recursion per level of nesting, which kMaxJsonDepth bounds.
class Parser {
  public:
    Parser(std::string_view text, const JsonLimits& limits) : text_(text), limits_(limits) {}

    JsonParse run() {
        // The size is checked before any parsing, and the reported position for this problem is
        // the limit itself.
        if (text_.size() > limits_.max_document_bytes)
            return {Json(), JsonProblem::kDocumentTooLong, limits_.max_document_bytes};
        Json value;
        skipSpace();
        if (!parseValue(value, 0)) return {Json(), problem_, pos_};
        skipSpace();
        // Only whitespace may follow the single top-level value.
        if (pos_ != text_.size()) return {Json(), JsonProblem::kTrailingGarbage, pos_};
        return {std::move(value), JsonProblem::kNone, 0};
    }

  private:
    // Records the problem and returns false so callers can return it directly; each caller stops
    // at once, so the first failure is the one reported.
    bool fail(JsonProblem problem) {
        problem_ = problem;
        return false;
    }
    bool atEnd() const { return pos_ >= text_.size(); }
    // Does no bounds check; every caller tests atEnd first.
    char peek() const { return text_[pos_]; }
    void skipSpace() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++pos_;
    }

    bool parseValue(Json& out, int depth) {
        // Counted before parsing, so containers, array items and object values all count, but
        // object keys do not.
        if (++values_ > limits_.max_values) return fail(JsonProblem::kTooManyValues);
        if (atEnd()) return fail(JsonProblem::kMalformed);
        switch (peek()) {
            case '{':
                // Depth rises only when entering a container, so a top-level array is depth 1 and
                // at most kMaxJsonDepth containers can nest.
                return parseObject(out, depth + 1);
            case '[':
                return parseArray(out, depth + 1);
            case '"': {
                std::string s;
                if (!parseString(s)) return false;
                out = Json(std::move(s));
                return true;
            }
            case 't':
                return parseLiteral("true", Json(true), out);
            case 'f':
                return parseLiteral("false", Json(false), out);
            case 'n':
                return parseLiteral("null", Json(), out);
            default:
                if (peek() == '-' || IsDigit(peek())) return parseNumber(out);
                return fail(JsonProblem::kMalformed);
        }
    }

    bool parseLiteral(std::string_view word, Json value, Json& out) {
        // substr stops at the end of the text, so a cut-off word such as "tru" fails as malformed
        // instead of reading past the text.
        if (text_.substr(pos_, word.size()) != word) return fail(JsonProblem::kMalformed);
        pos_ += word.size();
        out = std::move(value);
        return true;
    }

    bool parseArray(Json& out, int depth) {
        if (depth > kMaxJsonDepth) return fail(JsonProblem::kTooDeep);
        ++pos_;  // [
        Json::Array items;
        skipSpace();
        if (!atEnd() && peek() == ']') {
            ++pos_;
            out = Json(std::move(items));
            return true;
        }
        for (;;) {
            // Each item is made first and parsed in place; on failure the partial array is dropped
            // with this frame.
            items.emplace_back();
            if (!parseValue(items.back(), depth)) return false;
            skipSpace();
            if (atEnd()) return fail(JsonProblem::kMalformed);
            if (peek() == ']') break;
            if (peek() != ',') return fail(JsonProblem::kMalformed);
            ++pos_;
            // After a comma a value must follow, so "[1,]" fails in parseValue on the ']'.
            skipSpace();
        }
        ++pos_;  // ]
        out = Json(std::move(items));
        return true;
    }

    bool parseObject(Json& out, int depth) {
        if (depth > kMaxJsonDepth) return fail(JsonProblem::kTooDeep);
        ++pos_;  // {
        Json::Object members;
        skipSpace();
        if (!atEnd() && peek() == '}') {
            ++pos_;
            out = Json(std::move(members));
            return true;
        }
        for (;;) {
            // Keys must be strings; an unquoted key or a trailing comma before '}' fails here.
            if (atEnd() || peek() != '"') return fail(JsonProblem::kMalformed);
            members.emplace_back();
            if (!parseString(members.back().first)) return false;
            skipSpace();
            if (atEnd() || peek() != ':') return fail(JsonProblem::kMalformed);
            ++pos_;
            skipSpace();
            if (!parseValue(members.back().second, depth)) return false;
            skipSpace();
            if (atEnd()) return fail(JsonProblem::kMalformed);
            if (peek() == '}') break;
            if (peek() != ',') return fail(JsonProblem::kMalformed);
            ++pos_;
            skipSpace();
        }
        // Sorted keys show a key given twice side by side, in n log n however many there are.
        if (members.size() > 1) {
            std::vector<std::string_view> keys;
            keys.reserve(members.size());
            for (const Json::Member& m : members) keys.push_back(m.first);
            std::sort(keys.begin(), keys.end());
            if (std::adjacent_find(keys.begin(), keys.end()) != keys.end())
                return fail(JsonProblem::kDuplicateKey);
        }
        ++pos_;  // }
        out = Json(std::move(members));
        return true;
    }

    bool grow(std::string& out, std::size_t more) {
        // Checked before each append, per string, so no decoded string ever exceeds
        // max_string_bytes.
        if (out.size() + more > limits_.max_string_bytes) return fail(JsonProblem::kStringTooLong);
        return true;
    }

    // Four hex digits after "\u".
    bool parseHex4(std::uint32_t& unit) {
        // pos_ never passes the end, so this subtraction cannot wrap.
        if (text_.size() - pos_ < 4) return fail(JsonProblem::kMalformed);
        unit = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text_[pos_ + std::size_t(k)];
            unit <<= 4;
            if (IsDigit(c))
                unit |= std::uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                unit |= std::uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                unit |= std::uint32_t(c - 'A' + 10);
            else
                return fail(JsonProblem::kBadString);
        }
        pos_ += 4;
        return true;
    }

    bool parseEscape(std::string& out) {
        ++pos_;  // the backslash
        if (atEnd()) return fail(JsonProblem::kMalformed);
        const char c = peek();
        ++pos_;
        char plain = 0;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                plain = c;
                break;
            case 'b':
                plain = '\b';
                break;
            case 'f':
                plain = '\f';
                break;
            case 'n':
                plain = '\n';
                break;
            case 'r':
                plain = '\r';
                break;
            case 't':
                plain = '\t';
                break;
            case 'u':
                break;
            default:
                // Steps back so the reported position is the bad escape letter, not the byte after
                // it.
                --pos_;
                return fail(JsonProblem::kBadString);
        }
        if (c != 'u') {
            if (!grow(out, 1)) return false;
            out += plain;
            return true;
        }
        std::uint32_t code = 0;
        if (!parseHex4(code)) return false;
        // A low surrogate with no high half before it is rejected.
        if (code >= 0xDC00 && code <= 0xDFFF) return fail(JsonProblem::kBadString);
        if (code >= 0xD800 && code <= 0xDBFF) {  // the high half of a pair: the low half follows
            if (text_.substr(pos_, 2) != "\\u") return fail(JsonProblem::kBadString);
            pos_ += 2;
            std::uint32_t low = 0;
            if (!parseHex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return fail(JsonProblem::kBadString);
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        // The byte count matches the branches of AppendUtf8, so the limit is checked before
        // anything is written.
        if (!grow(out, code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4)) return false;
        AppendUtf8(code, out);
        return true;
    }

    bool parseString(std::string& out) {
        ++pos_;  // the opening quote
        for (;;) {
            // A run of plain ASCII at once.
            std::size_t run = pos_;
            while (run < text_.size()) {
                const auto c = std::uint8_t(text_[run]);
                // The fast run stops at control bytes, non-ASCII bytes, quotes and backslashes,
                // each of which is handled below.
                if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') break;
                ++run;
            }
            if (!grow(out, run - pos_)) return false;
            out.append(text_, pos_, run - pos_);
            pos_ = run;
            if (atEnd()) return fail(JsonProblem::kMalformed);
            const auto c = std::uint8_t(peek());
            if (c == '"') {
                ++pos_;
                return true;
            }
            // Raw control characters must be escaped inside JSON strings.
            if (c < 0x20) return fail(JsonProblem::kBadString);
            if (c == '\\') {
                if (!parseEscape(out)) return false;
                continue;
            }
            // Non-ASCII bytes are copied only as whole well-formed sequences, so every parsed
            // string, escapes included, is valid UTF-8.
            const std::size_t n = Utf8Length(text_, pos_);
            if (n == 0) return fail(JsonProblem::kBadString);
            if (!grow(out, n)) return false;
            out.append(text_, pos_, n);
            pos_ += n;
        }
    }

    bool parseNumber(Json& out) {
        const std::size_t start = pos_;
        const auto digits = [&] {
            const std::size_t from = pos_;
            while (!atEnd() && IsDigit(peek())) ++pos_;
            return pos_ > from;
        };
        // The grammar is checked by hand: optional minus, a lone 0 or digits without a leading
        // zero, an optional fraction and an optional exponent, each needing at least one digit.
        if (peek() == '-') ++pos_;
        if (atEnd()) return fail(JsonProblem::kMalformed);
        if (peek() == '0') {
            ++pos_;
            if (!atEnd() && IsDigit(peek())) return fail(JsonProblem::kMalformed);  // 01
        } else if (!digits()) {
            return fail(JsonProblem::kMalformed);
        }
        if (!atEnd() && peek() == '.') {
            ++pos_;
            if (!digits()) return fail(JsonProblem::kMalformed);
        }
        if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
            ++pos_;
            if (!atEnd() && (peek() == '+' || peek() == '-')) ++pos_;
            if (!digits()) return fail(JsonProblem::kMalformed);
        }
        // The grammar is checked: from_chars reads the digits the same way in every locale.
        double d = 0;
        const char* end = text_.data() + pos_;
        const auto [stop, error] = std::from_chars(text_.data() + start, end, d);
        JsonProblem problem = JsonProblem::kNone;
        // A value too large for a double, such as 1e400, is out of range rather than malformed;
        // any other error or short read counts as malformed.
        if (error == std::errc::result_out_of_range || (error == std::errc() && !std::isfinite(d)))
            problem = JsonProblem::kNumberOutOfRange;
        else if (error != std::errc() || stop != end)
            problem = JsonProblem::kMalformed;
        if (problem != JsonProblem::kNone) {
            // Failures in a number report the position where the number starts.
            pos_ = start;
            return fail(problem);
        }
        out = Json(d);
        return true;
    }

    std::string_view text_;
    // Held by reference, so the parser must not outlive the limits; ParseJson uses it only within
    // the call.
    const JsonLimits& limits_;
    // Index of the next unread byte; after a failure it is the position run() reports.
    std::size_t pos_ = 0;
    // Running count for max_values across the whole document, not per container.
    std::size_t values_ = 0;
    JsonProblem problem_ = JsonProblem::kNone;
};

void WriteNumber(double d, std::string& out) {
    // JSON has no NaN or infinity, so these are written as null.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buffer[32];
    std::to_chars_result r;
    // Integral values below 2^63 in size are written as integers, so 3.0 becomes "3" and -0.0
    // becomes "0".
    if (d == std::trunc(d) && std::fabs(d) < 0x1p63)
        r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(d));
    else
        r = std::to_chars(buffer, buffer + sizeof buffer, d);  // the shortest that reads back
    out.append(buffer, r.ptr);
}

void WriteString(std::string_view s, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const auto c = std::uint8_t(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            switch (c) {
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
            }
        } else if (c >= 0x80) {
            const std::size_t n = Utf8Length(s, i);
            if (n == 0) {
                out += kReplacementCharacter;
                ++i;
            } else {
                out.append(s, i, n);
                i += n;
            }
            // Skips the shared ++i below, because i has already moved past the sequence or the
            // replaced byte.
            continue;
        } else {
            out += char(c);
        }
        ++i;
    }
    out += '"';
}

// Writes with no whitespace and object members in stored order; recursion depth follows the
// nesting of the value.
void Write(const Json& value, std::string& out) {
    switch (value.kind()) {
        case Json::Kind::kNull:
            out += "null";
            break;
        case Json::Kind::kBool:
            out += value.boolean() ? "true" : "false";
            break;
        case Json::Kind::kNumber:
            WriteNumber(value.number(), out);
            break;
        case Json::Kind::kString:
            WriteString(value.string(), out);
            break;
        case Json::Kind::kArray: {
            out += '[';
            bool first = true;
            for (const Json& item : value.array()) {
                if (!first) out += ',';
                first = false;
                Write(item, out);
            }
            out += ']';
            break;
        }
        case Json::Kind::kObject: {
            out += '{';
            bool first = true;
            for (const Json::Member& m : value.object()) {
                if (!first) out += ',';
                first = false;
                WriteString(m.first, out);
                out += ':';
                Write(m.second, out);
            }
            out += '}';
            break;
        }
    }
}

template <class T>
const T& Empty() {
    // A function-local static, so the references that the const accessors return for a wrong kind
    // stay valid for the whole program.
    static const T empty;
    return empty;
}

}  // namespace

// Strings, arrays and objects are deep-copied, a null pointer stays null, and plain alternatives
// are copied as they are.
Json::Json(const Json& other) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::unique_ptr<std::string>> ||
                          std::is_same_v<T, std::unique_ptr<Array>> ||
                          std::is_same_v<T, std::unique_ptr<Object>>)
                value_ = v ? std::make_unique<typename T::element_type>(*v) : T();
            else
                value_ = v;
        },
        other.value_);
}

Json& Json::operator=(const Json& other) {
    // Self-assignment is skipped; otherwise a full deep copy is built first and then assigned in.
    if (this != &other) *this = Json(other);
    return *this;
}

bool Json::boolean() const {
    const bool* b = std::get_if<bool>(&value_);
    // Any non-bool value reads as false.
    return b && *b;
}

double Json::number() const {
    const double* d = std::get_if<double>(&value_);
    // Any non-number value reads as 0.
    return d ? *d : 0.0;
}

const std::string& Json::string() const {
    const auto* p = std::get_if<std::unique_ptr<std::string>>(&value_);
    return p && *p ? **p : Empty<std::string>();
}

const Json::Array& Json::array() const {
    const auto* p = std::get_if<std::unique_ptr<Array>>(&value_);
    return p && *p ? **p : Empty<Array>();
}

const Json::Object& Json::object() const {
    const auto* p = std::get_if<std::unique_ptr<Object>>(&value_);
    return p && *p ? **p : Empty<Object>();
}

Json::Array& Json::array() {
    auto* p = std::get_if<std::unique_ptr<Array>>(&value_);
    // The mutable accessors replace whatever was held: calling array() on a number turns it into
    // [].
    if (!p || !*p) return *value_.emplace<std::unique_ptr<Array>>(std::make_unique<Array>());
    return **p;
}

Json::Object& Json::object() {
    auto* p = std::get_if<std::unique_ptr<Object>>(&value_);
    if (!p || !*p) return *value_.emplace<std::unique_ptr<Object>>(std::make_unique<Object>());
    return **p;
}

// Linear scan in member order, returning the first match. It gives null when the value is not an
// object, since object() is then empty. The pointer stays valid only until the object is changed.
const Json* Json::find(std::string_view key) const {
    for (const Member& m : object())
        if (m.first == key) return &m.second;
    return nullptr;
}

bool operator==(const Json& a, const Json& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Json::Kind::kNull:
            return true;
        case Json::Kind::kBool:
            return a.boolean() == b.boolean();
        case Json::Kind::kNumber:
            // Numbers compare as doubles. Arrays and objects compare element by element in order,
            // so objects with the same members in a different order are unequal.
            return a.number() == b.number();
        case Json::Kind::kString:
            return a.string() == b.string();
        case Json::Kind::kArray:
            return a.array() == b.array();
        case Json::Kind::kObject:
            return a.object() == b.object();
    }
    // Reached only for a kind value outside the enumeration.
    return false;
}

JsonParse ParseJson(std::string_view text, const JsonLimits& limits) {
    return Parser(text, limits).run();
}

std::string WriteJson(const Json& value) {
    std::string out;
    Write(value, out);
    return out;
}

}  // namespace marevisk
