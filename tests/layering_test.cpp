// The layers include only downward: each folder's files include the project's own headers from
// the folders this table allows, plain C++ includes no toolkit header at all, and neither the
// renderer nor the command line includes a widget header. The table is the one place where the
// directions are written down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace marevisk {
namespace {

namespace fs = std::filesystem;

struct Layer {
    std::string folder;                 // from the source root
    std::set<std::string> may_include;  // folders of project headers it may include
    bool toolkit;                       // may include Qt headers
    bool widgets;                       // may include QtWidgets headers
};

// Lower layers first; a subfolder named here has its own row (the longest match counts).
const std::vector<Layer> kLayers = {
    {"core", {"core"}, false, false},
    {"codecs", {"core", "codecs"}, false, false},
    {"render", {"core", "codecs", "render"}, true, false},
    {"ui", {"core", "codecs", "render", "ui"}, true, true},
    {"app/cli", {"core", "codecs", "render", "app/cli", "app/toolkit_setup.h"}, true, false},
    {"app", {"core", "codecs", "render", "ui", "app"}, true, true},
};

const Layer* LayerOf(const std::string& file) {
    const Layer* found = nullptr;
    for (const Layer& layer : kLayers)
        if (file.rfind(layer.folder + "/", 0) == 0 &&
            (!found || layer.folder.size() > found->folder.size()))
            found = &layer;
    return found;
}

bool Allowed(const Layer& layer, const std::string& header) {
    for (const std::string& allowed : layer.may_include)
        if (header == allowed || header.rfind(allowed + "/", 0) == 0) return true;
    return false;
}

// Whether `header` (as written between < >) is a toolkit header, and a widget one.
bool IsToolkit(const std::string& header) {
    return header.size() > 1 && header[0] == 'Q' && std::isupper(header[1]);
}
bool IsWidgets(const std::string& header) {
    const std::string name = header.rfind("QtWidgets/", 0) == 0
                                 ? header.substr(std::string("QtWidgets/").size())
                                 : header;
    return header.rfind("QtWidgets", 0) == 0 ||
           fs::exists(fs::path(MAREVISK_QT_WIDGETS_DIR) / name);
}

struct Include {
    std::string file;
    int line;
    std::string header;
    bool project;  // "…" rather than <…>
};

std::vector<Include> IncludesUnder(const fs::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    for (const Layer& layer : kLayers) {
        for (const auto& entry : fs::recursive_directory_iterator(root / layer.folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".in"))
                continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            if (LayerOf(file) != &layer) continue;
            std::ifstream in(entry.path());
            std::string text;
            for (int n = 1; std::getline(in, text); ++n) {
                std::smatch m;
                if (std::regex_search(text, m, include))
                    out.push_back({file, n, m[2].str(), m[1].str() == "\""});
            }
        }
    }
    return out;
}

TEST(LayeringTest, EveryIncludeGoesToALayerBelowOrItsOwn) {
    const std::vector<Include> includes = IncludesUnder(MAREVISK_SOURCE_DIR);
    ASSERT_GT(includes.size(), 200u) << "the tree was not found";
    for (const Include& inc : includes) {
        const Layer& layer = *LayerOf(inc.file);
        if (inc.project) {
            EXPECT_TRUE(Allowed(layer, inc.header))
                << inc.file << ":" << inc.line << " includes \"" << inc.header << "\"";
        } else if (IsToolkit(inc.header)) {
            EXPECT_TRUE(layer.toolkit) << inc.file << ":" << inc.line << " includes <" << inc.header
                                       << ">: plain C++ takes no toolkit";
            if (layer.toolkit) {
                EXPECT_TRUE(layer.widgets || !IsWidgets(inc.header))
                    << inc.file << ":" << inc.line << " includes the widget header <" << inc.header
                    << ">";
            }
        }
    }
}

// The checks themselves tell a widget header from others, and an upward include from a
// downward one.
TEST(LayeringTest, TheRulesTellWhatTheyShould) {
    EXPECT_TRUE(IsWidgets("QWidget"));
    EXPECT_TRUE(IsWidgets("QtWidgets/QMenu"));
    EXPECT_FALSE(IsWidgets("QImage"));
    EXPECT_FALSE(IsWidgets("QAction"));  // a QtGui class in Qt 6
    EXPECT_TRUE(IsToolkit("QString"));
    EXPECT_FALSE(IsToolkit("queue"));
    EXPECT_FALSE(Allowed(*LayerOf("core/pixels/image.cpp"), "codecs/bmp_reader.h"));
    EXPECT_FALSE(Allowed(*LayerOf("app/cli/batch.cpp"), "ui/window/main_window.h"));
    EXPECT_TRUE(Allowed(*LayerOf("app/run_program.cpp"), "ui/window/main_window.h"));
    EXPECT_TRUE(Allowed(*LayerOf("render/label_text.cpp"), "core/document/placard.h"));
}

}  // namespace
}  // namespace marevisk
