// Projects on the command line, run as a script runs it (the real program in a process of its
// own): a saved project renders to the very file the window exports for the same placard, the
// options beside it change only what they name, and a project that cannot be used is refused in
// one line with nothing written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/cli/make_placard.h"
#include "codecs/background_picture.h"
#include "core/document/form.h"
#include "core/document/placard_edits.h"
#include "core/io/whole_file.h"
#include "core/project/placard_json.h"
#include "core/project/project_file.h"
#include "render/error_words.h"
#include "render/log_font.h"
#include "render/placard_project.h"
#include "render/preview_photo.h"
#include "render/title_look.h"
#include "tests/fixtures/zip_maker.h"
#include "ui/files/placard_export.h"

namespace marevisk::testing {
namespace {

struct Outcome {
    int status = -1;
    // Holds what `run` reads back from the program. `status` is the exit code after a normal exit
    // and -1 after a crash, so a crash never matches the 0 or 1 the tests expect.
    QByteArray out, err;
};

// Every edit in this file takes this one layout. A placard built here is then edited with the same
// layout the exported file is compared against.
const TitleLayout& Layout() {
    return TitleFonts();
}

// The picture of an independent encoder the user puts in: a camera's JPEG turned by its Exif.
std::string UserPhoto() {
    return ReadWholeFile(std::string(MAREVISK_FIXTURES) + "/classic/camera_640x480_exif3.jpg");
}

// Takes 0xRRGGBB as it is written in the options and swaps the outer bytes for `Colour`. For
// example, 0x123456 becomes 0x563412 and red 0xff0000 becomes 0x0000ff, while the middle byte
// stays where it is.
Colour Rgb(std::uint32_t rgb) {
    return Colour(((rgb & 0xff) << 16) | (rgb & 0xff00) | ((rgb >> 16) & 0xff));
}

// Fills a `FontRecord` and converts it at the screen's pixels per inch. `points` is therefore a
// point size, and the pixel height follows the screen the test runs on.
LogFont Font(const char* face, int points, bool bold = false, bool italic = false,
             bool underline = false, bool strikeout = false, int angle = 0) {
    FontRecord record;
    record.name = face;
    record.size = points;
    record.bold = bold, record.italic = italic;
    record.underline = underline, record.strikeout = strikeout;
    record.angle = angle;
    return LogFontFromRecord(record, ScreenPixelsPerInch());
}

// Title k and its row shown, as the add buttons show rows 4 and 5.
Placard Reveal(Placard p, int k) {
    // The title is shown first and its row second; both edits are applied in that order.
    return ShowTitleRow(ShowTitle(std::move(p), k, true, Layout()), k);
}

// A glow stroke dragged through `points`, one move at a time as the mouse makes it.
Placard Stroke(Placard p, std::initializer_list<StrokePoint> points, int width) {
    // Every call gets the whole path so far, not only the newest point. After the third point,
    // `ExtendStroke` sees three points, as it does while the mouse is still held.
    SharedList<StrokePoint> so_far;
    for (const StrokePoint& at : points) {
        so_far.push_back(at);
        p = ExtendStroke(std::move(p), so_far, width);
    }
    return p;
}

Placard Text(Placard p, int k, const char* text, std::uint32_t rgb, const LogFont& font,
             TextEffect effect) {
    // Applies text, then colour, then font, then effect, each to the placard returned by the step
    // before.
    p = SetTitleText(std::move(p), k, text, Layout());
    p = SetTitleColour(std::move(p), k, Rgb(rgb), Layout());
    p = SetTitleFont(std::move(p), k, font, Layout());
    return SetTitleEffect(std::move(p), k, effect, Layout());
}

Placard Place(Placard p, int k, int left, int top) {
    p = SetTitleLeft(std::move(p), k, left, Layout());
    return SetTitleTop(std::move(p), k, top, Layout());
}

// Four corners of the sheet as x,y pairs. They are the same numbers the `--sheet` case below gives
// as "42,70,236,92,228,262,50,240".
const Quad kCorners{PointF{42, 70}, PointF{236, 92}, PointF{228, 262}, PointF{50, 240}};

// Each test gets its own temporary folder. The program runs with that folder as its working
// directory, so every relative path in the arguments resolves inside it.
class CliProjectTest : public ::testing::Test {
  public:
    QString path(const QString& name) const { return dir_.filePath(name); }
    void write(const QString& name, const std::string& bytes) {
        ASSERT_TRUE(WriteWholeFile(path(name).toStdString(), bytes)) << name.toStdString();
    }
    std::string read(const QString& name) const { return ReadWholeFile(path(name).toStdString()); }
    QStringList files(const QString& folder = {}) const {
        // Hidden files are listed too, so a leftover temporary file whose name starts with a dot
        // still counts against the expected listing.
        return QDir(path(folder)).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    Outcome run(const QStringList& args) {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        p.start(QStringLiteral(MAREVISK_BINARY), args);
        // Waits up to 120000 ms, that is two minutes, for one render.
        p.waitForFinished(120000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardOutput(), p.readAllStandardError()};
    }
    // `placard` saved as the window saves it.
    void save(const QString& name, const Placard& placard) {
        // An empty result means saving failed. The test stops there rather than writing an empty
        // file that would look like a bad project.
        const std::string bytes = SaveProject(placard);
        ASSERT_FALSE(bytes.empty()) << name.toStdString();
        write(name, bytes);
    }
    // What the window's export writes for `placard`.
    std::string exported(const Placard& placard, ExportKind kind) {
        // The name is "window.png" or "window.jpg", so the export's kind matches the extension the
        // program's `-o` uses.
        const QString name =
            QStringLiteral("window%1").arg(kind == ExportKind::Png ? ".png" : ".jpg");
        EXPECT_FALSE(ExportPlacard(placard, kind, path(name).toStdString()).failed());
        std::string bytes = read(name);
        // The file is removed once read, so the folder listings in the refusal tests see only what
        // the program itself wrote.
        QFile::remove(path(name));
        return bytes;
    }

    // The window at start, over its own photograph.
    Placard form() const {
        // Starts from the form with the button colour and the base photograph made at the canvas
        // size, as the window shows at start.
        return FormPlacard(colour_, BasePhotoBackground(kCanvasWidth, kCanvasHeight, colour_),
                           Layout());
    }
    Placard withUserPhoto(Placard p) const {
        // The camera photo is fitted to the placard's canvas size and colour. A null picture fails
        // the test but still returns a placard.
        MadeBackground made =
            MakeBackgroundPicture(UserPhoto(), p.canvas_width, p.canvas_height, p.canvas_colour);
        EXPECT_TRUE(made.picture);
        return SetBackground(std::move(p), made.picture, Layout());
    }

    // Most of what a person can do at once: titles typed, coloured, in other fonts and places,
    // with effects, one on the sheet, row 4 added, and a glow stroke across it all.
    Placard richPlacard() const {
        // Each step edits the placard the previous step returned, so the order here is the order a
        // person would make the edits.
        Placard p = form();
        p = Text(std::move(p), 1, "加油 Go!", 0xff0000, Font("Noto Sans CJK SC", 20, true),
                 TextEffect::kOutline);
        p = PutTitleOnSheet(std::move(p), 1, true, Layout());
        p = Text(std::move(p), 2, "Second", 0x0000ff, Font("DejaVu Serif", 14, false, true),
                 TextEffect::kShadow);
        p = Place(std::move(p), 2, 30, 330);
        p = Reveal(std::move(p), 4);
        p = Text(std::move(p), 4, "四号", 0x008000, FormTitleFont(), TextEffect::kEmboss);
        p = Stroke(std::move(p), {{20, 40}, {60, 52}, {110, 90}, {150, 160}}, 3);
        return p;
    }

    // The palette's button colour with the alpha byte forced to 0xff, so the form's colour is
    // always opaque.
    Argb colour_ = QGuiApplication::palette().color(QPalette::Button).rgb() | 0xff000000u;
    // The folder and everything in it are deleted when the fixture is destroyed.
    QTemporaryDir dir_;
};

// A named way to build a placard from the starting form. `make` gets the fixture so that a case
// can use `withUserPhoto`.
struct Document {
    const char* name;
    std::function<Placard(const CliProjectTest&, Placard)> make;
};
// The test's name says which, rather than the bytes of the case.
void PrintTo(const Document& d, std::ostream* os) {
    *os << d.name;
}

// Runs the same test once for each entry of `kDocuments`.
class SavedDocumentTest : public CliProjectTest, public ::testing::WithParamInterface<Document> {};

// A project renders, in either kind, to the file the window's export writes for the placard
// it was saved from.
TEST_P(SavedDocumentTest, RendersAsTheWindowExportsIt) {
    // The placard the window would hold. It is saved, and it is also exported directly for the
    // comparison.
    const Placard placard = GetParam().make(*this, form());
    save("saved.marevisk", placard);
    // One saved project is rendered to both kinds; the program picks PNG or JPEG from the `-o`
    // extension.
    for (const auto& [out, kind] :
         {std::pair{"cli.png", ExportKind::Png}, std::pair{"cli.jpg", ExportKind::Jpeg}}) {
        SCOPED_TRACE(out);
        const Outcome r = run({"render", "--project", "saved.marevisk", "-o", out});
        ASSERT_EQ(r.status, 0) << r.err.constData();
        // A successful render writes nothing at all to standard error.
        EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
        const std::string cli = read(out);
        EXPECT_FALSE(QImage::fromData(QByteArray::fromStdString(cli)).isNull());
        // The files are compared byte for byte, not pixel for pixel, so encoder settings and
        // metadata must match as well.
        EXPECT_TRUE(cli == exported(placard, kind)) << "the window's export, byte for byte";
    }
}

const Document kDocuments[] = {
    {"TheFormUntouched", [](const CliProjectTest&, Placard p) { return p; }},
    {"TitlesTypedColouredAndInOtherFonts",
     [](const CliProjectTest&, Placard p) {
         // Title 1 goes through all four edits of `Text`. Title 3 also gets strikeout and an angle
         // of 150, the last of `Font`'s arguments.
         p = Text(std::move(p), 1, "加油 Go!", 0xff0000, Font("Noto Sans CJK SC", 22, true),
                  TextEffect::kOutline);
         p = Text(std::move(p), 2, "Twice", 0x00ffff,
                  Font("DejaVu Sans", 16, false, true, true, false), TextEffect::kShadow);
         p = Text(std::move(p), 3, "斜着写", 0x800080,
                  Font("Noto Serif CJK SC", 18, false, false, false, true, 150),
                  TextEffect::kEmboss);
         return Place(std::move(p), 3, 60, 140);
     }},
    {"RowsFourAndFiveShown",
     [](const CliProjectTest&, Placard p) {
         p = Reveal(std::move(p), 4);
         p = Reveal(std::move(p), 5);
         p = Text(std::move(p), 4, "第四", 0xffa500, Font("Comic Neue", 18, true),
                  TextEffect::kNone);
         p = Text(std::move(p), 5, "Fifth", 0xffffff, FormTitleFont(), TextEffect::kOutline);
         return Place(std::move(p), 5, 120, 20);
     }},
    {"TitlesOnTheSheetWithGivenCorners",
     [](const CliProjectTest&, Placard p) {
         p = SetSheet(std::move(p), kCorners, SheetSource::kHandles, Layout());
         p = Text(std::move(p), 1, "On it", 0x000080, Font("DejaVu Sans", 20, true),
                  TextEffect::kOutline);
         p = Place(std::move(p), 1, 70, 120);
         p = PutTitleOnSheet(std::move(p), 1, true, Layout());
         p = Text(std::move(p), 2, "也在纸上", 0xa52a2a, FormTitleFont(), TextEffect::kShadow);
         return PutTitleOnSheet(std::move(p), 2, true, Layout());
     }},
    {"AGlowStrokeAndAChipTrace",
     [](const CliProjectTest&, Placard p) {
         // A stroke of width 0. The trace colours are passed to `Colour` directly, not through
         // `Rgb`.
         p = Stroke(std::move(p), {{10, 10}, {80, 30}, {140, 120}, {200, 300}, {260, 310}}, 0);
         p = AddTrace(std::move(p), {TraceSegment{30, 380, 90, 380, Colour(0x00ff00)},
                                     TraceSegment{90, 380, 90, 400, Colour(0x0000ff)}});
         // A title typed over the stroke paints the picture again under it.
         return Text(std::move(p), 1, "Over", 0xff00ff, FormTitleFont(), TextEffect::kNone);
     }},
    {"AUserPictureWithSheetStrokeAndTitles",
     [](const CliProjectTest& t, Placard p) {
         p = t.withUserPhoto(std::move(p));
         p = SetSheet(std::move(p), kCorners, SheetSource::kHandles, Layout());
         p = Text(std::move(p), 1, "Photo", 0xffff00, Font("Noto Sans CJK SC", 24, true),
                  TextEffect::kEmboss);
         p = Place(std::move(p), 1, 80, 110);
         p = PutTitleOnSheet(std::move(p), 1, true, Layout());
         p = Reveal(std::move(p), 4);
         p = Text(std::move(p), 4, "底下", 0xffffff, FormTitleFont(), TextEffect::kOutline);
         return Stroke(std::move(p), {{200, 20}, {240, 60}, {250, 120}}, 5);
     }},
    {"NoPictureAtAll",
     [](const CliProjectTest&, Placard p) {
         // A null picture leaves the placard with no background picture at all.
         p = SetBackground(std::move(p), nullptr, Layout());
         return Text(std::move(p), 2, "Plain", 0x808080, FormTitleFont(), TextEffect::kShadow);
     }},
    {"EverythingAtOnce", [](const CliProjectTest& t, Placard) { return t.richPlacard(); }},
};
// Each instance is named after `Document::name`, so those names must contain only letters, digits
// and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Documents, SavedDocumentTest, ::testing::ValuesIn(kDocuments),
                         [](const auto& info) { return std::string(info.param.name); });

// An option beside the project changes what it names and nothing else: the file is the window's
// export of the project with that one edit made (and not that of the project as saved).
struct Override {
    const char* name;
    QStringList args;
    std::function<Placard(const CliProjectTest&, Placard)> edit;
};

TEST_F(CliProjectTest, OptionsBesideAProjectChangeOnlyWhatTheyName) {
    write("photo.jpg", UserPhoto());
    const Placard saved = richPlacard();
    save("rich.marevisk", saved);
    // Each case must differ from this, which shows that its option really changed the output.
    const std::string as_saved = exported(saved, ExportKind::Png);
    const Override cases[] = {
        {"title 2",
         {"--title", "2=新"},
         [](const CliProjectTest&, Placard p) {
             return SetTitleText(std::move(p), 2, "新", Layout());
         }},
        {"an empty title 1",
         {"--title", "1="},
         [](const CliProjectTest&, Placard p) {
             return SetTitleText(std::move(p), 1, "", Layout());
         }},
        {"title 5 shown",
         {"--title", "5=五"},
         [](const CliProjectTest&, Placard p) {
             // Giving title 5 text on the command line also shows row 5, so the expected placard
             // reveals row 5 before setting the text.
             return SetTitleText(Reveal(std::move(p), 5), 5, "五", Layout());
         }},
        {"colour 3",
         {"--colour", "3=blue"},
         [](const CliProjectTest&, Placard p) {
             // The colour name "blue" must give the same colour as `Rgb(0x0000ff)`.
             return SetTitleColour(std::move(p), 3, Rgb(0x0000ff), Layout());
         }},
        {"font 2",
         {"--font", "2=Noto Serif CJK SC,26,bold,underline"},
         [](const CliProjectTest&, Placard p) {
             // "bold,underline" turns on bold and underline and leaves italic off, in `Font`'s
             // order of arguments.
             return SetTitleFont(std::move(p), 2, Font("Noto Serif CJK SC", 26, true, false, true),
                                 Layout());
         }},
        {"place 4",
         {"--at", "4=100,20"},
         [](const CliProjectTest&, Placard p) { return Place(std::move(p), 4, 100, 20); }},
        {"effect 1",
         {"--effect", "1=none"},
         [](const CliProjectTest&, Placard p) {
             return SetTitleEffect(std::move(p), 1, TextEffect::kNone, Layout());
         }},
        {"title 1 off the sheet",
         {"--on-sheet", "1=0"},
         [](const CliProjectTest&, Placard p) {
             // "1=0" takes title 1 off the sheet, and a bare "3" puts title 3 on it.
             return PutTitleOnSheet(std::move(p), 1, false, Layout());
         }},
        {"title 3 on the sheet",
         {"--on-sheet", "3"},
         [](const CliProjectTest&, Placard p) {
             return PutTitleOnSheet(std::move(p), 3, true, Layout());
         }},
        {"the sheet",
         {"--sheet", "42,70,236,92,228,262,50,240"},
         [](const CliProjectTest&, Placard p) {
             return SetSheet(std::move(p), kCorners, SheetSource::kHandles, Layout());
         }},
        {"the background",
         {"--background", "photo.jpg"},
         [](const CliProjectTest& t, Placard p) { return t.withUserPhoto(std::move(p)); }},
        {"several at once",
         {"--title", "3=三", "--colour", "3=#123456", "--at", "3=5,5"},
         [](const CliProjectTest&, Placard p) {
             p = SetTitleText(std::move(p), 3, "三", Layout());
             p = SetTitleColour(std::move(p), 3, Rgb(0x123456), Layout());
             return Place(std::move(p), 3, 5, 5);
         }},
    };
    for (const Override& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the full command: render, then the project, then the case's options, then the
        // output file.
        const Outcome r = run(QStringList{"render", "--project", "rich.marevisk"} + c.args +
                              QStringList{"-o", "cli.png"});
        ASSERT_EQ(r.status, 0) << r.err.constData();
        const std::string cli = read("cli.png");
        // The expected file is the window's export of the saved placard with only this case's edit
        // made.
        EXPECT_TRUE(cli == exported(c.edit(*this, saved), ExportKind::Png));
        EXPECT_FALSE(cli == as_saved) << "the option changed the placard";
    }
    // The output's own settings apply to the project's placard as to any other.
    Outcome r = run({"render", "--project", "rich.marevisk", "--size", "300x500", "--quality", "60",
                     "-o", "small.jpg"});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    EXPECT_EQ(QImage(path("small.jpg")).size(), QSize(300, 500));
    r = run({"render", "--project", "rich.marevisk", "--size", "placard", "-o", "small.bmp"});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    // `--size placard` gives 222 x 389 pixels here, as it does for a placard made without a
    // project.
    EXPECT_EQ(QImage(path("small.bmp")).size(), QSize(222, 389));
}

// A zip of `entries` in order, made by libzip as any zip tool would; all but the mimetype
// deflated.
std::string ProjectZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Entries stay in the given order. The third field compresses every entry except "mimetype",
    // which is stored as it is.
    std::vector<ZipEntry> zip;
    for (const auto& [name, data] : entries) zip.push_back({name, data, name != "mimetype"});
    return Zip(zip);
}

// `bytes` builds the file from a good project and its JSON text. `words` must appear in the error
// line.
struct BadProject {
    const char* name;
    std::function<std::string(const std::string& good, const std::string& json)> bytes;
    QString words;  // the reason the line gives
};

// A project that cannot be used is named in one line with its reason; the status is 1 and no
// file is written, not even a temporary one.
TEST_F(CliProjectTest, ABadProjectIsRefusedInOneLineAndNothingIsWritten) {
    const Placard placard = form();
    const std::string good = SaveProject(placard);
    // The saved placard's JSON text; the "another zip" and "version 99" cases build their files
    // from it.
    const std::string json = PlacardJsonText(placard, "");
    const std::string mime(kProjectMimeType);
    // Fills only the picture error of an otherwise empty result, to get the wording the program
    // gives for a picture that failed.
    const auto picture_words = [](ErrorCode code) {
        OpenedProject opened;
        opened.picture = code;
        return ProjectWords(opened);
    };
    const BadProject cases[] = {
        {"not a zip", [](auto&, auto&) { return std::string("A sign for Saturday\n"); },
         ProjectWords(ProjectProblem::kNotAZip)},
        {"empty", [](auto&, auto&) { return std::string(); }, ErrorWords(ErrorCode::kEmpty)},
        {"cut off", [](const std::string& g, auto&) { return g.substr(0, g.size() / 2); },
         ProjectWords(ProjectProblem::kDamaged)},
        {"another zip",
         [](auto&, const std::string& j) {
             // A correct layout under a foreign mimetype is refused as "not a project" rather than
             // as damaged.
             return ProjectZip({{"mimetype", "application/zip"}, {"placard.json", j}});
         },
         ProjectWords(ProjectProblem::kNotAProject)},
        {"no placard.json",
         [&](auto&, auto&) {
             return ProjectZip({{"mimetype", mime}});
         },
         ProjectWords(ProjectProblem::kNoPlacard)},
        {"not JSON",
         [&](auto&, auto&) {
             // JSON that stops after its first key cannot be parsed.
             return ProjectZip({{"mimetype", mime}, {"placard.json", "{\"format\":"}});
         },
         ProjectWords(ProjectProblem::kNotJson)},
        {"version 99",
         [&](auto&, std::string j) {
             // The replaced span is 15 characters, the length of "\"version\":\"1.2\"" searched
             // for above.
             const std::size_t at = j.find(R"("version":"1.2")");
             EXPECT_NE(at, std::string::npos);
             j.replace(at, 15, R"("version":"99.0")");
             return ProjectZip({{"mimetype", mime}, {"placard.json", j}});
         },
         ProjectWords(ProjectProblem::kNewerVersion)},
        {"a picture that does not decode",
         [](auto&, auto&) {
             // A well-formed project whose picture bytes are words. It opens, and only decoding
             // the picture fails.
             Placard p = FormPlacard(0xff808080u, nullptr, Layout());
             auto junk = std::make_shared<BackgroundPicture>();
             junk->bytes = std::make_shared<const std::string>("no picture, only words");
             p.picture = junk;
             return WriteProject(p, "jpg", "");
         },
         picture_words(ErrorCode::kNotAPicture)},
    };
    for (const BadProject& c : cases) {
        SCOPED_TRACE(c.name);
        write("bad.marevisk", c.bytes(good, json));
        // A refusal must happen before the output's kind matters, so both extensions are tried.
        for (const char* out : {"out.png", "out.jpg"}) {
            const Outcome r = run({"render", "--project", "bad.marevisk", "-o", out});
            EXPECT_EQ(r.status, 1);
            const QString err = QString::fromLocal8Bit(r.err);
            // Exactly one newline, so the refusal is one line.
            EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
            EXPECT_TRUE(err.startsWith("marevisk: ")) << err.toStdString();
            EXPECT_TRUE(err.contains("bad.marevisk")) << err.toStdString();
            EXPECT_TRUE(err.contains(c.words)) << err.toStdString() << "\n"
                                               << c.words.toStdString();
            // Only the bad project itself remains, with neither the output nor a temporary file.
            EXPECT_EQ(files(), QStringList{"bad.marevisk"});
        }
    }
    // Files that are no project file at all.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.marevisk"));
    // Removing it lets the checks below expect an empty listing. `files()` lists files only, so
    // the folder is not counted.
    QFile::remove(path("bad.marevisk"));
    const std::pair<const char*, QString> unreadable[] = {
        {"missing.marevisk", ErrorWords(Failure(ErrorCode::kSystem, ENOENT))},
        {"folder.marevisk", ErrorWords(ErrorCode::kNotAFile)},
    };
    for (const auto& [name, words] : unreadable) {
        const Outcome r = run({"render", "--project", name, "-o", "out.png"});
        EXPECT_EQ(r.status, 1) << name;
        const QString err = QString::fromLocal8Bit(r.err);
        EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(name)) << err.toStdString();
        EXPECT_TRUE(err.contains(words)) << err.toStdString() << "\n" << words.toStdString();
        EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
    }
}

