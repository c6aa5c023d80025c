/*
 * Tests FindSheet against generated sheet photos, pictures with no sheet, degenerate picture
 * shapes and the decoded base photograph. Each row's SheetPhotoSpec goes through
 * fixtures::MakeSheetPhoto to build an image, and FindSheet turns that image into an optional
 * Quad. For rows with a sheet, the expected corners are the sheet clipped to the picture by
 * VisiblePart and then passed through UprightCorners. CornerError then scores the found corners as
 * the worst corner distance divided by the picture diagonal.
 */
#include "core/sheet/sheet_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "codecs/image_sink.h"
#include "codecs/jpeg_decoder.h"
#include "core/io/whole_file.h"
#include "core/sheet/base_photo_sheet.h"
#include "core/sheet/quad_fit.h"
#include "tests/fixtures/sheet_photo.h"

namespace marevisk {
namespace {

using fixtures::Decoy;
using fixtures::SheetPhotoSpec;
using fixtures::Shirt;

// The largest distance from a found corner to the expected one, as a share of the diagonal.
double CornerError(const Quad& found, const Quad& expected, int w, int h) {
    // Corners are compared index by index, so found and expected must list corners in the same
    // order. For a 200x150 picture the diagonal is 250, so a worst miss of 1.25 px gives 0.005.
    double worst = 0;
    for (int i = 0; i < 4; ++i)
        worst = std::max(worst, std::hypot(found[i].x - expected[i].x, found[i].y - expected[i].y));
    return worst / std::hypot(w, h);
}

// Formats the share as a percentage with two decimals, so 0.01234 becomes "1.23".
std::string Percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", share * 100);
    return text;
}

// Rounds each corner to whole pixels and leaves a trailing space, so failure messages can be
// joined directly.
std::string Describe(const Quad& q) {
    std::string s;
    for (const PointF& p : q)
        s +=
            "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ") ";
    return s;
}

// PrintTo lets gtest print the row's name in failure output instead of the struct's raw bytes.
struct SheetRow {
    const char* name;
    SheetPhotoSpec spec;
    friend void PrintTo(const SheetRow& row, std::ostream* os) { *os << row.name; }
};

// Starts from a default spec, sets only the sheet corners, then lets the lambda change anything
// else. Rows whose lambda does nothing keep the default seed and scene.
SheetPhotoSpec With(Quad sheet, auto&& change) {
    SheetPhotoSpec s;
    s.sheet = sheet;
    change(s);
    return s;
}

// Corners run upper-left, upper-right, lower-right, lower-left, which is clockwise with y growing
// downward.
const Quad kLevel{{{200, 250}, {440, 240}, {445, 420}, {205, 430}}};

const SheetRow kSheets[] = {
    {"level_sheet_held_by_a_person_in_a_dark_shirt", With(kLevel, [](auto&) {})},
    {"sheet_receding_to_the_right",
     With({{{150, 220}, {430, 262}, {430, 378}, {150, 440}}}, [](auto& s) { s.seed = 2; })},
    {"sheet_receding_to_the_left",
     With({{{200, 270}, {520, 225}, {520, 455}, {200, 400}}}, [](auto& s) { s.seed = 3; })},
    {"shaded_sheet_with_strong_grain", With(kLevel,
                                            [](auto& s) {
                                                s.seed = 4;
                                                s.sheet_luma = 246;
                                                s.sheet_shade = 60;
                                                s.grain = 26;
                                            })},
    {"fingers_over_the_upper_edge", With({{{170, 260}, {470, 215}, {480, 430}, {185, 450}}},
                                         [](auto& s) {
                                             s.seed = 5;
                                             s.fingers = true;
                                         })},
    {"white_shirt_beside_the_sheet", With({{{390, 200}, {600, 215}, {590, 400}, {395, 390}}},
                                          [](auto& s) {
                                              s.seed = 6;
                                              s.shirt = Shirt::kWhite;
                                              s.person = {190, 90};
                                          })},
    {"dim_sheet_in_a_dark_room", With(kLevel,
                                      [](auto& s) {
                                          s.seed = 14;
                                          s.exposure = 0.55;
                                          s.sheet_shade = 20;
                                      })},
    {"warm_lamplight", With(kLevel,
                            [](auto& s) {
                                s.seed = 15;
                                s.warmth = 0.15;
                                s.fingers = true;
                            })},
    {"sheet_beside_a_bright_disc", With({{{380, 200}, {600, 215}, {590, 400}, {395, 390}}},
                                        [](auto& s) {
                                            s.seed = 16;
                                            s.decoy = Decoy::kBrightDisc;
                                            s.shirt = Shirt::kNone;
                                        })},
    {"white_shirt_behind_the_sheet", With({{{170, 300}, {470, 270}, {480, 470}, {185, 478}}},
                                          [](auto& s) {
                                              s.seed = 17;
                                              s.shirt = Shirt::kWhite;
                                              s.person = {320, 60};
                                              s.person_size = 1.4;
                                              s.fingers = true;
                                          })},
    {"sheet_turned_by_twenty_degrees",
     With({{{250, 170}, {470, 250}, {410, 415}, {190, 335}}}, [](auto& s) { s.seed = 7; })},
    {"sheet_cut_by_the_bottom_edge",
     With({{{180, 300}, {470, 280}, {480, 560}, {190, 570}}}, [](auto& s) { s.seed = 8; })},
    {"sheet_cut_by_the_right_edge",
     With({{{400, 150}, {700, 170}, {690, 380}, {410, 390}}}, [](auto& s) { s.seed = 9; })},
    {"sheet_cut_at_the_picture_corner", With({{{300, 250}, {700, 230}, {720, 520}, {320, 540}}},
                                             [](auto& s) {
                                                 s.seed = 10;
                                                 s.fingers = true;
                                             })},
    {"small_sheet_five_percent_of_the_picture",
     With({{{420, 300}, {550, 292}, {552, 410}, {424, 414}}}, [](auto& s) { s.seed = 11; })},
    {"portrait_picture_the_size_of_the_base_photo",
     With({{{70, 250}, {260, 225}, {270, 385}, {80, 400}}},
          [](auto& s) {
              s.seed = 12;
              // These dimensions match the 283x410 base photograph checked further down.
              s.width = 283;
              s.height = 410;
              s.person = {150, 60};
              s.person_size = 1.3;
              s.fingers = true;
          })},
    {"large_picture_reduced_before_the_search",
     With({{{500, 620}, {1150, 560}, {1180, 1080}, {520, 1120}}},
          [](auto& s) {
              // Tolerances scale with the picture: the 1600x1200 diagonal is 2000 px, so the 2%
              // bound here allows 40 px.
              s.seed = 13;
              s.width = 1600;
              s.height = 1200;
              s.person = {800, 200};
              s.person_size = 2.5;
              s.sheet_shade = 40;
              s.fingers = true;
          })},
};

