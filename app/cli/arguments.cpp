/*
 * Turns the words after "render" into a RenderCommand and checks each value as it is read. Every
 * value passes through small parsers that trim spaces and refuse trailing text. Per-title and
 * whole-placard settings go through ApplyTitleSetting and ApplyPlacardSetting, whether they come
 * from an option (ApplyOption) or a batch column (ApplyColumn), so both routes accept the same
 * values. ParseRenderArguments walks the words once, splitting "--name=value" or taking the next
 * word as the value. Only after the last word does it check which options exclude or need each
 * other, so the order of options never matters.
 */
#include "app/cli/arguments.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "core/memory/memory_budget.h"

namespace marevisk::cli {
namespace {

// The colour picker's palette, 0xRRGGBB, under its Chinese names and their English ones.
struct NamedColour {
    const char* chinese;
    const char* english;
    std::uint32_t rgb;
};
// ColourNames lists colours in this order. Grey is the only entry with 0x808080, which is how
// ParseColour finds it for the extra spelling "gray".
constexpr NamedColour kPalette[] = {
    {"黑色", "black", 0x000000},   {"白色", "white", 0xffffff},     {"红色", "red", 0xff0000},
    {"绿色", "green", 0x008000},   {"蓝色", "blue", 0x0000ff},      {"黄色", "yellow", 0xffff00},
    {"青色", "cyan", 0x00ffff},    {"品红", "magenta", 0xff00ff},   {"橙色", "orange", 0xffa500},
    {"紫色", "purple", 0x800080},  {"粉红", "pink", 0xffc0cb},      {"棕色", "brown", 0xa52a2a},
    {"深红", "darkred", 0x800000}, {"深绿", "darkgreen", 0x006400}, {"深蓝", "darkblue", 0x000080},
    {"灰色", "grey", 0x808080},
};

// Lowers one byte at a time, so only ASCII letters change; the bytes of multi-byte UTF-8 text pass
// through unchanged. The cast to unsigned char keeps bytes above 127 from reaching tolower as
// negative values.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Moves a start index forward and an end index back past spaces, so text that is all spaces comes
// back empty.
std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace((unsigned char)s[a])) ++a;
    while (b > a && std::isspace((unsigned char)s[b - 1])) --b;
    return s.substr(a, b - a);
}

// A place on the canvas: far beyond any picture, near enough that arithmetic on it never
// overflows.
bool WithinPlaces(int v) {
    // kMostPlace is 1,000,000, so "--at 2=1000001,0" is refused.
    return v >= -kMostPlace && v <= kMostPlace;
}

// A whole decimal integer, optionally signed, and nothing else.
std::optional<int> ParseInt(const std::string& text) {
    const std::string t = Trim(text);
    int v = 0;
    const char* end = t.data() + t.size();
    // The start skips one leading '+' because from_chars takes no plus sign. " +42 " is trimmed to
    // "+42" and read from "42", giving 42. Values outside int come back as result_out_of_range.
    auto [p, ec] = std::from_chars(t.data() + (!t.empty() && t[0] == '+'), end, v);
    // "4x" stops at 'x', so p is short of end and the text is refused. The empty check catches ""
    // whatever from_chars reports.
    if (ec != std::errc() || p != end || t.empty()) return std::nullopt;
    return v;
}

std::optional<double> ParseReal(const std::string& text) {
    const std::string t = Trim(text);
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The comparison is written negated so that NaN, which fails every comparison, is refused with
    // the out-of-range values. "1e7" is 10,000,000, over the limit, and so is refused; infinity is
    // refused the same way.
    if (end != t.c_str() + t.size() || !(v >= -kMostPlace && v <= kMostPlace)) return std::nullopt;
    return v;
}

