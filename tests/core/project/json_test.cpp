// JSON values: the parser reads what RFC 8259 allows and refuses the rest with its code, within
// its limits, however the text is made; the writer's text is compact, always the same for the
// same value, and reads back to it.
#include "core/project/json.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace marevisk {
namespace {

using namespace std::string_literals;
using Kind = Json::Kind;

TEST(Json, ReadsEveryKindOfValue) {
    const struct Case {
        std::string text;
        Json value;
    } cases[] = {
        {"null", Json()},
        {"true", true},
        {" false ", false},
        {"0", 0},
        {"-0", 0},
        {"42", 42},
        {"-17", -17},
        {"3.25", 3.25},
        {"-0.5e1", -5},
        {"1E2", 100},
        {"1e+2", 100},
        {"25e-2", 0.25},
        {"123456789012345678", 123456789012345678.0},
        {"\"\"", ""},
        {"\"plain\"", "plain"},
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u0041\u00e9\u4E2D")", "A\u00e9\u4e2d"},
        {R"("\ud83d\ude00")", "\U0001F600"},
        {R"("\u0000")", "\0"s},
        {"\"中文 \xF0\x9F\x98\x80\"", "中文 \U0001F600"},
        {"[]", Json::Array{}},
        {"{}", Json::Object{}},
        {" [1, \"a\", null, true, [], {}] ",
         Json::Array{1, "a", nullptr, true, Json::Array{}, Json::Object{}}},
        {"{\"b\": 1, \"a\": {\"c\": [2]}}",
         Json::Object{{"b", 1}, {"a", Json::Object{{"c", Json::Array{2}}}}}},
        {"\t\r\n[\n1\n]\n", Json::Array{1}},
    };
    for (const Case& c : cases) {
        const JsonParse parsed = ParseJson(c.text);
        EXPECT_EQ(parsed.problem, JsonProblem::kNone) << c.text;
        // On a mismatch the message shows the value read, written back as text.
        EXPECT_TRUE(parsed.value == c.value) << c.text << " read as " << WriteJson(parsed.value);
    }
}

