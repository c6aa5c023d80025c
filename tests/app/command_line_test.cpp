// The command line, run as a person or a script runs it: the real program in a process of its
// own, compared with the window driven to the same state.
#include <QCryptographicHash>
#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <map>

#include "render/error_words.h"
#include "tests/fixtures/picture_maker.h"
#include "tests/ui/files/file_test_support.h"
#include "ui/controls/colour_picker.h"
#include "ui/controls/transparent_label.h"

namespace marevisk::testing {
namespace {

struct Outcome {
    int status = -1;
    QByteArray out, err;
};

Outcome Marevisk(const QStringList& args, const QString& folder) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(MAREVISK_BINARY), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

class CommandLineTest : public FilesTest {
  protected:
    Outcome run(const QStringList& args) { return Marevisk(args, dir_.path()); }
};

// A placard made on the command line is, pixel for pixel, the window's full-quality export of
// the same state: the same titles, colours and places over the same picture.
TEST_F(CommandLineTest, ARenderEqualsTheWindowsExportOfTheSameState) {
    write("photo.png", fixtures::MakeJpeg([] {
              Image photo(900, 700);
              for (int y = 0; y < 700; ++y)
                  for (int x = 0; x < 900; ++x)
                      photo.row(y)[x] = MakeArgb(60 + x / 6, 140, 220 - y / 4);
              return photo;
          }()));
    // The window: a picture, title 1 typed and coloured red from the picker's menu, title 2
    // moved, title 3 as the form has it.
    AnswerFileDialog(path("photo.png"));
    QTest::mouseClick(&control("按钮1"), Qt::LeftButton);
    Type(&control("编辑框5"), QStringLiteral("加油 Go!"));
    WhenOpens<QMenu>([](QMenu* menu) {
        QAction* red = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("红色")) red = a;
        EXPECT_NE(red, nullptr) << "red in the palette";
        if (red) red->trigger();
        menu->close();
    });
    QTest::mouseClick(&control("颜色选择器1"), Qt::LeftButton);
    place(2, 60, 150);
    AnswerSaveDialog(path("window.png"), 1);
    QTest::mouseClick(&control("按钮3"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path("window.png")); }, 30000));

    const Outcome r = run({"render", "--background", "photo.png", "--title", "1=加油 Go!",
                           "--colour", "1=red", "--title", "2=自定义标题2", "--at", "2=60,150",
                           "--title", "3=自定义标题3", "-o", "command.png"});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    const QImage window(path("window.png")), command(path("command.png"));
    ASSERT_FALSE(window.isNull());
    ASSERT_EQ(command.size(), window.size());
    EXPECT_EQ(command.size(), QSize(900, 700));
    EXPECT_TRUE(command.convertToFormat(QImage::Format_RGB32) ==
                window.convertToFormat(QImage::Format_RGB32));
    // The same placard through the same renderer and writer: the very same file.
    EXPECT_TRUE(read("command.png") == read("window.png"));
}

TEST_F(CommandLineTest, SizesKindsAndStandardOutput) {
    Outcome r = run({"render", "--title", "1=Hi", "--size", "placard", "-o", "small.bmp"});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    EXPECT_EQ(read("small.bmp").size(), 259906u) << "the save button's placard";
    r = run({"render", "--title", "1=Hi", "--size", "300x500", "--quality", "70", "-o", "x.jpeg"});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    EXPECT_EQ(QImage(path("x.jpeg")).size(), QSize(300, 500));
    r = run({"render", "--title", "1=Hi", "-o", "-"});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    ASSERT_TRUE(r.out.startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(r.out).size(), QSize(1132, 1640)) << "the base photograph's twin";
    EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
}

struct BadLine {
    QStringList args;
    const char* names;  // what the one line must name
};

TEST_F(CommandLineTest, AWrongCommandLineSaysWhatInOneLineAndExitsWithTwo) {
    const BadLine cases[] = {
        {{"render", "--frob", "-o", "a.png"}, "--frob"},
        {{"render", "--colour", "1=mauve", "-o", "a.png"}, "--colour"},
        {{"render", "--title", "9=x", "-o", "a.png"}, "--title"},
        {{"render", "--size", "huge", "-o", "a.png"}, "--size"},
        {{"render", "-o", "a.gif"}, "-o"},
        {{"render", "--title", "1=x"}, "-o"},
        {{"paint"}, "paint"},
        // The toolkit's own options are the window's, unknown to render.
        {{"render", "--style", "fusion", "-o", "a.png"}, "--style"},
        {{"render", "--reverse", "-o", "a.png"}, "--reverse"},
        // Numbers out of range, however they are written.
        {{"render", "--at", "1=-2147483648,0", "-o", "a.png"}, "--at"},
        {{"render", "--at", "1=1000001,0", "-o", "a.png"}, "--at"},
        {{"render", "--at", "1=0,99999999999", "-o", "a.png"}, "--at"},
        {{"render", "--sheet", "0,0,2000000,0,10,10,0,10", "-o", "a.png"}, "--sheet"},
        {{"render", "--jobs", "65", "--batch", "t.csv", "--out-dir", "o"}, "--jobs"},
        {{"render", "--jobs", "0", "--batch", "t.csv", "--out-dir", "o"}, "--jobs"},
        {{"render", "--quality", "101", "-o", "a.jpg"}, "--quality"},
        {{"render", "--size", "16385x10", "-o", "a.png"}, "--size"},
        {{"render", "--memory-limit", "lots", "-o", "a.png"}, "--memory-limit"},
        {{"render", "--memory-limit", "1M", "-o", "a.png"}, "--memory-limit"},
        {{"render", "--memory-limit=0", "-o", "a.png"}, "--memory-limit"},
    };
    for (const BadLine& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.names;
        const QByteArray first = r.err.left(r.err.indexOf('\n'));
        EXPECT_TRUE(first.startsWith("marevisk: ")) << r.err.constData();
        EXPECT_TRUE(first.contains(c.names)) << r.err.constData();
    }
    EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
}