// Always gives at least one part, even for "". A separator at either end, or two in a row, gives
// empty parts: "a,,b" gives "a", "" and "b".
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(sep, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// "Serif, 24, Bold" gives face "Serif", 24 points and bold. The face and size come first and must
// be there. Any later part must be one of the four flags in any case, or the whole font is
// refused. A flag given twice is simply set twice.
std::optional<TitleFont> ParseFont(const std::string& text) {
    const std::vector<std::string> parts = Split(text, ',');
    if (parts.size() < 2) return std::nullopt;
    TitleFont font;
    font.face = Trim(parts[0]);
    const std::optional<int> points = ParseInt(parts[1]);
    // The size must be whole points from 1 to 1000, so "Serif,0" and "Serif,12.5" are both
    // refused.
    if (font.face.empty() || !points || *points < 1 || *points > 1000) return std::nullopt;
    font.points = *points;
    for (std::size_t i = 2; i < parts.size(); ++i) {
        const std::string flag = Lower(Trim(parts[i]));
        if (flag == "bold")
            font.bold = true;
        else if (flag == "italic")
            font.italic = true;
        else if (flag == "underline")
            font.underline = true;
        else if (flag == "strikeout")
            font.strikeout = true;
        else
            return std::nullopt;
    }
    return font;
}

std::optional<TitleEffect> ParseEffect(const std::string& text) {
    const std::string t = Lower(Trim(text));
    if (t == "none") return TitleEffect::kNone;
    if (t == "outline") return TitleEffect::kOutline;
    if (t == "shadow") return TitleEffect::kShadow;
    if (t == "emboss") return TitleEffect::kEmboss;
    return std::nullopt;
}

// Empty text counts as off, so "--vertical 2=" turns the setting off rather than failing. Any word
// outside the two lists is refused.
std::optional<bool> ParseFlag(const std::string& text) {
    const std::string t = Lower(Trim(text));
    if (t == "1" || t == "yes" || t == "true" || t == "on") return true;
    if (t.empty() || t == "0" || t == "no" || t == "false" || t == "off") return false;
    return std::nullopt;
}

// The per-title settings, by the name they have after "--" and before the number in a column.
ArgumentProblem ApplyTitleSetting(const std::string& name, const std::string& value,
                                  TitleRequest& title) {
    if (name == "title") {
        // The title's text is kept exactly as given, untrimmed, and may be empty.
        title.text = value;
    } else if (name == "colour" || name == "color") {
        const auto rgb = ParseColour(value);
        if (!rgb) return ArgumentProblem::kBadValue;
        title.rgb = rgb;
    } else if (name == "font") {
        const auto font = ParseFont(value);
        if (!font) return ArgumentProblem::kBadValue;
        title.font = font;
    } else if (name == "at") {
        const std::vector<std::string> xy = Split(value, ',');
        // Needs exactly two numbers: "10,-20" is taken, while "10" and "10,20,30" are refused.
        const auto x = xy.size() == 2 ? ParseInt(xy[0]) : std::nullopt;
        const auto y = xy.size() == 2 ? ParseInt(xy[1]) : std::nullopt;
        if (!x || !y || !WithinPlaces(*x) || !WithinPlaces(*y)) return ArgumentProblem::kBadValue;
        title.at = std::array<int, 2>{*x, *y};
    } else if (name == "effect") {
        const auto effect = ParseEffect(value);
        if (!effect) return ArgumentProblem::kBadValue;
        title.effect = *effect;
    } else if (name == "on-sheet" || name == "onsheet") {
        const auto on = ParseFlag(value);
        if (!on) return ArgumentProblem::kBadValue;
        title.on_sheet = *on;
    } else if (name == "fit" || name == "no-fit" || name == "nofit") {
        const auto on = ParseFlag(value);
        if (!on) return ArgumentProblem::kBadValue;
        // "no-fit" sets the opposite of its flag: "--no-fit 3" becomes the value "1", which sets
        // fit to false for title 3.
        title.fit = name == "fit" ? *on : !*on;
    } else if (name == "vertical") {
        const auto on = ParseFlag(value);
        if (!on) return ArgumentProblem::kBadValue;
        title.vertical = *on;
    } else if (name == "light" || name == "flat-ink" || name == "flatink") {
        const auto on = ParseFlag(value);
        if (!on) return ArgumentProblem::kBadValue;
        // "flat-ink" and "flatink" are the inverse of "light", in the same way as no-fit is of
        // fit.
        title.light = name == "light" ? *on : !*on;
    } else {
        // Only reached through ApplyOption and ApplyColumn, which check the name with
        // IsTitleSetting first. That list and the branches above must name the same settings.
        return ArgumentProblem::kUnknownOption;
    }
    return ArgumentProblem::kNone;
}

bool IsTitleSetting(const std::string& name) {
    // Every name here must have a branch in ApplyTitleSetting. Otherwise a column with that name
    // passes CheckColumns, and its values later fail as kUnknownOption.
    static const char* const kNames[] = {"title",  "colour",   "color",   "font",     "at",
                                         "effect", "on-sheet", "onsheet", "fit",      "no-fit",
                                         "nofit",  "vertical", "light",   "flat-ink", "flatink"};
    return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

bool IsPlacardSetting(const std::string& name) {
    // These are exactly the names ApplyPlacardSetting handles.
    return name == "project" || name == "background" || name == "sheet" || name == "size" ||
           name == "quality" || name == "out";
}

// The whole-placard settings.
ArgumentProblem ApplyPlacardSetting(const std::string& name, const std::string& value,
                                    RenderRequest& request) {
    if (name == "project") {
        if (value.empty()) return ArgumentProblem::kBadValue;
        request.project = value;
    } else if (name == "background") {
        if (value.empty()) return ArgumentProblem::kBadValue;
        request.background = value;
    } else if (name == "sheet") {
        const std::vector<std::string> parts = Split(value, ',');
        // Needs exactly eight numbers, each a real within ±kMostPlace. A single bad number refuses
        // the whole setting and leaves request.sheet as it was.
        if (parts.size() != 8) return ArgumentProblem::kBadValue;
        std::array<double, 8> corners{};
        for (int i = 0; i < 8; ++i) {
            const auto v = ParseReal(parts[i]);
            if (!v) return ArgumentProblem::kBadValue;
            corners[i] = *v;
        }
        request.sheet = corners;
    } else if (name == "size") {
        const std::string t = Lower(Trim(value));
        if (t == "full") {
            request.size = SizeMode::kFull;
        } else if (t == "placard") {
            request.size = SizeMode::kPlacard;
        } else {
            // The value was lowered first, so "800X600" splits the same as "800x600". Each side
            // must be from 1 to 16384.
            const std::vector<std::string> wh = Split(t, 'x');
            const auto w = wh.size() == 2 ? ParseInt(wh[0]) : std::nullopt;
            const auto h = wh.size() == 2 ? ParseInt(wh[1]) : std::nullopt;
            if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384)
                return ArgumentProblem::kBadValue;
            // The comma operator sets the mode and both sides in one statement.
            request.size = SizeMode::kExact, request.width = *w, request.height = *h;
        }
    } else if (name == "quality") {
        const auto q = ParseInt(value);
        if (!q || *q < 1 || *q > 100) return ArgumentProblem::kBadValue;
        request.quality = *q;
    } else if (name == "out") {
        if (value.empty()) return ArgumentProblem::kBadValue;
        // The name's extension must pick a file kind before it is stored, so "out.gif" is
        // kBadOutputKind, not kBadValue.
        if (!OutputKindFor(value)) return ArgumentProblem::kBadOutputKind;
        request.out = value;
    } else {
        return ArgumentProblem::kUnknownOption;
    }
    return ArgumentProblem::kNone;
}

// Options that take no value.
bool IsSwitch(const std::string& option) {
    // These are the only options that take no value. "--overwrite=1" is refused in
    // ParseRenderArguments.
    return option == "--help" || option == "-h" || option == "--overwrite" ||
           option == "--accept-damaged";
}

}  // namespace