// A batch's `project` column starts its row from that project (a path from the folder the
// program runs in, as the background column's); the command line's --project is the default of
// rows that leave it empty. A row on a bad project fails as other bad rows do.
TEST_F(CliProjectTest, ABatchRowStartsFromItsProject) {
    // `files("out")` below sees only this folder, so the project and table folders do not disturb
    // it.
    ASSERT_TRUE(QDir(dir_.path()).mkpath("projects/more"));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("tables"));
    const Placard one = richPlacard();
    Placard two = withUserPhoto(form());
    two = Text(std::move(two), 1, "Two", 0x00ff00, FormTitleFont(), TextEffect::kOutline);
    save("projects/one.marevisk", one);
    save("projects/more/two.marevisk", two);
    write("projects/bad.marevisk", "PK but not really");
    // The header is row 1, so d.png is row 5 and e.png is row 6. Those are the two rows the error
    // must name. The row for b.jpg leaves `project` empty and falls back to `--project`.
    write("tables/rows.csv",
          "out,project,title2,colour1\n"
          "a.png,projects/more/two.marevisk,Alice,\n"
          "b.jpg,,Bob,red\n"
          "c.png,projects/one.marevisk,Carol,\n"
          "d.png,projects/missing.marevisk,Dan,\n"
          "e.png,projects/bad.marevisk,Erin,\n"
          "f.png,projects/more/two.marevisk,Frank,#0000ff\n");
    const Outcome r = run({"render", "--batch", "tables/rows.csv", "--project",
                           "projects/one.marevisk", "--out-dir", "out", "--jobs", "2"});
    EXPECT_EQ(r.status, 1);
    const QString err = QString::fromLocal8Bit(r.err);
    for (const char* line : {"第 5 行", "第 6 行"})
        EXPECT_TRUE(err.contains(QString::fromUtf8(line))) << line << "\n" << err.toStdString();
    EXPECT_TRUE(err.contains("projects/missing.marevisk")) << err.toStdString();
    // The bad project starts like a zip and is not one; either of the two wordings is accepted.
    EXPECT_TRUE(err.contains(ProjectWords(ProjectProblem::kDamaged)) ||
                err.contains(ProjectWords(ProjectProblem::kNotAZip)))
        << err.toStdString();
    // The rows on the missing and bad projects wrote nothing, and the other four were made.
    EXPECT_EQ(files("out"), (QStringList{"a.png", "b.jpg", "c.png", "f.png"}));

    const auto title2 = [](Placard p, const char* text) {
        return SetTitleText(std::move(p), 2, text, Layout());
    };
    const auto colour1 = [](Placard p, std::uint32_t rgb) {
        return SetTitleColour(std::move(p), 1, Rgb(rgb), Layout());
    };
    // Each expected file is its row's project with that row's cells applied. For b.jpg that is the
    // default project, with colour 1 red and title 2 "Bob".
    EXPECT_TRUE(read("out/a.png") == exported(title2(two, "Alice"), ExportKind::Png));
    EXPECT_TRUE(read("out/b.jpg") ==
                exported(title2(colour1(one, 0xff0000), "Bob"), ExportKind::Jpeg));
    EXPECT_TRUE(read("out/c.png") == exported(title2(one, "Carol"), ExportKind::Png));
    EXPECT_TRUE(read("out/f.png") ==
                exported(title2(colour1(two, 0x0000ff), "Frank"), ExportKind::Png));
}

