// JSON values and their text: a parser for files from anywhere (with limits, and a code for what
// it refuses) and a writer of compact text that reads back to the same value.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace marevisk {

class Json {
  public:
    enum class Kind : std::uint8_t { kNull, kBool, kNumber, kString, kArray, kObject };
    using Array = std::vector<Json>;
    using Member = std::pair<std::string, Json>;
    using Object = std::vector<Member>;  // in the order written; the parser takes no key twice

    Json() = default;            // null
    Json(std::nullptr_t) {}      // NOLINT: null
    Json(bool b) : value_(b) {}  // NOLINT
    template <class T>           // any number but a bool
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) Json(T number)
        : value_(double(number)) {}                                               // NOLINT
    Json(const char* s) : Json(std::string(s)) {}                                 // NOLINT
    Json(std::string s) : value_(std::make_unique<std::string>(std::move(s))) {}  // NOLINT
    Json(Array a) : value_(std::make_unique<Array>(std::move(a))) {}              // NOLINT
    Json(Object o) : value_(std::make_unique<Object>(std::move(o))) {}            // NOLINT

    Json(const Json& other);
    Json& operator=(const Json& other);
    Json(Json&&) noexcept = default;
    Json& operator=(Json&&) noexcept = default;

    Kind kind() const { return Kind(value_.index()); }
    bool is(Kind k) const { return kind() == k; }

    // The value as its kind; the kind's empty value (false, 0, "", [], {}) when it is another.
    bool boolean() const;
    double number() const;
    const std::string& string() const;
    const Array& array() const;
    const Object& object() const;
    // To fill a value being built: this value's array or object, made an empty one first when
    // the value is of another kind.
    Array& array();
    Object& object();

    // The member `key` of an object; null when there is none or this is no object.
    const Json* find(std::string_view key) const;

    friend bool operator==(const Json& a, const Json& b);

  private:
    // Strings, arrays and objects live apart, so a value is two words: a long array of numbers
    // costs 16 bytes a number.
    std::variant<std::monostate, bool, double, std::unique_ptr<std::string>, std::unique_ptr<Array>,
                 std::unique_ptr<Object>>
        value_;
};

// Why a text was not read. Every refusal names the first thing wrong.
enum class JsonProblem : std::uint8_t {
    kNone,
    kMalformed,         // not JSON: a stray byte, a missing comma or bracket, a bad literal or
                        // number, a text that ends early
    kBadString,         // a control character, an unknown escape, a lone surrogate, or bytes
                        // that are not UTF-8
    kNumberOutOfRange,  // a number a double does not hold (1e400 is not finite, 1e-400 not zero)
    kDuplicateKey,      // an object with a key twice: refused, as neither can be the right one
    kTrailingGarbage,   // more than white space after the value
    kTooDeep,           // arrays and objects nested more than kMaxJsonDepth deep
    kStringTooLong,     // a string or key longer than the limit, once its escapes are read
    kDocumentTooLong,   // the text longer than the limit
    kTooManyValues,     // more values, at every depth, than the limit
};

inline constexpr int kMaxJsonDepth = 64;

struct JsonLimits {
    std::size_t max_document_bytes = 64u << 20;
    std::size_t max_string_bytes = 1u << 20;
    std::size_t max_values = 8'000'000;
};

struct JsonParse {
    Json value;  // null unless problem is kNone
    JsonProblem problem = JsonProblem::kNone;
    std::size_t offset = 0;  // where the problem was found, bytes into the text
};

// The value of `text` (RFC 8259: one value, white space around it). Refuses what JsonProblem
// lists; never takes more memory than the limits allow for (no string past its limit is held,
// no value past the count is made) and never nests deeper than kMaxJsonDepth.
JsonParse ParseJson(std::string_view text, const JsonLimits& limits = {});

// Compact text, the same for the same value: no white space, members in their order, whole
// numbers up to 2^63 without a fraction, others in the fewest digits that read back exactly
// (numbers that are not finite, which JSON cannot hold, as null). Strings are UTF-8 as given,
// with quotes, backslashes and control characters escaped; bytes that are not UTF-8 become
// U+FFFD, so the text always parses.
std::string WriteJson(const Json& value);

}  // namespace marevisk