std::optional<OutputKind> OutputKindFor(const std::string& out) {
    // "-" writes PNG.
    if (out == "-") return OutputKind::kPng;
    const std::size_t dot = out.rfind('.');
    const std::size_t slash = out.rfind('/');
    // A dot only counts when it is after the last slash. So "v1.2/poster" has no extension and is
    // refused.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::nullopt;
    // The extension is compared in lower case, so "a.JPG" is JPEG. "file." has an empty extension
    // and is refused.
    const std::string ext = Lower(out.substr(dot + 1));
    if (ext == "png") return OutputKind::kPng;
    if (ext == "jpg" || ext == "jpeg") return OutputKind::kJpeg;
    if (ext == "bmp") return OutputKind::kBmp;
    return std::nullopt;
}

std::optional<std::uint32_t> ParseColour(const std::string& text) {
    const std::string t = Trim(text);
    // Only the exact form '#' plus six hex digits is read as hex. "#fff" has the wrong length, so
    // it falls through to the palette names and is refused there.
    if (t.size() == 7 && t[0] == '#') {
        std::uint32_t v = 0;
        for (int i = 1; i < 7; ++i) {
            const char c = char(std::tolower((unsigned char)t[i]));
            if (!std::isxdigit((unsigned char)c)) return std::nullopt;
            // Each digit shifts the value by 16, so "#FFa500" builds 0xff, 0xffa, up to 0xffa500.
            v = v * 16 + std::uint32_t(c <= '9' ? c - '0' : c - 'a' + 10);
        }
        return v;
    }
    const std::string lower = Lower(t);
    for (const NamedColour& c : kPalette)
        if (t == c.chinese || lower == c.english || (lower == "gray" && c.rgb == 0x808080))
            return c.rgb;
    return std::nullopt;
}