// A refusal says in one line of its own what would have been right, and writes no file; standard
// error, no terminal here, carries the errors alone, without progress. A batch names its bad rows
// and makes the others.
TEST_F(CommandLineTest, RefusalsSayWhatWouldDoAndWriteNothing) {
    // A picture with no sheet in it: one colour all over.
    write("plain.png", fixtures::MakePng(Image(320, 240, MakeArgb(40, 90, 160))));
    write("rows.csv",
          "out,title1,font1,on-sheet1,background,colour1,effect1\n"
          "good.png,Hi,,,,,\n"
          "face.png,Hi,\"Noto Sans CJK,20\",,,,\n"
          "sheet.png,Hi,,1,plain.png,,\n"
          "colour.png,Hi,,,,notacolour,\n"
          "effect.png,Hi,,,,,glow\n");
    write("fine.csv", "out,title1\na.png,A\nb.png,B\n");
    struct Case {
        QStringList args;
        int status;
        QStringList words;  // all on standard error
        QStringList made;   // every file the run writes
        int lines;          // on standard error, each an error
    };
    const Case cases[] = {
        {{"render", "--font", "1=Noto Sans CJK,20", "-o", "refused.png"},
         2,
         {"--font", "“Noto Sans CJK”", "Noto Sans CJK SC"},
         {},
         1},
        {{"render", "--effect", "1=glow", "-o", "refused.png"},
         2,
         {"--effect", "outline", "shadow", "emboss", "none"},
         {},
         1},
        {{"render", "--size", "huge", "-o", "refused.png"},
         2,
         {"--size", "placard", "full", "1200x1600"},
         {},
         1},
        {{"render", "--colour", "1=notacolour", "-o", "refused.png"},
         2,
         {"--colour", "#RRGGBB", "red/红色", "grey/灰色"},
         {},
         1},
        {{"render", "--background", "plain.png", "--title", "1=Hi", "--on-sheet", "1", "-o",
          "refused.png"},
         1,
         {"找不到纸", "--sheet X1,Y1,"},
         {},
         1},
        // Faces as the toolkit finds them: in any case, and the form's faces of other systems
        // through the installed faces standing in for them.
        {{"render", "--font", "1=noto sans cjk sc,20", "--font", "2=Comic Sans MS,18,bold",
          "--title", "1=Hi", "--title", "2=Yo", "--size", "placard", "-o", "faces.png"},
         0,
         {},
         {"faces.png"},
         0},
        // The sheet the refusal asks for makes the placard.
        {{"render", "--background", "plain.png", "--sheet", "60,80,260,80,260,200,60,200",
          "--title", "1=Hi", "--on-sheet", "1", "--size", "placard", "-o", "sheet.png"},
         0,
         {},
         {"sheet.png"},
         0},
        {{"render", "--batch", "rows.csv", "--size", "placard", "--out-dir", "signs"},
         1,
         {"第 3 行", "font1", "Noto Sans CJK SC", "第 4 行", "--sheet X1,Y1,", "第 5 行", "#RRGGBB",
          "第 6 行", "emboss"},
         {"signs/good.png"},
         4},
        // The command line's face is every row's: refused before any row is made.
        {{"render", "--batch", "fine.csv", "--font", "1=Noto Sans CJK,20", "--out-dir", "none"},
         2,
         {"--font", "Noto Sans CJK SC"},
         {},
         1},
        {{"render", "--batch", "fine.csv", "--size", "placard", "--out-dir", "fine"},
         0,
         {},
         {"fine/a.png", "fine/b.png"},
         0},
    };
    const auto everything = [&] {
        QStringList names;
        QDirIterator it(dir_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) names << QDir(dir_.path()).relativeFilePath(it.next());
        names.sort();
        return names;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QStringList before = everything();
        const Outcome r = run(c.args);
        const QString err = QString::fromUtf8(r.err);
        EXPECT_EQ(r.status, c.status) << err.toStdString();
        for (const QString& word : c.words)
            EXPECT_TRUE(err.contains(word)) << word.toStdString() << "\n" << err.toStdString();
        const QStringList lines = err.split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), c.lines) << err.toStdString();
        for (const QString& line : lines)
            EXPECT_TRUE(line.startsWith("marevisk: ")) << line.toStdString();
        QStringList made = everything();
        for (const QString& name : before) made.removeOne(name);
        QStringList expected = c.made;
        expected.sort();
        EXPECT_EQ(made, expected);
        for (const QString& name : c.made)
            EXPECT_FALSE(QImage(path(name)).isNull()) << name.toStdString();
    }
}