// A batch of many rows on one project reads it once: rows made after the file is gone still
// start from it.
TEST_F(CliProjectTest, TheMakerReadsEachProjectOnce) {
    const Placard placard = richPlacard();
    save("once.marevisk", placard);
    // Used for both requests so its reading of the project carries over from the first call to the
    // second.
    cli::PlacardMaker maker;
    cli::RenderRequest request;
    request.project = path("once.marevisk").toStdString();
    QString why;
    const auto first = maker.make(request, why);
    ASSERT_NE(first, nullptr) << why.toStdString();
    // The first call returns the placard exactly as saved.
    EXPECT_EQ(*first, placard) << "the placard as saved";
    // The file is deleted before the second call, so a successful second call must come from what
    // the maker already read.
    ASSERT_TRUE(QFile::remove(path("once.marevisk")));
    // `titles` counts from 0, so `titles[1]` is title 2, matched below by `SetTitleText(placard,
    // 2, ...)`.
    request.titles[1].text = "Next row";
    const auto next = maker.make(request, why);
    ASSERT_NE(next, nullptr) << why.toStdString();
    EXPECT_EQ(*next, SetTitleText(placard, 2, "Next row", Layout()));
    // A maker of its own reads the file again, and finds it gone.
    cli::PlacardMaker fresh;
    // A new maker has read nothing yet, fails on the missing file, and names it in `why`.
    EXPECT_EQ(fresh.make(request, why), nullptr);
    EXPECT_TRUE(why.contains("once.marevisk")) << why.toStdString();
}

}  // namespace
}  // namespace marevisk::testing
