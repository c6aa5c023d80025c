/*
 * Sorts command-line words into the toolkit's options and the rest, keeping the order in each. A
 * word is an option only when it starts with one or two dashes and its name is in one of two
 * lists. Names in `kWithValue` take the next word as their value, and names in `kAlone` stand by
 * themselves. Only style, stylesheet and qmljsdebugger may carry a value after "=".
 */
#include "app/toolkit_options.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace marevisk {
namespace {

// QGuiApplication's and QApplication's options, as their documentation lists them.
constexpr std::array<std::string_view, 15> kWithValue = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "geometry",
    "qwindowicon",
    "icon",
    "qwindowtitle",
    "title",
    "session",
    "display",
    "name",
    "style",
    "stylesheet",
};
constexpr std::array<std::string_view, 6> kAlone = {
    "reverse", "nograb", "dograb", "sync", "widgetcount", "testability",
};

// The option's name without its dashes, or empty for a word that is no option.
std::string_view NameOf(std::string_view word) {
    // A single "-" or a word without a leading dash gives an empty name, which matches no list, so
    // the word goes to `rest`.
    if (word.size() < 2 || word[0] != '-') return {};
    word.remove_prefix(word[1] == '-' ? 2 : 1);
    return word;
}

bool Among(std::string_view name, const auto& list) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

SplitArguments SplitToolkitOptions(const std::vector<std::string>& args) {
    SplitArguments split;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view name = NameOf(args[i]);
        // -qmljsdebugger=port:… and --style=fusion carry their value in the word.
        const std::size_t eq = name.find('=');
        // For "--style=fusion" the name is "style=fusion", so `eq` is 5 and the word is kept
        // whole. "--platform=xcb" matches nothing and goes to `rest`.
        const bool joined = eq != std::string_view::npos &&
                            (name.substr(0, eq) == "style" || name.substr(0, eq) == "stylesheet" ||
                             name.substr(0, eq) == "qmljsdebugger");
        if (joined) {
            split.toolkit.push_back(args[i]);
        } else if (Among(name, kWithValue) && i + 1 < args.size()) {
            split.toolkit.push_back(args[i]);
            // Skipping past the value means it is never read as an option, even when it starts
            // with a dash. For example, ["-style", "fusion", "a.png"] gives toolkit {-style,
            // fusion} and rest {a.png}.
            split.toolkit.push_back(args[++i]);
        } else if (Among(name, kAlone)) {
            split.toolkit.push_back(args[i]);
        } else {
            split.rest.push_back(args[i]);
        }
    }
    return split;
}

}  // namespace marevisk