TEST_F(CommandLineTest, HelpAndVersionSpeakTheProgramsLanguage) {
    Outcome r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.startsWith("marevisk ")) << r.out.constData();
    r = run({"render", "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains("--on-sheet")) << r.out.constData();
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(QStringLiteral("用法"))) << "C locale: Chinese";
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "en_US.UTF-8");
    env.insert("LANG", "en_US.UTF-8");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MAREVISK_BINARY), {"--help"});
    p.waitForFinished(60000);
    EXPECT_TRUE(p.readAllStandardOutput().startsWith("Usage: marevisk"));
}

// The command line needs no screen: with no display and no platform named in the environment it
// renders, and a picture of 16384 x 16384 pixels is made a band at a time, in far less memory
// than the picture (here within a 400 MiB address space, libraries and stacks included).
TEST_F(CommandLineTest, WithoutADisplayItRendersEvenHugePicturesInLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#endif
    for (const char* out : {"big.png", "big.jpg"}) {
        SCOPED_TRACE(out);
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        auto env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("/bin/sh"),
                {"-c", QStringLiteral("ulimit -v 409600 && exec \"$0\" \"$@\""),
                 QStringLiteral(MAREVISK_BINARY), "render", "--title", "1=Huge", "--size",
                 "16384x16384", "-o", out});
        p.waitForFinished(300000);
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        EXPECT_EQ(QImageReader(path(out)).size(), QSize(16384, 16384));
    }
}

std::string Fixture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A background picture with rows missing fails its placard, naming the file and the damage,
// unless --accept-damaged lets it be used as far as it was read; a picture that lacks only its
// end marker is whole. In a batch the row fails, with its column, and the others are made.
TEST_F(CommandLineTest, APictureWithRowsMissingFailsUnlessDamageIsAccepted) {
    const std::string noise = Fixture(std::string(MAREVISK_FIXTURES_MODERN) + "/png_noise.png");
    write("cut.png", noise.substr(0, noise.size() / 2));
    write("no_end.png", noise.substr(0, noise.size() - 12));
    write("rows.csv", "out,background,title1\none.png,cut.png,A\ntwo.png,no_end.png,B\n");
    const QString damage = DamageWords(ErrorCode::kCutOff);
    struct Case {
        const char* what;
        QStringList args;
        int status;
        QStringList words;  // on standard error
        QStringList made;
    };
    const Case cases[] = {
        {"cut short",
         {"render", "--background", "cut.png", "-o", "out/a.png"},
         1,
         {"cut.png", damage, "--accept-damaged"},
         {}},
        {"cut short, damage accepted",
         {"render", "--background", "cut.png", "--accept-damaged", "-o", "out/a.png"},
         0,
         {},
         {"a.png"}},
        {"no end chunk",
         {"render", "--background", "no_end.png", "-o", "out/b.png"},
         0,
         {},
         {"b.png"}},
        {"a batch",
         {"render", "--batch", "rows.csv", "--out-dir", "out"},
         1,
         {QStringLiteral("第 2 行，background 列"), damage},
         {"two.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(path("out")).removeRecursively();
        ASSERT_TRUE(QDir(dir_.path()).mkpath("out"));
        const Outcome r = run(c.args);
        const QString err = QString::fromUtf8(r.err);
        EXPECT_EQ(r.status, c.status) << err.toStdString();
        for (const QString& word : c.words)
            EXPECT_TRUE(err.contains(word)) << word.toStdString() << "\n" << err.toStdString();
        EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), c.made);
    }
}

// A PNG whose chunk declares 2^31 - 1 bytes is refused as cut off within a 400 MiB address space:
// what the chunk declares is never taken.
TEST_F(CommandLineTest, AChunkDeclaringTwoGigabytesCostsNoMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#endif
    for (const char* kind : {"tEXt", "zTXt", "iTXt", "iCCP", "sPLT", "eXIf"}) {
        SCOPED_TRACE(kind);
        const std::string name = std::string("huge_") + kind + ".png";
        write(QString::fromStdString(name),
              Fixture(std::string(MAREVISK_FIXTURES_UPRIGHT) + "/" + name));
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        p.start(QStringLiteral("/bin/sh"),
                {"-c", QStringLiteral("ulimit -v 409600 && exec \"$0\" \"$@\""),
                 QStringLiteral(MAREVISK_BINARY), "render", "--background",
                 QString::fromStdString(name), "-o", "out.png"});
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(ErrorWords(ErrorCode::kCutOff))) << err.toStdString();
        EXPECT_FALSE(QFile::exists(path("out.png")));
    }
}