class SheetFinderFinds : public testing::TestWithParam<SheetRow> {};

TEST_P(SheetFinderFinds, CornersWithinTwoPercentOfTheDiagonal) {
    const SheetPhotoSpec& spec = GetParam().spec;
    // Rows whose sheet crosses the picture edge are scored against the clipped outline. The assert
    // makes a row fail if clipping does not leave exactly four corners, rather than blaming the
    // finder.
    const std::vector<PointF> visible = fixtures::VisiblePart(spec.sheet, spec.width, spec.height);
    ASSERT_EQ(visible.size(), 4u) << "the row's sheet must show four corners";
    // Expected corners are reordered by UprightCorners because CornerError pairs corners by
    // position.
    const Quad expected = UprightCorners({visible[0], visible[1], visible[2], visible[3]});

    const auto found = FindSheet(fixtures::MakeSheetPhoto(spec));
    ASSERT_TRUE(found.has_value());
    const double error = CornerError(*found, expected, spec.width, spec.height);
    // Stores the measured error in the test report even when the test passes, so drift below the
    // bound stays visible.
    RecordProperty("corner_error_percent", Percent(error));
    // 0.02 is a share of the diagonal, not a pixel count.
    EXPECT_LE(error, 0.02) << "found " << Describe(*found) << "expected " << Describe(expected);
}

INSTANTIATE_TEST_SUITE_P(GeneratedPhotos, SheetFinderFinds, testing::ValuesIn(kSheets),
                         [](const auto& info) { return std::string(info.param.name); });

struct EmptyRow {
    const char* name;
    SheetPhotoSpec spec;
    friend void PrintTo(const EmptyRow& row, std::ostream* os) { *os << row.name; }
};

// Builds a scene with the sheet switched off, keeping every other default unless the lambda
// changes it.
SheetPhotoSpec Without(auto&& change) {
    SheetPhotoSpec s;
    s.has_sheet = false;
    change(s);
    return s;
}

const EmptyRow kNoSheets[] = {
    {"stripes_and_mottle_only", Without([](auto& s) { s.shirt = Shirt::kNone; })},
    {"person_in_a_dark_shirt", Without([](auto& s) { s.seed = 21; })},
    {"person_in_a_white_shirt", Without([](auto& s) {
         s.seed = 22;
         s.shirt = Shirt::kWhite;
         s.person = {320, 120};
         s.person_size = 1.6;
     })},
    {"bright_round_disc", Without([](auto& s) {
         s.seed = 23;
         s.decoy = Decoy::kBrightDisc;
     })},
    {"bright_thin_bar", Without([](auto& s) {
         s.seed = 24;
         s.decoy = Decoy::kBrightBar;
     })},
    {"bright_triangle", Without([](auto& s) {
         s.seed = 25;
         s.decoy = Decoy::kBrightTriangle;
         s.shirt = Shirt::kNone;
     })},
};

class SheetFinderFindsNothing : public testing::TestWithParam<EmptyRow> {};

