// Placard projects in the window: saved with Ctrl+S and the save dialog's project type, opened
// through the picture dialog, Ctrl+O, a drop, a paste and a start; a placard comes back from its
// project exactly (its exports byte for byte), and a bad project changes nothing and says why.
#include "ui/files/project_files.h"

#include <QClipboard>
#include <QMimeData>
#include <QUrl>
#include <functional>

#include "core/document/form.h"
#include "core/project/json.h"
#include "render/error_words.h"
#include "render/placard_project.h"
#include "tests/fixtures/zip_maker.h"
#include "tests/ui/files/file_test_support.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/transparent_label.h"

namespace marevisk::testing {
namespace {

// The types of the save dialog, as its type box lists them.
enum SaveType { kPlacardType, kPngType, kJpegType, kProjectType };

// Reads a test file whole from the fixtures folder whose path the build passes in as
// MAREVISK_FIXTURES.
std::string Fixture(const std::string& name) {
    return ReadWholeFile(std::string(MAREVISK_FIXTURES) + "/" + name);
}

// Adds the window steps these tests repeat. Each goes through keys, dialogs or a restart as a
// person would, and queues dialog answers before the key that opens them.
class ProjectFilesTest : public FilesTest {
  protected:
    // `keys` pressed in title 1's box, where the focus usually is.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // The window is active again once a dialog has closed, as the desktop makes it.
        QApplication::setActiveWindow(window_->widget());
        QWidget& box = control("编辑框5");
        // Focus goes to title 1's box before the key, so the shortcut arrives from inside the
        // window as a typed one would.
        box.setFocus();
        QTest::keyClick(&box, key, modifiers);
    }
    // Ctrl+S; `name` answers the save dialog when it opens (the first time).
    void saveProject(const QString& name = QString(), FileDialogSeen* seen = nullptr) {
        // An answer is queued only when a name is given, since later saves go straight to the
        // known file; kProjectType picks the fourth entry of the type box.
        if (!name.isEmpty()) AnswerSaveDialog(path(name), kProjectType, seen);
        press(Qt::Key_S, Qt::ControlModifier);
    }
    // The full-quality export of the type chosen in the save dialog, opened with Ctrl+Shift+S.
    void exportAs(const QString& name, SaveType type) {
        // The answer is queued before the key because the dialog opens, and must be answered,
        // inside the key press.
        AnswerSaveDialog(path(name), type);
        press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    }
    // Ctrl+O and the file typed into the picture dialog.
    void open(const QString& name, FileDialogSeen* seen = nullptr) {
        AnswerFileDialog(path(name), seen);
        press(Qt::Key_O, Qt::ControlModifier);
    }
    // The program closed and started again, nothing kept.
    void restart() {
        // The window goes first, then the program state it shows; the state is made again before a
        // new window shows it, so nothing from before survives in memory.
        window_.reset();
        ReleaseProgramState();
        CreateProgramState();
        window_ = ShowMainWindow();
        // Activation and pending events are handled here, so the first key or drop reaches a
        // window that is up and active.
        QApplication::setActiveWindow(window_->widget());
        QApplication::processEvents();
    }
    // The warning `act` raises, answered with OK; empty when none opened.
    QString warningOf(const std::function<void()>& act) {
        QString text;
        // The answer, with a place for the box's text, is queued before act runs, because the box
        // opens and is answered inside act.
        AnswerMessageBox(QMessageBox::Ok, &text);
        act();
        return text;
    }
    // Reads the title box as the control shows it, not from the placard.
    QString titleText(const char* edit_box) { return control<EditBox>(edit_box).text(); }