std::vector<std::string> ColourNames() {
    std::vector<std::string> names;
    // Each entry is written "english/chinese".
    for (const NamedColour& c : kPalette) names.push_back(std::string(c.english) + "/" + c.chinese);
    return names;
}

ArgumentProblem ApplyOption(const std::string& name, const std::string& value,
                            RenderRequest& request) {
    if (IsTitleSetting(name)) {
        // N=VALUE, or for the flags (--on-sheet, --fit, --no-fit, --vertical, --light,
        // --flat-ink) a bare N.
        const std::size_t eq = value.find('=');
        // Without '=', the number is the whole value: "--fit 3" reads 3.
        const std::string number = value.substr(0, eq);
        const auto n = ParseInt(number);
        // The number picks request.titles[n - 1]: "--colour 2=#ff0000" sets titles[1]. A number
        // outside 1 to kTitleCount is kBadTitleNumber before the value is looked at.
        if (!n || *n < 1 || *n > kTitleCount) return ArgumentProblem::kBadTitleNumber;
        const bool flag = name == "on-sheet" || name == "onsheet" || name == "fit" ||
                          name == "no-fit" || name == "nofit" || name == "vertical" ||
                          name == "light" || name == "flat-ink" || name == "flatink";
        const bool bare_flag = flag && eq == std::string::npos;
        // Settings that are not on/off switches must have "=VALUE": "--colour 2" is kBadValue.
        if (eq == std::string::npos && !bare_flag) return ArgumentProblem::kBadValue;
        return ApplyTitleSetting(name, bare_flag ? "1" : value.substr(eq + 1),
                                 request.titles[*n - 1]);
    }
    return ApplyPlacardSetting(name, value, request);
}

ArgumentProblem ApplyColumn(const std::string& column, const std::string& value,
                            RenderRequest& request) {
    // Column names ignore case and surrounding spaces, so " Colour2 " works like "colour2".
    const std::string name = Lower(Trim(column));
    // A per-title column ends in its title's number: "title2", "colour5", "on-sheet1".
    if (!name.empty() && std::isdigit((unsigned char)name.back())) {
        const std::string setting = name.substr(0, name.size() - 1);
        // Only the last character is taken as the number. "title10" becomes the setting "title1",
        // which is not a setting, so it is kUnknownOption.
        const int n = name.back() - '0';
        if (!IsTitleSetting(setting)) return ArgumentProblem::kUnknownOption;
        // "title0" passes the name check but is refused here.
        if (n < 1 || n > kTitleCount) return ArgumentProblem::kBadTitleNumber;
        // An empty cell keeps the default, except for a title's text, where it means no text.
        if (value.empty() && setting != "title") return ArgumentProblem::kNone;
        return ApplyTitleSetting(setting, value, request.titles[n - 1]);
    }
    if (!IsPlacardSetting(name)) return ArgumentProblem::kUnknownOption;
    // Known whole-placard columns with empty cells also keep the default.
    if (value.empty()) return ArgumentProblem::kNone;  // the default stays
    return ApplyPlacardSetting(name, value, request);
}