// "0x10" and "null\0" are valid values followed by more bytes, so they count as trailing garbage,
// while a byte order mark is malformed. Raw control bytes, unknown escapes, lone or reversed
// surrogates and overlong, surrogate, too-high or cut-short UTF-8 are bad strings. An exponent
// that overflows or underflows is out of range rather than infinite or zero. Keys are compared
// after unescaping, at every depth.
TEST(Json, RefusesWhatIsNotJson) {
    const struct Case {
        std::string text;
        JsonProblem problem;
    } cases[] = {
        {"", JsonProblem::kMalformed},
        {"   ", JsonProblem::kMalformed},
        {"[", JsonProblem::kMalformed},
        {"[1,", JsonProblem::kMalformed},
        {"[1,]", JsonProblem::kMalformed},
        {"[,1]", JsonProblem::kMalformed},
        {"[1 2]", JsonProblem::kMalformed},
        {"{\"a\":1,}", JsonProblem::kMalformed},
        {"{\"a\" 1}", JsonProblem::kMalformed},
        {"{\"a\":}", JsonProblem::kMalformed},
        {"{a:1}", JsonProblem::kMalformed},
        {"{1:1}", JsonProblem::kMalformed},
        {"{\"a\":1", JsonProblem::kMalformed},
        {"\"abc", JsonProblem::kMalformed},
        {"'a'", JsonProblem::kMalformed},
        {"tru", JsonProblem::kMalformed},
        {"True", JsonProblem::kMalformed},
        {"nul", JsonProblem::kMalformed},
        {"NaN", JsonProblem::kMalformed},
        {"Infinity", JsonProblem::kMalformed},
        {"-Infinity", JsonProblem::kMalformed},
        {"01", JsonProblem::kMalformed},
        {"-01", JsonProblem::kMalformed},
        {"1.", JsonProblem::kMalformed},
        {".5", JsonProblem::kMalformed},
        {"+1", JsonProblem::kMalformed},
        {"-", JsonProblem::kMalformed},
        {"1e", JsonProblem::kMalformed},
        {"1e+", JsonProblem::kMalformed},
        {"1.e3", JsonProblem::kMalformed},
        {"0x10", JsonProblem::kTrailingGarbage},
        {"\xEF\xBB\xBF{}", JsonProblem::kMalformed},  // a byte order mark
        {"\"\\u00", JsonProblem::kMalformed},
        {"\"\\", JsonProblem::kMalformed},
        {"1 2", JsonProblem::kTrailingGarbage},
        {"{}{}", JsonProblem::kTrailingGarbage},
        {"[] x", JsonProblem::kTrailingGarbage},
        {"[1]//", JsonProblem::kTrailingGarbage},
        {"null\0"s, JsonProblem::kTrailingGarbage},
        {"\"a\x01\"", JsonProblem::kBadString},
        {"\"a\tb\"", JsonProblem::kBadString},
        {"\"a\nb\"", JsonProblem::kBadString},
        {"\"\0\""s, JsonProblem::kBadString},
        {R"("\x")", JsonProblem::kBadString},
        {R"("\U0041")", JsonProblem::kBadString},
        {R"("\u12G4")", JsonProblem::kBadString},
        {R"("\ud800")", JsonProblem::kBadString},
        {R"("\udc00")", JsonProblem::kBadString},
        {R"("\ud800\u0041")", JsonProblem::kBadString},
        {R"("\ud800x")", JsonProblem::kBadString},
        {R"("\ude00\ud83d")", JsonProblem::kBadString},
        {"\"\xff\"", JsonProblem::kBadString},
        {"\"\x80\"", JsonProblem::kBadString},
        {"\"\xc0\xaf\"", JsonProblem::kBadString},          // overlong '/'
        {"\"\xe0\x80\xaf\"", JsonProblem::kBadString},      // overlong '/'
        {"\"\xed\xa0\x80\"", JsonProblem::kBadString},      // a surrogate
        {"\"\xf4\x90\x80\x80\"", JsonProblem::kBadString},  // past U+10FFFF
        {"\"\xe4\xb8\"", JsonProblem::kBadString},          // cut short
        {"\"\xe4\xb8", JsonProblem::kBadString},
        {"1e400", JsonProblem::kNumberOutOfRange},
        {"-1e400", JsonProblem::kNumberOutOfRange},
        {"1e-400", JsonProblem::kNumberOutOfRange},
        {"[1e99999999999999999999]", JsonProblem::kNumberOutOfRange},
        {"{\"a\":1,\"a\":2}", JsonProblem::kDuplicateKey},
        {"{\"a\":1,\"b\":{\"c\":1,\"c\":1}}", JsonProblem::kDuplicateKey},
        {R"({"a":1,"\u0061":2})", JsonProblem::kDuplicateKey},
        {"[{\"x\":1,\"y\":2,\"z\":3,\"y\":4}]", JsonProblem::kDuplicateKey},
    };
    for (const Case& c : cases) {
        const JsonParse parsed = ParseJson(c.text);
        EXPECT_EQ(parsed.problem, c.problem) << c.text;
        // Every refusal here also yields a null value rather than a part-built one.
        EXPECT_TRUE(parsed.value.is(Kind::kNull)) << c.text;
    }
}

TEST(Json, SaysWhereTheProblemIs) {
    const struct Case {
        std::string text;
        std::size_t offset;
    } cases[] = {
        {"[1,]", 3}, {"[1 2]", 3}, {"\"ab\x01\"", 3}, {"[1e400]", 1}, {"1 x", 2},
    };
    // The offset is the byte where the fault begins: the ']' at 3 in "[1,]", the '2' in "[1 2]",
    // the control byte in the string, the start of "1e400" at 1, and the 'x' at 2.
    for (const Case& c : cases) EXPECT_EQ(ParseJson(c.text).offset, c.offset) << c.text;
}

