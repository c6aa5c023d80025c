/*
 * Tests the render command line, the CSV reader and the batch planner and runner.
 * ParseRenderArguments turns an argument list into a RenderCommand, or fills an ArgumentError with
 * the problem and the option it blames. ParseCsv reads a table that keeps each row's line number.
 * PlanBatch lays each row over a default request to make BatchItems. RunBatch prepares each item
 * on the calling thread, runs the work that comes back on worker threads and reports progress.
 * Titles are numbered from 1 in arguments and cells but indexed from 0 in the request's titles
 * array.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/arguments.h"
#include "app/cli/batch.h"
#include "app/cli/csv_table.h"

namespace marevisk::cli {
namespace {

// Takes the list by value so that each test can pass a braced list of literals.
std::optional<RenderCommand> Parse(std::vector<std::string> args, ArgumentError& error) {
    return ParseRenderArguments(args, error);
}

TEST(CommandLineTest, AFullCommandFillsTheRequest) {
    ArgumentError error;
    // Covers both the "--opt value" and "--opt=value" forms; the colour option is spelt both ways;
    // and a title's value is split only at the first '=' after its number, so "2=a=b" gives title
    // 2 the text "a=b".
    const auto c = Parse({"--background",
                          "me.heic",
                          "--title",
                          "1=你好",
                          "--title=2=a=b",
                          "--colour",
                          "1=#FF8000",
                          "--color",
                          "2=red",
                          "--font",
                          "1=Noto Sans CJK SC,24,bold,italic",
                          "--at",
                          "1=10,-5",
                          "--on-sheet",
                          "2",
                          "--effect",
                          "3=outline",
                          "--sheet",
                          "1,2,3,4,5,6,7.5,8",
                          "--size",
                          "640x480",
                          "--quality",
                          "80",
                          "-o",
                          "x.JPG"},
                         error);
    // On failure, prints the problem code and the blamed option to show why parsing stopped.
    ASSERT_TRUE(c) << int(error.problem) << " " << error.option;
    const RenderRequest& r = c->request;
    EXPECT_EQ(r.background, "me.heic");
    EXPECT_EQ(r.titles[0].text, "你好");
    EXPECT_EQ(r.titles[1].text, "a=b");
    // A six-digit hex code and a colour name both become 0xRRGGBB: "#FF8000" gives 0xff8000 and
    // "red" gives 0xff0000.
    EXPECT_EQ(r.titles[0].rgb, 0xff8000u);
    EXPECT_EQ(r.titles[1].rgb, 0xff0000u);
    ASSERT_TRUE(r.titles[0].font);
    EXPECT_EQ(r.titles[0].font->face, "Noto Sans CJK SC");
    EXPECT_EQ(r.titles[0].font->points, 24);
    // The font value is face, points, then any of the bold and italic flags; a flag left out stays
    // false.
    EXPECT_TRUE(r.titles[0].font->bold && r.titles[0].font->italic);
    EXPECT_FALSE(r.titles[0].font->underline);
    EXPECT_EQ(r.titles[0].at, (std::array<int, 2>{10, -5}));
    EXPECT_EQ(r.titles[1].on_sheet, true);
    EXPECT_EQ(r.titles[0].on_sheet, std::nullopt) << "not given: as the placard has it";
    EXPECT_EQ(r.titles[2].effect, TitleEffect::kOutline);
    // Sheet values need not be whole numbers: the seventh of the eight values is 7.5.
    EXPECT_EQ(r.sheet->at(6), 7.5);
    EXPECT_EQ(r.size, SizeMode::kExact);
    EXPECT_EQ(r.width, 640);
    EXPECT_EQ(r.height, 480);
    EXPECT_EQ(r.quality, 80);
    // The output extension is matched without regard to case: "x.JPG" is a JPEG.
    EXPECT_EQ(OutputKindFor(r.out), OutputKind::kJpeg);
    EXPECT_FALSE(r.titles[3].text) << "titles not given draw nothing";
}

// One rejected argument list with the problem and option name that ParseRenderArguments must
// report.
struct BadCase {
    const char* name;
    std::vector<std::string> args;
    ArgumentProblem problem;
    const char* option;
};

class BadArgumentsTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadArgumentsTest, NameTheOption) {
    ArgumentError error;
    EXPECT_FALSE(Parse(GetParam().args, error));
    EXPECT_EQ(error.problem, GetParam().problem);
    EXPECT_EQ(error.option, GetParam().option);
}

// The cases name the exact option blamed. "--out" is unknown on the command line even though "out"
// is a batch column. Title numbers 0 and 6 are rejected, as are a short hex colour, seven sheet
// numbers, a zero size and a quality of 101. A switch given "=value", a stray word and "-o"
// together with "--batch" are rejected too.
const BadCase kBadCases[] = {
    {"UnknownOptionLast", {"-o", "a.png", "--frob"}, ArgumentProblem::kUnknownOption, "--frob"},
    {"OutIsAColumnOnly", {"--out", "a.png"}, ArgumentProblem::kUnknownOption, "--out"},
    {"UnknownOption",
     {"--frobnicate", "1", "-o", "a.png"},
     ArgumentProblem::kUnknownOption,
     "--frobnicate"},
    {"MissingValue", {"-o", "a.png", "--title"}, ArgumentProblem::kMissingValue, "--title"},
    {"TitleZero", {"--title", "0=x", "-o", "a.png"}, ArgumentProblem::kBadTitleNumber, "--title"},
    {"TitleSix",
     {"--colour", "6=red", "-o", "a.png"},
     ArgumentProblem::kBadTitleNumber,
     "--colour"},
    {"ColourWord",
     {"--colour", "1=reddish", "-o", "a.png"},
     ArgumentProblem::kBadValue,
     "--colour"},
    {"ColourShortHex",
     {"--colour", "1=#fff", "-o", "a.png"},
     ArgumentProblem::kBadValue,
     "--colour"},
    {"FontNoSize", {"--font", "1=Arial", "-o", "a.png"}, ArgumentProblem::kBadValue, "--font"},
    {"FontBadFlag",
     {"--font", "1=Arial,12,heavy", "-o", "a.png"},
     ArgumentProblem::kBadValue,
     "--font"},
    {"AtOneNumber", {"--at", "1=5", "-o", "a.png"}, ArgumentProblem::kBadValue, "--at"},
    {"Effect", {"--effect", "1=glow", "-o", "a.png"}, ArgumentProblem::kBadValue, "--effect"},
    {"SheetSeven",
     {"--sheet", "1,2,3,4,5,6,7", "-o", "a.png"},
     ArgumentProblem::kBadValue,
     "--sheet"},
    {"Size", {"--size", "big", "-o", "a.png"}, ArgumentProblem::kBadValue, "--size"},
    {"SizeZero", {"--size", "0x10", "-o", "a.png"}, ArgumentProblem::kBadValue, "--size"},
    {"Quality", {"--quality", "101", "-o", "a.jpg"}, ArgumentProblem::kBadValue, "--quality"},
    {"OutKind", {"-o", "a.gif"}, ArgumentProblem::kBadOutputKind, "-o"},
    {"NoOutput", {"--title", "1=x"}, ArgumentProblem::kMissingOutput, "-o"},
    {"BatchWithO",
     {"--batch", "a.csv", "-o", "a.png", "--out-dir", "d"},
     ArgumentProblem::kConflict,
     "-o"},
    {"BatchNoDir", {"--batch", "a.csv"}, ArgumentProblem::kMissingOutput, "--out-dir"},
    {"StrayWord", {"hello", "-o", "a.png"}, ArgumentProblem::kUnexpected, "hello"},
    {"SwitchWithValue",
     {"--overwrite=yes", "-o", "a.png"},
     ArgumentProblem::kBadValue,
     "--overwrite"},
};
// Names each instance after its case, and gtest accepts the name only because it is made of
// letters alone.
INSTANTIATE_TEST_SUITE_P(Cases, BadArgumentsTest, testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// "--help" parses without "-o". For "-o -" the kind is PNG. The kind comes from the last path
// part, so a ".png" directory does not count.
TEST(CommandLineTest, HelpNeedsNothingElseAndMinusWritesPng) {
    ArgumentError error;
    EXPECT_TRUE(Parse({"--help"}, error)->help);
    const auto c = Parse({"-o", "-"}, error);
    ASSERT_TRUE(c);
    EXPECT_EQ(OutputKindFor(c->request.out), OutputKind::kPng);
    EXPECT_EQ(OutputKindFor("dir.png/name"), std::nullopt);
}

TEST(CsvTest, QuotesCommasNewlinesAndLineNumbers) {
    CsvTable t;
    int bad = 0;
    // Starts with a UTF-8 byte-order mark, which must not end up in the first header name. It
    // mixes CRLF and LF endings, has a blank line, doubled quotes inside a quoted field and a
    // quoted field with a newline inside it.
    ASSERT_TRUE(ParseCsv(
        "\xEF\xBB\xBFout,title1\r\na.png,\"x, \"\"y\"\"\"\r\n\r\nb.png,\"two\nlines\"\nc.png\n", t,
        bad));
    EXPECT_EQ(t.header, (std::vector<std::string>{"out", "title1"}));
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0].fields[1], "x, \"y\"");
    EXPECT_EQ(t.rows[0].line, 2);
    EXPECT_EQ(t.rows[1].fields[1], "two\nlines");
    EXPECT_EQ(t.rows[1].line, 4);
    EXPECT_EQ(t.rows[2].line, 6);
    // A short row is not padded out to the header's width.
    EXPECT_EQ(t.rows[2].fields.size(), 1u);
    EXPECT_FALSE(ParseCsv("out\n\"never closed\n", t, bad));
    EXPECT_EQ(bad, 2);
}

TEST(BatchTest, RowsTakeTheDefaultsAndBadRowsAreNamed) {
    CsvTable t;
    int bad = 0;
    ASSERT_TRUE(
        ParseCsv("out,title1,colour2,font1\n"
                 "a.png,Hello,,\n"
                 "b.png,Hi,mauve,\n"
                 ",No name,,\n"
                 "sub/d.jpg,,blue,\"Arial,20\"\n",
                 t, bad));
    std::string column;
    ASSERT_TRUE(CheckColumns(t.header, column));
    RenderRequest defaults;
    defaults.titles[1].rgb = 0x00ff00;
    defaults.titles[0].text = "default";
    // Each of the four rows becomes an item, bad rows included, and relative output names are
    // joined under the output directory.
    const std::vector<BatchItem> items = PlanBatch(t, defaults, "outdir");
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].request.out, "outdir/a.png");
    EXPECT_EQ(items[0].request.titles[0].text, "Hello");
    EXPECT_EQ(items[0].request.titles[1].rgb, 0x00ff00u) << "an empty cell keeps the default";
    EXPECT_EQ(items[1].problem, ArgumentProblem::kBadValue);
    EXPECT_EQ(items[1].column, "colour2");
    EXPECT_EQ(items[1].line, 3);
    EXPECT_EQ(items[2].problem, ArgumentProblem::kMissingOutput);
    // Unlike an empty colour cell, an empty title cell replaces the default text "default" with no
    // text.
    EXPECT_EQ(items[3].request.titles[0].text, "") << "an empty title cell means no text";
    EXPECT_EQ(items[3].request.titles[0].font->points, 20);
    // Only titles 1 to 5 and known names are valid columns; the rejected column is reported back.
    EXPECT_FALSE(CheckColumns({"out", "title6"}, column));
    EXPECT_EQ(column, "title6");
    EXPECT_FALSE(CheckColumns({"out", "flavour"}, column));
}

// The last row run learns that no other waits behind it (its work may then use the cores other
// workers leave); no other row does, and with one worker not even the last.
TEST(BatchTest, EveryRowRunsOnceInWorkersAndProgressCountsUp) {
    std::vector<BatchItem> items(40);
    // A row's quality is its 1-based number, so every callback can tell which row it was given.
    for (int i = 0; i < 40; ++i) items[i].request.quality = i + 1;
    // Row 8 is marked bad during planning, so it is never prepared: 39 rows are prepared instead
    // of 40.
    items[7].problem = ArgumentProblem::kBadValue;
    std::atomic<int> runs{0};
    std::mutex lasts_lock;
    std::vector<int> lasts;  // the rows run as the last
    int prepared = 0;
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> seen;
    const auto outcomes = RunBatch(
        items, 3,
        [&](const BatchItem& item, RowOutcome& outcome, const Ahead&) -> RowWork {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            ++prepared;
            // Preparation happens in row order on the caller's thread. After row 8 is skipped, the
            // count trails the quality by one, so the eighth preparation gets row 9.
            EXPECT_EQ(item.request.quality, prepared < 8 ? prepared : prepared + 1);
            // An empty RowWork with the outcome already set finishes row 13 without running
            // anything, which leaves 38 runs.
            if (item.request.quality == 13) return outcome = {false, "at once"}, RowWork();
            const int q = item.request.quality;
            return [&runs, &lasts, &lasts_lock, q, caller](bool last) {
                EXPECT_NE(std::this_thread::get_id(), caller);
                if (last) {
                    const std::lock_guard guard(lasts_lock);
                    lasts.push_back(q);
                }
                ++runs;
                // Rows whose number divides by 5 fail, so outcomes[4] (row 5) fails and
                // outcomes[5] (row 6) succeeds.
                return RowOutcome{q % 5 != 0, {}};
            };
        },
        [&](int done, int total) {
            seen.push_back(done);
            EXPECT_EQ(total, 40);
        });
    EXPECT_EQ(prepared, 39);
    EXPECT_EQ(runs, 38);
    ASSERT_EQ(seen.size(), 40u);
    // Progress counts every row once, bad and at-once rows included, going up from 1 to 40.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(seen[i], i + 1);
    EXPECT_FALSE(outcomes[4].ok);
    EXPECT_TRUE(outcomes[5].ok);
    EXPECT_FALSE(outcomes[7].ok) << "a planned problem is never prepared";
    EXPECT_EQ(outcomes[12].detail, "at once");
    // Only row 40, the last one run with three workers, is told it is last.
    EXPECT_EQ(lasts, std::vector<int>{40});

    bool any_last = false;
    const auto alone = RunBatch(items, 1,
                                [&](const BatchItem&, RowOutcome&, const Ahead&) -> RowWork {
                                    return [&any_last](bool last) {
                                        any_last = any_last || last;
                                        return RowOutcome{true, {}};
                                    };
                                },
                                {});
    EXPECT_FALSE(any_last) << "one worker has no other's core to use";
}

// Work a row hands ahead while it is prepared runs once, on a worker, before the rows prepared
// after it are run (with one worker, wholly before); what it throws fails no row, and it is
// neither a row's outcome nor a step of the progress.
TEST(BatchTest, WorkHandedAheadRunsOnAWorkerBeforeTheRowsAfterIt) {
    std::vector<BatchItem> items(6);
    for (int i = 0; i < 6; ++i) items[i].request.quality = i + 1;
    const std::thread::id caller = std::this_thread::get_id();
    // Each thread count gets its own log and step counter, and SCOPED_TRACE tags any failure with
    // the count that caused it.
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        // Workers append to the log at the same time, so every append holds this lock.
        std::mutex log_lock;
        std::vector<std::string> log;
        const auto note = [&](std::string what) {
            const std::lock_guard guard(log_lock);
            log.push_back(std::move(what));
        };
        int steps = 0;
        const auto outcomes = RunBatch(
            items, threads,
            [&](const BatchItem& item, RowOutcome&, const Ahead& ahead) -> RowWork {
                const int q = item.request.quality;
                if (q == 1 || q == 3)
                    ahead([&, q] {
                        EXPECT_NE(std::this_thread::get_id(), caller);
                        note("ahead " + std::to_string(q));
                        // The exception from row 3's head start must not fail row 3 or stop the
                        // batch.
                        if (q == 3) throw std::runtime_error("a head start that failed");
                    });
                return [&, q](bool) {
                    note("row " + std::to_string(q));
                    return RowOutcome{true, {}};
                };
            },
            [&](int, int total) {
                ++steps;
                EXPECT_EQ(total, 6);
            });
        // Only rows step the progress; the two handed-ahead jobs do not.
        EXPECT_EQ(steps, 6);
        for (const RowOutcome& o : outcomes) EXPECT_TRUE(o.ok);
        // With three workers the order between rows is not fixed, so the check compares the sorted
        // log to see that each job ran exactly once.
        std::vector<std::string> sorted = log;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::string>{"ahead 1", "ahead 3", "row 1", "row 2", "row 3",
                                                    "row 4", "row 5", "row 6"}));
        // With one worker the order is fixed. Row 3's head start is handed over only when row 3 is
        // prepared, so row 2 has run by then, and the head start still runs before row 3.
        if (threads == 1)
            EXPECT_EQ(log, (std::vector<std::string>{"ahead 1", "row 1", "row 2", "ahead 3",
                                                     "row 3", "row 4", "row 5", "row 6"}));
    }
}

}  // namespace
}  // namespace marevisk::cli