std::optional<RenderCommand> ParseRenderArguments(const std::vector<std::string>& args,
                                                  ArgumentError& error) {
    RenderCommand command;
    // Stores what went wrong and gives an empty result, so every failure below is a single return.
    const auto fail = [&](ArgumentProblem p, const std::string& option, const std::string& value) {
        error = {p, option, value};
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i], value;
        bool has_value = false;
        // Only long options are split, at the first '='. "--colour=2=#fff" gives option "--colour"
        // and value "2=#fff", whose own '=' is then read by ApplyOption.
        if (option.rfind("--", 0) == 0 && option.find('=') != std::string::npos) {
            value = option.substr(option.find('=') + 1);
            option = option.substr(0, option.find('='));
            has_value = true;
        }
        // Refuses a bare word, an empty word and a lone "-" before any option is looked up.
        if (option.empty() || option[0] != '-' || option == "-")
            return fail(ArgumentProblem::kUnexpected, args[i], "");
        if (IsSwitch(option)) {
            if (has_value) return fail(ArgumentProblem::kBadValue, option, value);
            if (option == "--overwrite")
                command.overwrite = true;
            else if (option == "--accept-damaged")
                command.accept_damaged = true;
            else
                command.help = true;
            continue;
        }
        // A short option other than -o or -h gets an empty name, which nothing below knows, so it
        // is refused.
        const std::string name = option.rfind("--", 0) == 0 ? option.substr(2) : std::string();
        const bool known = option == "-o" || name == "output" || name == "batch" ||
                           name == "out-dir" || name == "jobs" || name == "memory-limit" ||
                           name == "shard" || name == "shard-count" || name == "manifest" ||
                           IsTitleSetting(name) || (IsPlacardSetting(name) && name != "out");
        if (!known) return fail(ArgumentProblem::kUnknownOption, option, "");
        if (!has_value) {
            if (i + 1 >= args.size()) return fail(ArgumentProblem::kMissingValue, option, "");
            // The next word is taken as the value even when it begins with '-'.
            value = args[++i];
        }
        ArgumentProblem p = ArgumentProblem::kNone;
        if (option == "-o" || option == "--output") {
            if (value.empty())
                p = ArgumentProblem::kBadValue;
            else if (!OutputKindFor(value))
                p = ArgumentProblem::kBadOutputKind;
            else
                command.request.out = value;
        } else if (option == "--batch") {
            if (value.empty()) p = ArgumentProblem::kBadValue;
            command.batch = value;
        } else if (option == "--out-dir") {
            if (value.empty()) p = ArgumentProblem::kBadValue;
            command.out_dir = value;
        } else if (option == "--jobs") {
            const auto n = ParseInt(value);
            if (!n || *n < 1 || *n > kMostJobs)
                p = ArgumentProblem::kBadValue;
            else
                command.jobs = *n;
        } else if (option == "--shard") {
            command.shard = ParseShard(Trim(value));
            if (!command.shard) p = ArgumentProblem::kBadValue;
        } else if (option == "--shard-count") {
            const auto n = ParseInt(value);
            if (!n || *n < 1 || *n > kMostShards)
                p = ArgumentProblem::kBadValue;
            else
                command.shard_count = *n;
        } else if (option == "--manifest") {
            if (value.empty()) p = ArgumentProblem::kBadValue;
            command.manifest = value;
        } else if (option == "--memory-limit") {
            const auto bytes = ParseMemorySize(Trim(value));
            if (!bytes || *bytes < kLeastMemoryBudget)
                p = ArgumentProblem::kBadValue;
            else
                command.memory_limit = *bytes;
        } else {
            p = ApplyOption(name, value, command.request);
        }
        if (p != ArgumentProblem::kNone) return fail(p, option, value);
    }
    // With --help or -h anywhere, the checks below are skipped.
    if (command.help) return command;
    if (!command.batch.empty()) {
        // The errors name -o even when --output was written.
        if (!command.request.out.empty()) return fail(ArgumentProblem::kConflict, "-o", "");
        if (command.out_dir.empty()) return fail(ArgumentProblem::kMissingOutput, "--out-dir", "");
    } else {
        if (!command.out_dir.empty()) return fail(ArgumentProblem::kConflict, "--out-dir", "");
        // Rows and their manifest belong to a batch.
        if (command.shard) return fail(ArgumentProblem::kConflict, "--shard", "");
        if (command.shard_count) return fail(ArgumentProblem::kConflict, "--shard-count", "");
        if (!command.manifest.empty()) return fail(ArgumentProblem::kConflict, "--manifest", "");
        if (command.request.out.empty()) return fail(ArgumentProblem::kMissingOutput, "-o", "");
    }
    return command;
}

}  // namespace marevisk::cli