// Runs the program with `args` and extra environment variables.
Outcome MareviskWith(const QStringList& args, const QString& folder,
                     const std::map<QString, QString>& variables) {
    QProcess p;
    p.setWorkingDirectory(folder);
    auto env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : variables) env.insert(name, value);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MAREVISK_BINARY), args);
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// A table of `rows` placards over one background picture.
std::string Rows(int rows) {
    std::string csv = "out,title1,colour1\n";
    for (int r = 1; r <= rows; ++r)
        csv += "p" + std::to_string(r) + ".png,Row " + std::to_string(r) + "," +
               (r % 2 ? "red" : "#2040c0") + "\n";
    return csv;
}

// The manifest's lines, as JSON objects.
std::vector<QJsonObject> ManifestLines(const QByteArray& text) {
    std::vector<QJsonObject> out;
    for (const QByteArray& line : text.split('\n'))
        if (!line.isEmpty()) out.push_back(QJsonDocument::fromJson(line).object());
    return out;
}

// Three shards, each told its part a different way (the option, MAREVISK_SHARD, a Slurm array
// task), make between them exactly the files of the whole batch, byte for byte, each row once.
TEST_F(CommandLineTest, TheShardsOfABatchTogetherMakeTheWholeBatch) {
    write("photo.jpg", fixtures::MakeJpeg(Image(640, 480, MakeArgb(90, 140, 200))));
    write("rows.csv", Rows(8));
    const QStringList batch = {"render",    "--batch", "rows.csv", "--background",
                               "photo.jpg", "--size",  "placard"};
    Outcome r = run(batch + QStringList{"--out-dir", "whole"});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    const std::pair<QStringList, std::map<QString, QString>> shards[] = {
        {{"--shard", "1/3"}, {}},
        {{}, {{"MAREVISK_SHARD", "2/3"}}},
        {{},
         {{"SLURM_ARRAY_TASK_ID", "7"},
          {"SLURM_ARRAY_TASK_MIN", "5"},
          {"SLURM_ARRAY_TASK_COUNT", "3"}}},
    };
    std::vector<int> rows;
    for (int k = 0; k < 3; ++k) {
        const QString manifest = QStringLiteral("shard%1.jsonl").arg(k + 1);
        r = MareviskWith(
            batch + shards[k].first + QStringList{"--out-dir", "shards", "--manifest", manifest},
            dir_.path(), shards[k].second);
        ASSERT_EQ(r.status, 0) << r.err.constData();
        for (const QJsonObject& line : ManifestLines(read(manifest).c_str())) {
            EXPECT_EQ(line["status"].toString(), "made");
            EXPECT_EQ((line["row"].toInt() - 1) % 3, k) << "shard " << k + 1;
            rows.push_back(line["row"].toInt());
        }
    }
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    const QStringList whole = QDir(path("whole")).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(whole.size(), 8);
    EXPECT_EQ(QDir(path("shards")).entryList(QDir::Files | QDir::Hidden), whole);
    for (const QString& file : whole)
        EXPECT_TRUE(read("whole/" + file) == read("shards/" + file)) << file.toStdString();
}

// A batch killed outright half-way (SIGKILL: nothing of it can clean up) and started again makes
// the rest, skips what was made, and removes the temporary files killed runs left; the manifest
// says which rows were made and which skipped, with each file's size and SHA-256.
TEST_F(CommandLineTest, AKilledBatchStartedAgainFinishesTheRest) {
    write("photo.jpg", fixtures::MakeJpeg(Image(1600, 1200, MakeArgb(90, 140, 200))));
    write("rows.csv", Rows(40));
    const QStringList batch = {"render", "--batch", "rows.csv",  "--background", "photo.jpg",
                               "--jobs", "1",       "--out-dir", "out"};
    QProcess killed;
    killed.setWorkingDirectory(dir_.path());
    killed.start(QStringLiteral(MAREVISK_BINARY), batch);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path("out/p2.png")); }, 120000));
    ::kill(pid_t(killed.processId()), SIGKILL);
    ASSERT_TRUE(killed.waitForFinished(60000));
    const QStringList before = QDir(path("out")).entryList({"p*.png"}, QDir::Files);
    ASSERT_LT(before.size(), 40) << "killed after it had finished";
    write("out/.mvk-0123456789ab", "a killed run's temporary file");

    const Outcome r = run(batch + QStringList{"--manifest", "resumed.jsonl"});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    EXPECT_EQ(QDir(path("out")).entryList({".mvk-*"}, QDir::Files | QDir::Hidden), QStringList());
    int made = 0, skipped = 0;
    const std::vector<QJsonObject> lines = ManifestLines(read("resumed.jsonl").c_str());
    ASSERT_EQ(lines.size(), 40u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QJsonObject& line = lines[i];
        const QString file = QStringLiteral("p%1.png").arg(i + 1);
        EXPECT_EQ(line["row"].toInt(), int(i) + 1);
        EXPECT_EQ(line["output"].toString(), "out/" + file);
        EXPECT_EQ(line["status"].toString(), before.contains(file) ? "skipped" : "made")
            << file.toStdString();
        (line["status"].toString() == "made" ? made : skipped) += 1;
        const std::string bytes = read("out/" + file);
        EXPECT_EQ(line["bytes"].toInteger(), qint64(bytes.size()));
        EXPECT_EQ(
            line["sha256"].toString(),
            QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
                .toHex());
        EXPECT_EQ(QImage(path("out/" + file)).size(), QSize(1600, 1200)) << file.toStdString();
    }
    EXPECT_EQ(skipped, before.size());
    EXPECT_EQ(made, 40 - before.size());
}