TEST_P(SheetFinderFindsNothing, WhereThereIsNoSheet) {
    const auto found = FindSheet(fixtures::MakeSheetPhoto(GetParam().spec));
    // gtest evaluates the streamed message only when the expectation fails, so *found is
    // dereferenced only when a value is present.
    EXPECT_FALSE(found.has_value()) << "found " << Describe(*found);
}

INSTANTIATE_TEST_SUITE_P(GeneratedPhotos, SheetFinderFindsNothing, testing::ValuesIn(kNoSheets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SheetFinderTest, PlainAndEmptyPicturesHaveNoSheet) {
    // A default Image, uniform white or grey pictures and a single pixel have no edges to form a
    // quadrilateral, so each must give no result.
    EXPECT_FALSE(FindSheet(Image()).has_value());
    EXPECT_FALSE(FindSheet(Image(300, 200, MakeArgb(255, 255, 255))).has_value());
    EXPECT_FALSE(FindSheet(Image(300, 200, MakeArgb(128, 128, 128))).has_value());
    EXPECT_FALSE(FindSheet(Image(1, 1, MakeArgb(255, 255, 255))).has_value());
}

TEST(SheetFinderTest, AWhitePageOnBlackFillingMostOfThePicture) {
    // fill takes x, y, width and height, so the page spans (10,10) to (190,140).
    Image img(200, 150, MakeArgb(20, 20, 20));
    img.fill({10, 10, 180, 130}, MakeArgb(250, 250, 250));
    const auto found = FindSheet(img);
    ASSERT_TRUE(found.has_value());
    // 0.005 of the 250 px diagonal allows 1.25 px per corner.
    EXPECT_LE(CornerError(*found, {{{10, 10}, {190, 10}, {190, 140}, {10, 140}}}, 200, 150), 0.005)
        << Describe(*found);
}

TEST(SheetFinderTest, PicturesOfExtremeShapes) {
    // Extreme aspect ratios and a 2x2 picture must give no sheet. The rectangle for 16384x3 is
    // {4096, 0, 8192, 1}, a one-pixel-high strip.
    for (const auto& [w, h] : {std::pair{16384, 3}, std::pair{3, 9000}, std::pair{2, 2}}) {
        Image img(w, h, MakeArgb(40, 40, 40));
        // std::max keeps the width and height at least 1 when h / 2 or w / 2 rounds to 0. For 2x2
        // this gives {0, 0, 1, 1}.
        img.fill({w / 4, h / 4, std::max(1, w / 2), std::max(1, h / 2)}, MakeArgb(250, 250, 250));
        EXPECT_FALSE(FindSheet(img).has_value()) << w << "x" << h;
    }
}

TEST(SheetFinderTest, TheStoredSheetFollowsTheArtworksUpperEdge) {
    const Quad sheet = BasePhotoSheet();
    // The stored quad must be convex, clockwise and inside the 283x410 base photograph.
    EXPECT_TRUE(IsConvexClockwise(sheet));
    for (const PointF& p : sheet) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 283);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 410);
    }
    // Drawn from (90, 300) to (275, 262), then hidden under the fingers to the right edge.
    EXPECT_NEAR(UpperEdgeDegrees(sheet), std::atan2(262 - 300, 275 - 90) * 180 / std::numbers::pi,
                0.05);
    // The upper-right corner sits on the right border and the lower-right corner on the picture's
    // corner, so the stored sheet runs out of the frame there.
    EXPECT_EQ(sheet[1].x, 283);
    EXPECT_EQ(sheet[2], (PointF{283, 410}));
}

// The base photograph, as the program shows it, against the corners stored with its artwork.
TEST(SheetFinderTest, FindsTheStoredSheetInTheBasePhotograph) {
    // MAREVISK_ASSETS_DIR is pasted onto the literal by string concatenation. An empty result
    // stops the test before decoding is attempted.
    const std::string jpeg = ReadWholeFile(MAREVISK_ASSETS_DIR "/base_photo.jpg");
    ASSERT_FALSE(jpeg.empty());
    ImageSink sink;
    ErrorCode error = ErrorCode::kNone;
    // DecodeJpeg reports success through its return value and writes the picture into sink.image.
    ASSERT_TRUE(DecodeJpeg(jpeg, sink, error));
    ASSERT_EQ(sink.image.width, 283);
    ASSERT_EQ(sink.image.height, 410);

    const auto found = FindSheet(sink.image);
    ASSERT_TRUE(found.has_value());
    // The stored corners are used as they are, without UprightCorners, so they must already be in
    // the order FindSheet reports.
    const double error_share = CornerError(*found, BasePhotoSheet(), 283, 410);
    RecordProperty("corner_error_percent", Percent(error_share));
    EXPECT_LE(error_share, 0.02) << "found " << Describe(*found) << "stored "
                                 << Describe(BasePhotoSheet());
}

}  // namespace
}  // namespace marevisk