TEST(Json, NestsAtMost64Deep) {
    const auto nested = [](int depth, const std::string& open, const std::string& close) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += open;
        s += "1";
        for (int i = 0; i < depth; ++i) s += close;
        return s;
    };
    const struct Case {
        const char* name;
        std::string open, close;
    } kinds[] = {
        {"arrays", "[", "]"},
        {"objects", "{\"k\":", "}"},
        {"both", "[{\"k\":", "}]"},
    };
    for (const Case& c : kinds) {
        // Only the "both" form opens an array and an object per repetition, so it counts two
        // levels and repeats kMaxJsonDepth / 2 times to reach the limit, then once more to pass
        // it.
        const int per = c.open.front() == '[' && c.open.size() > 1 ? 2 : 1;  // levels per open
        EXPECT_EQ(ParseJson(nested(kMaxJsonDepth / per, c.open, c.close)).problem,
                  JsonProblem::kNone)
            << c.name;
        EXPECT_EQ(ParseJson(nested(kMaxJsonDepth / per + 1, c.open, c.close)).problem,
                  JsonProblem::kTooDeep)
            << c.name;
    }
    // Far deeper than any stack would take, and cut off.
    EXPECT_EQ(ParseJson(std::string(1000000, '[')).problem, JsonProblem::kTooDeep);
    // A hundred thousand unclosed member openings report kTooDeep rather than kMalformed, so depth
    // is refused as levels open, before the unfinished end is reached.
    std::string members;
    for (int i = 0; i < 100000; ++i) members += "{\"k\":";
    EXPECT_EQ(ParseJson(members).problem, JsonProblem::kTooDeep);
}

TEST(Json, KeepsToItsLimits) {
    // The limits are small so that each can be reached in a few bytes; the cases sit exactly at
    // each limit and one past it.
    JsonLimits limits;
    limits.max_document_bytes = 64;
    limits.max_string_bytes = 8;
    limits.max_values = 5;
    const struct Case {
        const char* name;
        std::string text;
        JsonProblem problem;
    } cases[] = {
        {"a string at the limit", "\"12345678\"", JsonProblem::kNone},
        {"a string over it", "\"123456789\"", JsonProblem::kStringTooLong},
        {"escapes count as what they stand for", R"("\u00e9\u00e9\u00e9\u00e9")",
         JsonProblem::kNone},
        {"and over it", R"("\u00e9\u00e9\u00e9\u00e9\n")", JsonProblem::kStringTooLong},
        {"UTF-8 counts its bytes", "\"中文\xF0\x9F\x98\x80\"", JsonProblem::kStringTooLong},
        {"a key over it", "{\"123456789\":1}", JsonProblem::kStringTooLong},
        {"values at the limit", "[1,[2],3]", JsonProblem::kNone},
        {"values over it", "[1,[2],3,4]", JsonProblem::kTooManyValues},
        {"members count their values only", "{\"a\":1,\"b\":2,\"c\":3,\"d\":4}",
         JsonProblem::kNone},
        {"a text at the limit", "[1" + std::string(61, ' ') + "]", JsonProblem::kNone},
        {"a text over it", "[1" + std::string(62, ' ') + "]", JsonProblem::kDocumentTooLong},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseJson(c.text, limits).problem, c.problem) << c.name;

    // The defaults.
    EXPECT_EQ(ParseJson("\"" + std::string(1 << 20, 'a') + "\"").problem, JsonProblem::kNone);
    // By default a string may hold 1 << 20 bytes and no more.
    EXPECT_EQ(ParseJson("\"" + std::string((1 << 20) + 1, 'a') + "\"").problem,
              JsonProblem::kStringTooLong);
}