// A failed row's line says why; rows planned wrong are failed too, and the run still writes its
// manifest.
TEST_F(CommandLineTest, TheManifestSaysWhyARowFailed) {
    write("rows.csv", "out,title1,colour1\na.png,A,red\nb.png,B,mauve\n");
    const Outcome r = run({"render", "--batch", "rows.csv", "--size", "placard", "--out-dir", "out",
                           "--manifest", "m.jsonl"});
    EXPECT_EQ(r.status, 1);
    const std::vector<QJsonObject> lines = ManifestLines(read("m.jsonl").c_str());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["status"].toString(), "made");
    EXPECT_EQ(lines[0]["reason"].toString(), "");
    EXPECT_GT(lines[0]["bytes"].toInteger(), 0);
    EXPECT_EQ(lines[1]["status"].toString(), "failed");
    EXPECT_EQ(lines[1]["output"].toString(), "out/b.png");
    EXPECT_TRUE(lines[1]["reason"].toString().contains("mauve"))
        << lines[1]["reason"].toString().toStdString();
    EXPECT_EQ(lines[1]["bytes"].toInteger(), 0);
    EXPECT_EQ(lines[1]["sha256"].toString(), "");
}

// What two machines must share to make the same files: every library's version and each form
// face's font file.
TEST_F(CommandLineTest, VersionVerboseNamesTheLibrariesAndTheFontFiles) {
    const Outcome r = run({"--version", "--verbose"});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    const QString out = QString::fromUtf8(r.out);
    for (const char* name : {"marevisk ", "Qt ", "libjpeg-turbo ", "libpng ", "giflib ", "libwebp ",
                             "libheif ", "zlib ", "libzip ", "HarfBuzz ", "fontconfig "})
        EXPECT_TRUE(out.contains(QString::fromUtf8("\n") + name) || out.startsWith(name))
            << name << "\n"
            << out.toStdString();
    for (const char* face : {"宋体: ", "微软雅黑: ", "Comic Sans MS: "}) {
        const qsizetype at = out.indexOf(QString::fromUtf8(face));
        ASSERT_GE(at, 0) << face;
        const QString line = out.mid(at, out.indexOf('\n', at) - at);
        const QString file = line.mid(line.lastIndexOf('(') + 1).chopped(1);
        EXPECT_TRUE(QFile::exists(file)) << line.toStdString();
    }
}