  public:
    // For the documents below, which make what they hold as a test would.
    using WindowTest::control;
    using WindowTest::edit;
    using WindowTest::layout;
    using WindowTest::stamp;
    using WindowTest::stroke;
    using WindowTest::useBackground;
};

// Placards that use every part of the document, made as a person makes them where that is short
// and by edits where the person's way is tested elsewhere.
struct Document {
    // Used as each case's test name by the instantiation below.
    const char* name;
    // Builds the placard through the test it is given; the round trip then saves and reopens
    // whatever this leaves.
    std::function<void(ProjectFilesTest&)> make;
};

class RoundTripTest : public ProjectFilesTest, public ::testing::WithParamInterface<Document> {};

TEST_P(RoundTripTest, SaveOpenAndExportGiveTheSameFilesAsBefore) {
    GetParam().make(*this);
    // A copy taken before the save and restart, so the later comparison is against what was made,
    // not what was loaded.
    const Placard made = placard();
    exportAs("before.png", kPngType);
    exportAs("before.jpg", kJpegType);
    // The name without an ending gets .marevisk added, as the next line checks.
    saveProject("placard");
    ASSERT_TRUE(QFileInfo::exists(path("placard.marevisk")));

    // After the restart, everything the checks below see can only have come from the file.
    restart();
    open("placard.marevisk");
    EXPECT_TRUE(placard() == made);
    exportAs("after.png", kPngType);
    exportAs("after.jpg", kJpegType);
    // Checked first so that two empty or missing files cannot pass as equal.
    ASSERT_FALSE(read("before.png").empty());
    EXPECT_TRUE(read("before.png") == read("after.png"));
    EXPECT_TRUE(read("before.jpg") == read("after.jpg"));
    // The controls show the placard they opened.
    for (int k = 1; k <= 5; ++k) {
        // boxes[k - 1] is title k's box, so title 1 is 编辑框5 and title 3 is 编辑框1.
        const Title& t = made.titles[std::size_t(k - 1)];
        const char* boxes[] = {"编辑框5", "编辑框4", "编辑框1", "编辑框2", "编辑框3"};
        // Text is compared only for titles marked edited; every title's row visibility is
        // compared.
        if (t.edited) {
            EXPECT_EQ(titleText(boxes[k - 1]).toStdString(), t.text) << k;
        }
        EXPECT_EQ(control(boxes[k - 1]).isVisible(), t.row_shown) << k;
    }
}

const Document kDocuments[] = {
    {"TypedTitles",
     [](ProjectFilesTest& t) {
         Type(&t.control("编辑框5"), "恭喜发财");
         Type(&t.control("编辑框4"), "Hello, world");
     }},
    {"EveryTitleFeature",
     [](ProjectFilesTest& t) {
         // All changes go in one edit, each Set step taking the placard and returning it changed
         // under the same layout.
         t.edit([&](Placard p) {
             const TitleLayout& layout = t.layout();
             for (int k = 1; k <= 5; ++k) {
                 p = SetTitleText(std::move(p), k, "标题 " + std::to_string(k), layout);
                 p = ShowTitle(std::move(p), k, true, layout);
                 p = ShowTitleRow(std::move(p), k);
                 // Colours grow with k: 0x203040 for title 1, 0x406080 for title 2, 0xA0F140 for
                 // title 5.
                 p = SetTitleColour(std::move(p), k, Colour(0x203040u * unsigned(k)), layout);
                 LogFont font = FormTitleFont();
                 // Heights run from -18 for title 1 to -34 for title 5; odd titles get weight 700
                 // and even ones 400, and only titles 2 and 3 are italic and underlined.
                 font.height = -14 - 4 * k;
                 font.weight = k % 2 ? 700 : 400;
                 font.italic = k == 2;
                 font.underline = k == 3;
                 p = SetTitleFont(std::move(p), k, font, layout);
                 // Lefts run from 30 to 110 and tops from 90 to 330, in steps of 20 and 60.
                 p = SetTitleLeft(std::move(p), k, 10 + 20 * k, layout);
                 p = SetTitleTop(std::move(p), k, 30 + 60 * k, layout);
             }
             // Effects go on titles 2 to 4 and title 1 goes on the sheet, which leaves title 5 as
             // the plain case.
             p = SetTitleEffect(std::move(p), 2, TextEffect::kOutline, layout);
             p = SetTitleEffect(std::move(p), 3, TextEffect::kShadow, layout);
             p = SetTitleEffect(std::move(p), 4, TextEffect::kEmboss, layout);
             return PutTitleOnSheet(std::move(p), 1, true, layout);
         });
     }},
    {"PictureStrokesAndTraces",
     [](ProjectFilesTest& t) {
         Type(&t.control("编辑框5"), "画");
         // Strokes and stamps are made both before and after the JPEG background is set, and all
         // of them must come back from the project.
         t.stroke({{40, 40}, {60, 52}, {90, 70}, {120, 120}});
         t.stamp("ab");
         ASSERT_TRUE(t.useBackground(Fixture("classic/camera_640x480_exif3.jpg")));
         t.stroke({{250, 150}, {200, 170}, {150, 190}});
         t.stamp("c");
     }},
    {"PngBackgroundAndSheetCorners",
     [](ProjectFilesTest& t) {
         // A PNG with alpha as the background, where the document above uses a JPEG.
         ASSERT_TRUE(t.useBackground(Fixture("modern/png_rgba.png")));
         t.edit([&](Placard p) {
             // Fractional corners such as 60.5 and 110.25 must come back exactly for the placard
             // comparison to pass.
             const Quad corners{PointF{60.5, 120}, PointF{230, 110.25}, PointF{240, 300},
                                PointF{50, 310}};
             p = SetSheet(std::move(p), corners, SheetSource::kHandles, t.layout());
             p = SetTitleText(std::move(p), 2, "纸上", t.layout());
             return PutTitleOnSheet(std::move(p), 2, true, t.layout());
         });
     }},
};

INSTANTIATE_TEST_SUITE_P(Documents, RoundTripTest, ::testing::ValuesIn(kDocuments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectFilesTest, CtrlSAsksForANameOnceThenSavesToIt) {
    Type(&control("编辑框5"), "one");
    FileDialogSeen seen;
    saveProject("first", &seen);
    // The dialog opens with the project type already chosen, and that type is its fourth entry,
    // matching kProjectType.
    EXPECT_EQ(seen.selected_filter, "举牌图工程 (*.marevisk)");
    EXPECT_EQ(seen.filters.value(3), "举牌图工程 (*.marevisk)");
    EXPECT_EQ(files(), QStringList{"first.marevisk"});
    const std::string first = read("first.marevisk");
    // A zip local file header has 30 fixed bytes before the entry name. The 8-byte name mimetype
    // therefore sits at 30, and its stored, uncompressed contents start at 38.
    EXPECT_EQ(first.substr(30, 8), "mimetype");
    EXPECT_EQ(first.substr(38, 30), "application/x-marevisk-project");

    Type(&control("编辑框5"), " two");
    saveProject();  // no dialog this time
    EXPECT_EQ(files(), QStringList{"first.marevisk"});
    // The file is read directly with OpenProject rather than through the window, so the check is
    // against what reached the disk.
    const OpenedProject again = OpenProject(read("first.marevisk"));
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(*again.placard == placard());
    EXPECT_EQ(again.placard->titles[0].text, "one two");
}

TEST_F(ProjectFilesTest, ThePictureButtonOpensProjectsToo) {
    Type(&control("编辑框5"), "saved");
    saveProject("p");
    Type(&control("编辑框5"), " and changed");
    FileDialogSeen seen;
    AnswerFileDialog(path("p.marevisk"), &seen);
    // The picture button, 按钮1, opens the same file dialog that Ctrl+O opens.
    QTest::mouseClick(&control("按钮1"), Qt::LeftButton);
    EXPECT_TRUE(seen.filters.contains("举牌图工程 (*.marevisk)"));
    // The combined picture filter also lists *.marevisk next to the picture types.
    EXPECT_TRUE(seen.filters.filter("所有支持的图片").value(0).contains("*.marevisk"));
    // The opened file replaces the unsaved " and changed", and title 1's label shows the opened
    // text too.
    EXPECT_EQ(titleText("编辑框5"), "saved");
    EXPECT_EQ(control<TransparentLabel>("透明标签7").text(), "saved");
}

TEST_F(ProjectFilesTest, OpeningIsOneStepAndSavedUntilTheNextChange) {
    Type(&control("编辑框5"), "in the file");
    saveProject("p");
    restart();
    Type(&control("编辑框5"), "before");
    const Placard before = placard();
    // The file's text replaces the typed "before", and right after opening the placard counts as
    // saved.
    open("p.marevisk");
    EXPECT_EQ(titleText("编辑框5"), "in the file");
    EXPECT_TRUE(ThePlacard().saved());
    // One Ctrl+Z undoes the whole opening, back to the placard as it was before, which then no
    // longer matches the file.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(placard() == before);
    EXPECT_EQ(titleText("编辑框5"), "before");
    EXPECT_FALSE(ThePlacard().saved());
}

TEST_F(ProjectFilesTest, DroppedAndPastedProjectFilesOpen) {
    Type(&control("编辑框5"), "dropped");
    saveProject("p");
    const Placard saved = placard();
    // Builds new mime data on each call: the drop's data is deleted here, and the clipboard takes
    // ownership of what it is given.
    const auto data_of = [&] {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path("p.marevisk"))});
        data->setText(path("p.marevisk"));  // file managers offer the path as text too
        return data;
    };

    restart();
    QMimeData* dropped = data_of();
    const QPointF at(50, 50);
    // The enter event must come back accepted, as a real drag needs that before any drop.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, dropped, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&preview(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, dropped, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&preview(), &drop);
    // The events do not take the data, so it is deleted after both have been sent.
    delete dropped;
    EXPECT_TRUE(placard() == saved);

    restart();
    QGuiApplication::clipboard()->setMimeData(data_of());
    control("编辑框4").setFocus();
    // Ctrl+V in a title box with a project file on the clipboard opens the project, and the path
    // offered as text must not land in the box.
    QTest::keyClick(&control("编辑框4"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(placard() == saved);
    EXPECT_EQ(titleText("编辑框4"), "") << "the path is not pasted as text";
}

TEST_F(ProjectFilesTest, SavingToAFolderThatCannotBeWrittenSaysWhyAndKeepsNothingHalfDone) {
    Type(&control("编辑框5"), "x");
    // The path's folders do not exist, so the write fails, and the warning is answered with OK.
    const QString text = warningOf([&] { saveProject("missing/folder/p"); });
    EXPECT_TRUE(text.startsWith("无法保存“")) << text.toStdString();
    // Nothing is left in the folder, and the placard stays unsaved.
    EXPECT_TRUE(files().isEmpty());
    EXPECT_FALSE(ThePlacard().saved());
}

// placard.json of a saved project, changed by `change`.
std::string EditedJson(const std::string& json, const std::function<void(Json::Object&)>& change) {
    // Parsed with default limits; the root is taken as an object, changed in place and written
    // back as text.
    JsonParse parsed = ParseJson(json, JsonLimits());
    EXPECT_EQ(parsed.problem, JsonProblem::kNone);
    change(parsed.value.object());
    return WriteJson(parsed.value);
}

// Finds a member by key in order. When it is absent, a null member under that key is appended, so
// callers can replace or add a member by assigning to the result.
Json& Member(Json::Object& object, const std::string& key) {
    for (auto& [k, v] : object)
        if (k == key) return v;
    object.emplace_back(key, Json());
    return object.back().second;
}

struct BadProject {
    const char* name;
    // The bad file, made from a good project's entries.
    std::function<std::string(const std::vector<ZipEntry>& good)> bytes;
    QString reason;  // what the message says
};

class BadProjectTest : public ProjectFilesTest, public ::testing::WithParamInterface<BadProject> {};

TEST_P(BadProjectTest, IsRefusedWithItsReasonAndThePlacardUntouched) {
    // The tiny JPEG gives the project a background entry, for four entries in all; the cases below
    // edit entry 1 as JSON and entry 2 as the background.
    ASSERT_TRUE(useBackground(Fixture("classic/tiny_6x5.jpg")));
    Type(&control("编辑框5"), "good");
    saveProject("good");
    const std::vector<ZipEntry> good = Unzip(read("good.marevisk"));
    ASSERT_EQ(good.size(), 4u);
    write("bad.marevisk", GetParam().bytes(good));

    // The extra typing makes the placard differ from the good file and leaves it unsaved, so a
    // refused open that loaded anything would show.
    Type(&control("编辑框5"), " work");
    const Placard before = placard();
    // Preview pixels and the history size are kept as well, so a refused open must leave the
    // picture and the undo steps as they were.
    const Image pixels = preview().image();
    const int steps = ThePlacard().history().count();
    const QString text = warningOf([&] { open("bad.marevisk"); });
    EXPECT_TRUE(text.startsWith("无法打开工程“bad.marevisk”：\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(GetParam().reason)) << text.toStdString();
    EXPECT_TRUE(placard() == before);
    EXPECT_TRUE(preview().image().pixels == pixels.pixels);
    EXPECT_EQ(ThePlacard().history().count(), steps);
    // The project file stays the one last saved, so a later Ctrl+S still goes to good.marevisk.
    EXPECT_EQ(ThePlacard().projectFile(), path("good.marevisk"));
}

// Takes the entries by value so each case edits its own copy; entry 1 holds the project's JSON.
std::string WithJson(std::vector<ZipEntry> entries, const std::function<void(Json::Object&)>& f) {
    entries[1].data = EditedJson(entries[1].data, f);
    return Zip(entries);
}

const BadProject kBadProjects[] = {
    {"Empty", [](const auto&) { return std::string(); }, ErrorWords(ErrorCode::kEmpty)},
    {"NotAZip", [](const auto&) { return std::string("just some text"); },
     ProjectWords(ProjectProblem::kNotAZip)},
    {"CutInHalf",
     [](const auto& good) {
         // Half of a valid zip is reported as damaged, not as not a zip.
         const std::string whole = Zip(good);
         return whole.substr(0, whole.size() / 2);
     },
     ProjectWords(ProjectProblem::kDamaged)},
    {"AnotherZip",
     [](const auto&) {
         // A valid zip holding none of a project's entries.
         return Zip({{"readme.txt", "not a placard"}});
     },
     ProjectWords(ProjectProblem::kNotAProject)},
    {"PathOutOfTheFolder",
     [](auto good) {
         // Every good entry stays; one more entry whose name leads out of the folder is enough to
         // refuse the whole file.
         good.push_back({"../../evil.sh", "rm -rf ~"});
         return Zip(good);
     },
     ProjectWords(ProjectProblem::kUnsafeName)},
    {"NewerVersion",
     [](const auto& good) {
         // Only the version goes past what the program reads; everything else is valid.
         return WithJson(good, [](Json::Object& o) { Member(o, "version") = "99.0"; });
     },
     ProjectWords(ProjectProblem::kNewerVersion)},
    {"WrongType",
     [](const auto& good) {
         // The titles are given as a string where an array belongs.
         return WithJson(good, [](Json::Object& o) { Member(o, "titles") = "five titles"; });
     },
     ProjectWords(ProjectProblem::kWrongType)},
    {"MissingField",
     [](const auto& good) {
         return WithJson(good, [](Json::Object& o) {
             // Removing every member named canvas leaves that field missing.
             std::erase_if(o, [](const Json::Member& m) { return m.first == "canvas"; });
         });
     },
     ProjectWords(ProjectProblem::kMissingField)},
    {"SixTitles",
     [](const auto& good) {
         return WithJson(good, [](Json::Object& o) {
             Json::Array& titles = Member(o, "titles").array();
             // A copy of the first title makes six titles, one more than the five slots.
             titles.push_back(titles.front());
         });
     },
     ProjectWords(ProjectProblem::kOutOfRange)},
    {"NegativeFontSize",
     [](const auto& good) {
         return WithJson(good, [](Json::Object& o) {
             Json::Object& title = Member(o, "titles").array().front().object();
             // A height of -5000 is refused as out of range, while the heights of -18 to -34 above
             // round-trip, so a negative height by itself is accepted.
             Member(Member(title, "font").object(), "height") = -5000;
         });
     },
     ProjectWords(ProjectProblem::kOutOfRange)},
    {"BackgroundThatDoesNotDecode",
     [](auto good) {
         // The background entry is replaced by bytes that fail to decode; this case's reason is
         // fixed text, not a ProjectWords problem.
         good[2].data = "\xff\xd8\xff not a jpeg";
         return Zip(good);
     },
     "工程的背景图片无法使用"},
};

INSTANTIATE_TEST_SUITE_P(Files, BadProjectTest, ::testing::ValuesIn(kBadProjects),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectFilesTest, AProjectOfAnotherCanvasSizeIsRefused) {
    Type(&control("编辑框5"), "x");
    saveProject("good");
    std::vector<ZipEntry> entries = Unzip(read("good.marevisk"));
    entries[1].data = EditedJson(entries[1].data, [](Json::Object& o) {
        Member(Member(o, "canvas").object(), "width") = 1000;
    });
    write("wide.marevisk", Zip(entries));
    const Placard before = placard();
    const QString text = warningOf([&] { open("wide.marevisk"); });
    // The message names the file's size, the new width 1000 and the unchanged height, and the
    // placard stays as before.
    EXPECT_TRUE(text.contains("（1000×416）")) << text.toStdString();
    EXPECT_TRUE(placard() == before);
}

}  // namespace
}  // namespace marevisk::testing