TEST(Json, WritesCompactText) {
    const struct Case {
        Json value;
        std::string text;
    } cases[] = {
        {Json(), "null"},
        {true, "true"},
        {false, "false"},
        {0, "0"},
        {-0.0, "0"},
        {42, "42"},
        {-7, "-7"},
        {1e15, "1000000000000000"},
        {-4611686018427387904.0, "-4611686018427387904"},
        {0.1, "0.1"},
        {-2.25, "-2.25"},
        {123456.789, "123456.789"},
        {1e300, "1e+300"},
        {1e-7, "1e-07"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {"", "\"\""},
        {"a\"b\\c/d", R"("a\"b\\c/d")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {"\0\x01\x1f\x7f"s, "\"\\u0000\\u0001\\u001f\x7f\""},
        {"中文 \U0001F600", "\"中文 \U0001F600\""},
        {"a\xffz", "\"a\xEF\xBF\xBDz\""},
        {"\xed\xa0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xe4\xb8", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {Json::Array{}, "[]"},
        {Json::Object{}, "{}"},
        {Json::Array{1, "x", nullptr, true, Json::Array{2.5}}, R"([1,"x",null,true,[2.5]])"},
        {Json::Object{{"b", 1}, {"a", Json::Object{{"", Json::Array{}}}}, {"\n", false}},
         R"({"b":1,"a":{"":[]},"\n":false})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WriteJson(c.value), c.text);
        // Whatever is written must parse again.
        EXPECT_EQ(ParseJson(c.text).problem, JsonProblem::kNone) << c.text;
    }
}

// Every finite double, written and read, is the same double.
TEST(Json, NumbersReadBackExactly) {
    std::vector<double> numbers = {
        0.1,    1.0 / 3, -2.0 / 3, DBL_MAX,     -DBL_MAX, DBL_MIN, DBL_EPSILON,  9007199254740993.0,
        0x1p63, -0x1p63, 0x1p64,   123456789.0, 1e21,     1e-5,    DBL_TRUE_MIN, -3 * DBL_TRUE_MIN};
    // A fixed seed makes every run test the same numbers.
    std::mt19937_64 random(5);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double d;
        // Random bit patterns read as doubles cover every exponent, subnormal ones included; NaN
        // and the infinities are skipped because they write as null.
        std::memcpy(&d, &bits, sizeof d);
        // Every exponent (subnormal numbers too), and values in the range pictures use.
        if (std::isfinite(d)) numbers.push_back(d);
        // These are multiples of 1/64 between -15625 and 15625.
        numbers.push_back(double(std::int64_t(random() % 2000001) - 1000000) / 64.0);
    }
    for (const double d : numbers) {
        const std::string text = WriteJson(d);
        const JsonParse parsed = ParseJson(text);
        ASSERT_EQ(parsed.problem, JsonProblem::kNone) << text;
        // The double read must equal the one written exactly, not merely come close.
        ASSERT_EQ(parsed.value.number(), d) << text;
    }
}

// Any string, written and read, is the same string when it is UTF-8.
TEST(Json, StringsReadBackExactly) {
    std::string every_ascii;
    for (int c = 0; c < 128; ++c) every_ascii += char(c);
    // Besides all of ASCII, NUL and control bytes included, the second string holds code points on
    // both sides of each UTF-8 length boundary and the last one, U+10FFFF. The last two strings
    // test runs of quotes and backslashes.
    const std::string strings[] = {
        every_ascii,
        "\u00e9\u07ff\u0800\ufffd\uffff\U00010000\U0010FFFF",
        "自定义标题1",
        "\"\\\"\\\\",
        std::string(1000, '\\'),
    };
    for (const std::string& s : strings) {
        const JsonParse parsed = ParseJson(WriteJson(s));
        ASSERT_EQ(parsed.problem, JsonProblem::kNone) << s;
        EXPECT_EQ(parsed.value.string(), s);
    }
}

TEST(Json, ObjectsKeepTheirOrderAndFindTheirMembers) {
    const JsonParse parsed = ParseJson(R"({"z":1,"a":"x","m":[true]})");
    ASSERT_EQ(parsed.problem, JsonProblem::kNone);
    const Json& o = parsed.value;
    ASSERT_EQ(o.object().size(), 3u);
    // Members keep the order of the text; they are not sorted by key.
    EXPECT_EQ(o.object()[0].first, "z");
    EXPECT_EQ(o.object()[1].first, "a");
    EXPECT_EQ(o.object()[2].first, "m");
    ASSERT_NE(o.find("a"), nullptr);
    EXPECT_EQ(o.find("a")->string(), "x");
    EXPECT_EQ(o.find("m")->array().size(), 1u);
    EXPECT_EQ(o.find("q"), nullptr);
    // find on a value that is not an object gives null instead of failing.
    EXPECT_EQ(Json(3).find("a"), nullptr) << "a number has no members";
    EXPECT_EQ(WriteJson(o), R"({"z":1,"a":"x","m":[true]})");
}

// Asked as another kind, a value answers that kind's empty value; a copy is a value of its own.
TEST(Json, AnswersAsAnyKindAndCopiesWhole) {
    const Json number = 7;
    EXPECT_EQ(number.kind(), Kind::kNumber);
    EXPECT_EQ(number.string(), "");
    EXPECT_TRUE(number.array().empty());
    EXPECT_TRUE(number.object().empty());
    EXPECT_FALSE(number.boolean());
    // A string holding digits is not converted: read as a number it gives 0.
    EXPECT_EQ(Json("7").number(), 0);

    Json original = Json::Object{{"list", Json::Array{1, 2}}, {"name", "a"}};
    Json copy = original;
    // Changing the copy's nested array and member leaves the original as it was, so a copy takes
    // the whole tree.
    copy.object()[0].second.array().push_back(3);
    copy.object()[1].second = "b";
    EXPECT_EQ(WriteJson(original), R"({"list":[1,2],"name":"a"})");
    EXPECT_EQ(WriteJson(copy), R"({"list":[1,2,3],"name":"b"})");
    EXPECT_FALSE(original == copy);
    copy = original;
    EXPECT_TRUE(original == copy);

    Json moved = std::move(copy);
    EXPECT_TRUE(moved == original);
    Json filled;
    // array() on a null value gives an array to fill, and the value then writes as an array.
    filled.array().push_back("x");
    EXPECT_EQ(WriteJson(filled), R"(["x"])");
}

// Random bytes and random cuts of a valid text: a value or a code, every time.
TEST(Json, AnyBytesGiveAValueOrACode) {
    const std::string valid =
        R"({"a":[1,-2.5e3,"x\u00e9\n",{"b":null,"c":[true,false]}],"d":"中文"})";
    std::mt19937 random(9);
    for (int round = 0; round < 20000; ++round) {
        std::string text = valid;
        // Each round makes one to four changes: overwrite a byte, erase up to four bytes, or
        // insert a character that JSON treats specially.
        const int changes = 1 + int(random() % 4);
        for (int k = 0; k < changes; ++k) {
            const std::size_t at = random() % text.size();
            switch (random() % 3) {
                case 0:
                    text[at] = char(random());
                    break;
                case 1:
                    text.erase(at, 1 + random() % 4);
                    break;
                default:
                    text.insert(at, 1, "[]{},:\"\\0e-."[random() % 13]);
            }
            // An erase can empty the text; the "x" keeps the next random() % text.size() from
            // dividing by zero.
            if (text.empty()) text = "x";
        }
        const JsonParse parsed = ParseJson(text);
        if (parsed.problem == JsonProblem::kNone) {
            const std::string again = WriteJson(parsed.value);
            // An accepted text must survive being written and read again unchanged.
            EXPECT_TRUE(ParseJson(again).value == parsed.value) << text;
        } else {
            // A refusal's offset may be the end of the text, but never past it.
            EXPECT_LE(parsed.offset, text.size()) << text;
        }
    }
}

}  // namespace
}  // namespace marevisk