// The program opens libheif at its first HEIF or AVIF picture. On a machine without it, such a
// picture is refused as a kind the program cannot read, and every other picture still works.
TEST_F(CommandLineTest, WithoutLibheifAHeicPictureIsRefusedAndOthersStillWork) {
    std::ifstream in(std::string(MAREVISK_FIXTURES_MODERN) + "/heic_rotated.heic",
                     std::ios::binary);
    write("photo.heic", std::string(std::istreambuf_iterator<char>(in), {}));
    write("photo.jpg", fixtures::MakeJpeg(Image(64, 48, MakeArgb(30, 90, 200))));
    auto without_libheif = [&](const QStringList& args) {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_PRELOAD", WITHOUT_LIBHEIF);
        env.insert("LC_ALL", "en_US.UTF-8");
        // A sanitizer build's runtime would otherwise insist on coming first.
        env.insert("ASAN_OPTIONS",
                   env.value("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(MAREVISK_BINARY), args);
        p.waitForFinished(120000);
        return Outcome{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                       p.readAllStandardOutput(), p.readAllStandardError()};
    };
    const QStringList heic = {"render", "--background", "photo.heic", "-o", "from_heic.png"};
    Outcome r = without_libheif(heic);
    EXPECT_EQ(r.status, 1) << r.err.constData();
    EXPECT_TRUE(r.err.contains("photo.heic")) << r.err.constData();
    EXPECT_TRUE(r.err.contains("not supported")) << r.err.constData();
    EXPECT_FALSE(QFile::exists(path("from_heic.png")));

    r = without_libheif({"render", "--background", "photo.jpg", "-o", "from_jpeg.png"});
    EXPECT_EQ(r.status, 0) << r.err.constData();
    EXPECT_FALSE(QImage(path("from_jpeg.png")).isNull());

    // With libheif there, the same picture makes its placard.
    r = run(heic);
    EXPECT_EQ(r.status, 0) << r.err.constData();
    EXPECT_FALSE(QImage(path("from_heic.png")).isNull());
}

TEST_F(CommandLineTest, ABatchMakesTheGoodRowsAndNamesTheBadOnes) {
    write("titles.csv",
          "out,title1,colour1,background\n"
          "alice.png,Alice,red,\n"
          "bob.jpg,Bob,mauve,\n"
          "carol.bmp,Carol,#00ff00,\n"
          ",Dan,,\n"
          "erin.png,Erin,,missing.jpg\n"
          "frank.png,\"Frank, Jr.\",blue,\n");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("signs"));
    write("signs/alice.png", "old");
    Outcome r = run({"render", "--batch", "titles.csv", "--size", "placard", "--out-dir", "signs"});
    EXPECT_EQ(r.status, 1);
    const QString err = QString::fromUtf8(r.err);
    // Alice's file is there already: her row is skipped, not failed.
    EXPECT_FALSE(err.contains(QString::fromUtf8("第 2 行"))) << err.toStdString();
    for (const char* line : {"第 3 行", "第 5 行", "第 6 行"})
        EXPECT_TRUE(err.contains(QString::fromUtf8(line))) << line << "\n" << err.toStdString();
    // Each failed row names its column, where one is to blame, and the reason.
    for (const char* why :
         {"第 3 行，colour1 列", "第 5 行，out 列", "第 6 行，background 列：", "missing.jpg"})
        EXPECT_TRUE(err.contains(QString::fromUtf8(why))) << why << "\n" << err.toStdString();
    EXPECT_TRUE(read("signs/alice.png") == "old") << "kept without --overwrite";
    EXPECT_EQ(QImage(path("signs/carol.bmp")).size(), QSize(222, 389));
    EXPECT_EQ(QImage(path("signs/frank.png")).size(), QSize(222, 389));
    EXPECT_FALSE(QFile::exists(path("signs/bob.jpg")));
    EXPECT_FALSE(QFile::exists(path("signs/erin.png")));

    r = run({"render", "--batch", "titles.csv", "--size", "placard", "--out-dir", "signs",
             "--overwrite"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(QImage(path("signs/alice.png")).size(), QSize(222, 389));
    EXPECT_EQ(QDir(path("signs")).entryList(QDir::Files | QDir::Hidden).size(), 3)
        << "no temporary files left";
}

// A batch reuses what its placards share (the picture decoded once, drawn from as it is decoded,
// the compressed rows of the background); each file is still exactly the one its row makes on
// its own, a picture with rows missing included.
TEST_F(CommandLineTest, EachPlacardOfABatchIsTheFileItsRowMakesAlone) {
    const std::string photo = fixtures::MakeJpeg([] {
        Image photo(800, 600);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                photo.row(y)[x] = MakeArgb(40 + x / 5, 90 + (x ^ y) % 60, 200 - y / 4);
        return photo;
    }());
    write("photo.jpg", photo);
    write("cut.jpg", photo.substr(0, photo.size() * 3 / 5));
    // Rows over three pictures in turn, with titles in different places and colours.
    struct Row {
        QString out, title, background, at, colour;
    };
    const std::vector<Row> rows = {
        {"a.png", "Alice", "", "", ""},          {"b.png", "Bob", "photo.jpg", "20,300", ""},
        {"c.png", "Carol", "", "120,40", ""},    {"d.png", "Dan", "photo.jpg", "", ""},
        {"e.png", "Erin", "", "120,40", ""},     {"f.png", "Frank", "", "", "#00ff00"},
        {"g.png", "Grace", "photo.jpg", "", ""}, {"h.png", "Heidi", "", "5,5", ""},
        {"i.jpg", "Ivan", "photo.jpg", "", ""},  {"j.jpg", "Judy", "photo.jpg", "5,5", ""},
        {"k.png", "Kim", "cut.jpg", "", ""},     {"l.jpg", "Liam", "cut.jpg", "5,5", ""},
    };
    QString csv = "out,title1,background,at1,colour1\n";
    for (const Row& r : rows)
        csv += QStringLiteral("%1,%2,%3,\"%4\",%5\n")
                   .arg(r.out, r.title, r.background, r.at, r.colour);
    write("rows.csv", csv.toStdString());
    const Outcome batch = run(
        {"render", "--batch", "rows.csv", "--out-dir", "batch", "--jobs", "2", "--accept-damaged"});
    ASSERT_EQ(batch.status, 0) << batch.err.constData();
    ASSERT_TRUE(QDir(dir_.path()).mkdir("alone"));
    for (const Row& r : rows) {
        QStringList args = {"render", "--title",        "1=" + r.title,
                            "-o",     "alone/" + r.out, "--accept-damaged"};
        if (!r.background.isEmpty()) args << "--background" << r.background;
        if (!r.at.isEmpty())
            args << "--at"
                 << "1=" + r.at;
        if (!r.colour.isEmpty())
            args << "--colour"
                 << "1=" + r.colour;
        const Outcome alone = run(args);
        ASSERT_EQ(alone.status, 0) << alone.err.constData();
        EXPECT_FALSE(QImage(path("batch/" + r.out)).isNull());
        EXPECT_TRUE(read("batch/" + r.out) == read("alone/" + r.out)) << r.out.toStdString();
    }
}

// Stopped halfway, a batch leaves whole files and no half-written ones.
TEST_F(CommandLineTest, AnInterruptedBatchLeavesNoPartialFile) {
    QString csv = "out,title1\n";
    for (int i = 0; i < 400; ++i) csv += QStringLiteral("sign%1.png,Sign %1\n").arg(i);
    write("many.csv", csv.toStdString());
    QProcess p;
    p.setWorkingDirectory(dir_.path());
    p.start(QStringLiteral(MAREVISK_BINARY), {"render", "--batch", "many.csv", "--out-dir", "out"});
    ASSERT_TRUE(p.waitForStarted());
    for (int waited = 0; waited < 600 && QDir(path("out")).entryList(QDir::Files).size() < 3;
         ++waited)
        QTest::qWait(50);
    ::kill(pid_t(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(60000));
    const QStringList left = QDir(path("out")).entryList(QDir::Files | QDir::Hidden);
    ASSERT_FALSE(left.isEmpty());
    EXPECT_LT(left.size(), 400);
    for (const QString& name : left) {
        EXPECT_TRUE(name.startsWith("sign")) << name.toStdString();
        EXPECT_EQ(QImage(path("out/" + name)).size(), QSize(1132, 1640)) << name.toStdString();
    }
}

// The toolkit's options open the window, as they would for any program of the toolkit, and are
// passed to it (never taken for the command line).
TEST_F(CommandLineTest, TheToolkitsOwnOptionsOpenTheWindow) {
    for (const QStringList& args : {QStringList{"--reverse"}, QStringList{"-style", "fusion"},
                                    QStringList{"--style=fusion"}}) {
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("MAREVISK_QUIT_AFTER_FIRST_PAINT", "1");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir_.path());
        p.start(QStringLiteral(MAREVISK_BINARY), args);
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << args.join(' ').toStdString();
        EXPECT_EQ(p.exitCode(), 0) << args.join(' ').toStdString();
        // The window's first paint, reported by the measuring hook.
        EXPECT_FALSE(p.readAllStandardOutput().trimmed().isEmpty()) << args.join(' ').toStdString();
    }
}

// Two rows of a batch naming one output file: the first is made, the later one is refused naming
// both, with or without --overwrite, and nothing is made twice over.
TEST_F(CommandLineTest, ABatchRowWithAnEarlierRowsOutputIsRefused) {
    write("same.csv", "out,title1\na.png,A\nb.png,B\n./a.png,C\n");
    for (const QStringList& extra : {QStringList{}, QStringList{"--overwrite"}}) {
        QDir(path("out")).removeRecursively();
        const Outcome r =
            run(QStringList{"render", "--batch", "same.csv", "--out-dir", "out"} + extra);
        EXPECT_EQ(r.status, 1) << r.err.constData();
        const QString said = QString::fromUtf8(r.err);
        EXPECT_TRUE(said.contains("第 4 行") && said.contains("第 2 行") && said.contains("a.png"))
            << r.err.constData();
        EXPECT_EQ(said.count('\n'), 1) << r.err.constData();
        EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden),
                  QStringList({"a.png", "b.png"}));
    }
}

// On a file system without hard links or renaming that refuses to replace, a batch still keeps
// existing files without --overwrite (their rows skipped) and makes the rest, placing each new
// file without replacing, and leaves no temporary file behind.
TEST_F(CommandLineTest, KeepingExistingFilesWorksWithoutHardLinks) {
    write("rows.csv", "out,title1\nkept.png,A\nnew.png,B\n");
    ASSERT_TRUE(QDir(dir_.path()).mkpath("out"));
    write("out/kept.png", "mine");
    QProcess p;
    p.setWorkingDirectory(dir_.path());
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", WITHOUT_HARD_LINKS);
    env.insert("ASAN_OPTIONS",
               env.value("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MAREVISK_BINARY), {"render", "--batch", "rows.csv", "--out-dir", "out"});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QByteArray err = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << err.constData();  // the kept file's row is skipped
    EXPECT_EQ(read("out/kept.png"), "mine");
    EXPECT_FALSE(QImage(path("out/new.png")).isNull());
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden),
              QStringList({"kept.png", "new.png"}));
}

// Each stage of writing an output can fail: the run says why, exits with 1 and leaves nothing
// behind, neither the output nor its temporary file. A batch fails the rows it could not write.
TEST_F(CommandLineTest, AFailureAtAnyStageOfWritingLeavesNoFile) {
    write("rows.csv", "out,title1\na.png,A\nb.jpg,B\n");
    for (const char* stage : {"create", "write", "fsync", "rename"}) {
        for (const QStringList& args :
             {QStringList{"render", "--title", "1=Hi", "-o", "out/one.png"},
              QStringList{"render", "--batch", "rows.csv", "--out-dir", "out", "--overwrite"}}) {
            QDir(path("out")).removeRecursively();
            ASSERT_TRUE(QDir(dir_.path()).mkpath("out"));
            QProcess p;
            p.setWorkingDirectory(dir_.path());
            auto env = QProcessEnvironment::systemEnvironment();
            env.insert("LD_PRELOAD", FAILING_IO);
            env.insert("MAREVISK_FAIL", stage);
            env.insert("ASAN_OPTIONS",
                       env.value("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0"));
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(MAREVISK_BINARY), args);
            ASSERT_TRUE(p.waitForFinished(120000));
            const QByteArray err = p.readAllStandardError();
            const std::string what = std::string(stage) + ": " + args.join(' ').toStdString();
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << what;
            EXPECT_EQ(p.exitCode(), 1) << what << "\n" << err.constData();
            EXPECT_FALSE(err.trimmed().isEmpty()) << what;
            EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), QStringList())
                << what;
        }
    }
}

}  // namespace
}  // namespace marevisk::testing

