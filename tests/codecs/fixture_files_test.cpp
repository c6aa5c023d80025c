// Picture files written by independent encoders (tests/fixtures/files/make_classic.sh), decoded
// here and compared with what an independent decoder saw in them (classic/expected.txt).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "codecs/image_sink.h"
#include "codecs/picture_decoder.h"
#include "codecs/picture_format.h"
#include "core/io/whole_file.h"
#include "core/pixels/fit_rule.h"
#include "tests/fixtures/budget_scope.h"

namespace marevisk {
namespace {

// The fixture folder comes from the MAREVISK_FIXTURES build macro; the trailing slash lets file
// names be appended directly, both for expected.txt and for each picture.
const std::string kFolder = std::string(MAREVISK_FIXTURES) + "/classic/";
// The canvas colour handed to DecodeFitted. It also stands in for any sample whose expected alpha
// is zero, since such a spot shows the canvas.
const Argb kFace = MakeArgb(240, 240, 240);

// One probe point of a picture and the colour an independent decoder saw there.
struct Sample {
    double fx = 0, fy = 0;  // fractions of the upright picture's width and height
    // Filled from the RRGGBBAA hex after the colon of an at= word.
    Argb colour = 0;
};

// One line of expected.txt.
struct Expected {
    // Set by a bare word "refused", which has no '=' and so parses as a key with an empty value.
    bool refused = false;
    int width = 0, height = 0;
    // The Fnv hash of the picture decoded at its stored size, written in hex.
    std::uint64_t fnv = 0;
    int upright_w = 0, upright_h = 0;
    // One entry per at= word on the line, in the order they appear.
    std::vector<Sample> at;
    // The largest difference allowed in each of R, G and B when a sample is compared; zero when
    // the line has no tol= word.
    int tolerance = 0;
};

// The first word of each line is a file name and the rest are key=value words; unknown keys are
// skipped. A missing file yields an empty map, which the list test catches. A repeated name reuses
// the same entry, so its fields are overwritten and its samples are appended. Numbers that fail
// sscanf leave the fields as they were, while stoull and stoi throw on text that is not a number.
std::map<std::string, Expected> ReadExpectations() {
    std::map<std::string, Expected> all;
    std::ifstream in(kFolder + "expected.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name, word;
        words >> name;
        Expected& e = all[name];
        while (words >> word) {
            const auto eq = word.find('=');
            const std::string key = word.substr(0, eq),
                              value = eq == word.npos ? "" : word.substr(eq + 1);
            if (key == "refused") {
                e.refused = true;
            } else if (key == "size") {
                // For example, size=800x600 gives width 800 and height 600.
                std::sscanf(value.c_str(), "%dx%d", &e.width, &e.height);
            } else if (key == "upright") {
                std::sscanf(value.c_str(), "%dx%d", &e.upright_w, &e.upright_h);
            } else if (key == "fnv") {
                e.fnv = std::stoull(value, nullptr, 16);
            } else if (key == "tol") {
                e.tolerance = std::stoi(value);
            } else if (key == "at") {
                Sample s;
                unsigned rgba = 0;
                // For example, at=0.5,0.25:ff0000ff gives fx 0.5, fy 0.25 and rgba 0xff0000ff.
                std::sscanf(value.c_str(), "%lf,%lf:%x", &s.fx, &s.fy, &rgba);
                s.colour = MakeArgb(int(rgba >> 24), int((rgba >> 16) & 0xff),
                                    int((rgba >> 8) & 0xff), int(rgba & 0xff));
                e.at.push_back(s);
            }
        }
    }
    return all;
}

// The file is parsed once, on first use, through a function-local static. SetUp and the list test
// then share the same map.
const std::map<std::string, Expected>& Expectations() {
    static const std::map<std::string, Expected> all = ReadExpectations();
    return all;
}

// FNV-1a over R, G, B, A bytes, top row first; a fully transparent pixel counts as zeros.
std::uint64_t Fnv(const Image& image) {
    // 0xcbf29ce484222325 and 0x100000001b3 are the standard 64-bit FNV offset basis and prime.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (Argb p : image.pixels) {
        // Zeroing clear pixels means whatever colour a decoder leaves under alpha 0 does not
        // change the hash.
        const bool clear = AlphaOf(p) == 0;
        for (int byte : {RedOf(p), GreenOf(p), BlueOf(p), AlphaOf(p)})
            h = (h ^ std::uint64_t(clear ? 0 : byte)) * 0x100000001b3ull;
    }
    return h;
}

// One instance of the parameterised suite: the file, the format RecognisePicture must report, and
// the code DecodePicture must refuse it with.
struct FixtureFile {
    const char* file;
    PictureFormat kind;
    ErrorCode refusal;  // kNone: shown
};

// Every row needs a line in expected.txt (checked in SetUp), and every line in expected.txt needs
// a row here (checked by EveryFileTheScriptWroteHasARow).
const FixtureFile kFiles[] = {
    // Small enough that reducing while decoding would only blend its pixels.
    {"tiny_6x5.jpg", PictureFormat::Jpeg, ErrorCode::kNone},
    // Camera sizes, turned upright by their Exif orientation.
    {"camera_800x600_exif6.jpg", PictureFormat::Jpeg, ErrorCode::kNone},
    {"camera_640x480_exif3.jpg", PictureFormat::Jpeg, ErrorCode::kNone},
    {"camera_480x640_exif8.jpg", PictureFormat::Jpeg, ErrorCode::kNone},
    {"flat_800x600.jpg", PictureFormat::Jpeg, ErrorCode::kNone},
    {"flat_480x640.jpg", PictureFormat::Jpeg, ErrorCode::kNone},
    {"twelve_bit.jpg", PictureFormat::Jpeg, ErrorCode::kUnsupported},
    {"cut_off.jpg", PictureFormat::Jpeg, ErrorCode::kCutOff},
    {"progressive_huge.jpg", PictureFormat::Jpeg, ErrorCode::kTooMuchMemory},
    {"two_bit.bmp", PictureFormat::Bmp, ErrorCode::kNone},
    {"short_table_4bit.bmp", PictureFormat::Bmp, ErrorCode::kNone},
    {"os2_core_8bit.bmp", PictureFormat::Bmp, ErrorCode::kNone},
    {"os2_core_24bit.bmp", PictureFormat::Bmp, ErrorCode::kNone},
    {"huffman_1bit.bmp", PictureFormat::Bmp, ErrorCode::kUnsupported},
    {"one_row_rle8.bmp", PictureFormat::Bmp, ErrorCode::kNone},
    {"one_row_rle8_unended.bmp", PictureFormat::Bmp, ErrorCode::kNone},
    {"alpha_v5_32bit.bmp", PictureFormat::Bmp, ErrorCode::kNone},  // shown opaque
    {"short_table.ico", PictureFormat::Icon, ErrorCode::kNone},
    {"short_table.cur", PictureFormat::Cursor, ErrorCode::kNone},
    {"version5.pcx", PictureFormat::Pcx8, ErrorCode::kNone},
    {"flat_300x225.gif", PictureFormat::Gif, ErrorCode::kNone},
};

// Failure messages name the file.
void PrintTo(const FixtureFile& f, std::ostream* os) {
    *os << f.file;
}

class FixtureFilesTest : public ::testing::TestWithParam<FixtureFile> {
  protected:
    // An ASSERT failing in SetUp skips the test body, so the body can rely on expected_, on
    // non-empty bytes_ and on a recognised format.
    void SetUp() override {
        const auto found = Expectations().find(GetParam().file);
        ASSERT_NE(found, Expectations().end()) << "no line in expected.txt";
        expected_ = found->second;
        bytes_ = ReadWholeFile(kFolder + GetParam().file);
        ASSERT_FALSE(bytes_.empty()) << kFolder + GetParam().file;
        ASSERT_EQ(RecognisePicture(bytes_), GetParam().kind);
    }
    Expected expected_;
    std::string bytes_;
    // The forged progressive JPEG is refused for its memory on a small machine.
    fixtures::BudgetScope budget_{fixtures::kSmallMachineBudget};
};

TEST_P(FixtureFilesTest, DecodesAsAnIndependentDecoderDoes) {
    ImageSink sink;
    ErrorCode error = ErrorCode::kNone;
    const bool shown = DecodePicture(bytes_, sink, error);
    // A refusal listed here must also be marked refused in expected.txt, so the two lists cannot
    // disagree.
    if (GetParam().refusal != ErrorCode::kNone) {
        EXPECT_TRUE(expected_.refused);
        EXPECT_FALSE(shown);
        // Compared as ints so that a mismatch prints both codes as numbers.
        EXPECT_EQ(int(error), int(GetParam().refusal));
        return;
    }
    ASSERT_TRUE(shown) << "refused: " << int(error);
    ASSERT_EQ(sink.image.width, expected_.width);
    ASSERT_EQ(sink.image.height, expected_.height);
    EXPECT_EQ(Fnv(sink.image), expected_.fnv);
}

TEST_P(FixtureFilesTest, IsPlacedUprightAndShrunkToFit) {
    // The preview path on a 288 x 416 canvas.
    const FittedPicture p = DecodeFitted(bytes_, 288, 416, kFace);
    if (GetParam().refusal != ErrorCode::kNone) {
        EXPECT_EQ(int(p.error), int(GetParam().refusal));
        EXPECT_TRUE(p.image.empty());
        return;
    }
    ASSERT_TRUE(p.ok()) << "refused: " << int(p.error);
    // The expected place is fitted from the upright size, not the stored one, so an Exif-turned
    // picture must come out turned.
    const Rect place = FitCentred(288, 416, expected_.upright_w, expected_.upright_h);
    EXPECT_EQ(p.place, place);
    EXPECT_EQ(FittedPlace(bytes_, 288, 416), place) << "from the header alone";
    ASSERT_EQ(p.image.width, place.width);
    ASSERT_EQ(p.image.height, place.height);
    // Where the picture's parts land: each sample's colour must hold most of the 3 x 3 pixels
    // around its place. That no single pixel strays off a flat colour is the flat pictures'
    // test (FlatPicturesStayFlat).
    const int tol = expected_.tolerance;
    // Alpha is ignored because the fitted image is already composited over kFace.
    const auto near = [tol](Argb a, Argb b) {
        return std::abs(RedOf(a) - RedOf(b)) <= tol && std::abs(GreenOf(a) - GreenOf(b)) <= tol &&
               std::abs(BlueOf(a) - BlueOf(b)) <= tol;
    };
    for (const Sample& s : expected_.at) {
        // For example, fx 0.5 on a 288-wide image gives x 144.
        const int x = int(s.fx * p.image.width), y = int(s.fy * p.image.height);
        const Argb want = AlphaOf(s.colour) == 0 ? kFace : s.colour;
        int alike = 0, seen = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = x + dx, py = y + dy;
                // Neighbours off the image are skipped, so at a corner only 4 pixels are seen and
                // on an edge 6.
                if (px < 0 || py < 0 || px >= p.image.width || py >= p.image.height) continue;
                ++seen;
                alike += near(p.image.at(px, py), want);
            }
        // The centre pixel matching is enough on its own. Otherwise a strict majority must match:
        // 5 of 9, or 3 of 4 at a corner, since 2 of 4 fails 2 * 2 > 4.
        EXPECT_TRUE(near(p.image.at(x, y), want) || 2 * alike > seen)
            << "at " << x << "," << y << ": " << std::hex << p.image.at(x, y) << ", want " << want;
    }
}

// Test names may hold only letters, digits and underscores, so for example tiny_6x5.jpg becomes
// tiny_6x5_jpg. The cast to unsigned char keeps isalnum defined for bytes above 127.
std::string RowName(const ::testing::TestParamInfo<FixtureFile>& info) {
    std::string name = info.param.file;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Classic, FixtureFilesTest, ::testing::ValuesIn(kFiles), RowName);

// Only the direction from expected.txt to kFiles is checked here; SetUp checks the other.
TEST(FixtureFilesListTest, EveryFileTheScriptWroteHasARow) {
    // An empty map means expected.txt is missing or holds only comments and blank lines.
    ASSERT_FALSE(Expectations().empty()) << kFolder + "expected.txt";
    for (const auto& [name, expected] : Expectations()) {
        bool listed = false;
        for (const FixtureFile& f : kFiles) listed = listed || name == f.file;
        EXPECT_TRUE(listed) << name;
    }
}

}  // namespace
}  // namespace marevisk