namespace marevisk::testing {
namespace {

// A picture that needs more memory than the machine allows is refused with what it needed and
// what was allowed, never by ending the program; a block the budget allowed but the system still
// refused fails its own placard only. Either way no file and no temporary file is left.
TEST_F(CommandLineTest, MemoryBeyondTheBudgetOrTheSystemFailsWithAReason) {
    constexpr qulonglong kMiB = 1 << 20;
    // Decoded whole before its rows are laid on: 512 MiB at its own size.
    write("huge.png", fixtures::MakePng(Image(16384, 8192, MakeArgb(30, 60, 90))));
    write("big.png", fixtures::MakePng(Image(4000, 3000, MakeArgb(30, 60, 90))));
    write("rows.csv", "out,background,title1\none.png,huge.png,A\ntwo.png,,B\n");
    const QString huge = MemoryAmountWords(16384ull * 8192 * 4),
                  big = MemoryAmountWords(4000ull * 3000 * 4);
    struct Case {
        const char* what;
        QStringList args;
        bool address_limit;  // within a 400 MiB address space
        QStringList words;   // on standard error
        QStringList made;
    };
    const Case cases[] = {
        {"over the given budget",
         {"render", "--background", "big.png", "--memory-limit", "32M", "-o", "out/big.png"},
         false,
         {"out/big.png", big, MemoryAmountWords(32 * kMiB)},
         {}},
        {"over the budget the address limit leaves",
         {"render", "--background", "huge.png", "-o", "out/huge.png"},
         true,
         {"out/huge.png", huge},
         {}},
        {"allowed, but refused by the system",
         {"render", "--background", "huge.png", "--memory-limit", "4G", "-o", "out/huge.png"},
         true,
         {"out/huge.png", QStringLiteral("内存不足")},
         {}},
        {"a batch row refused by the system, the next row made",
         {"render", "--batch", "rows.csv", "--memory-limit", "4G", "--out-dir", "out"},
         true,
         {QStringLiteral("第 2 行"), QStringLiteral("内存不足")},
         {"two.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
#if defined(__SANITIZE_ADDRESS__)
        if (c.address_limit) continue;  // the sanitizer reserves more address space than that
#endif
        QDir(path("out")).removeRecursively();
        ASSERT_TRUE(QDir(dir_.path()).mkpath("out"));
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        QStringList args = c.args;
        if (c.address_limit) {
            args.prepend(QStringLiteral(MAREVISK_BINARY));
            args.prepend(QStringLiteral("ulimit -v 409600 && exec \"$0\" \"$@\""));
            args.prepend("-c");
            p.start(QStringLiteral("/bin/sh"), args);
        } else {
            p.start(QStringLiteral(MAREVISK_BINARY), args);
        }
        ASSERT_TRUE(p.waitForFinished(300000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
        for (const QString& word : c.words)
            EXPECT_TRUE(err.contains(word)) << word.toStdString() << "\n" << err.toStdString();
        EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), c.made);
    }
}

}  // namespace
}  // namespace marevisk::testing
