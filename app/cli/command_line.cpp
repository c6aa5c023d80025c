#include "app/cli/command_line.h"

#include <unistd.h>

#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "app/cli/batch.h"
#include "app/cli/command_words.h"
#include "app/cli/make_placard.h"
#include "app/cli/manifest.h"
#include "app/cli/shard.h"
#include "app/toolkit_setup.h"
#include "codecs/library_versions.h"
#include "core/io/whole_file.h"
#include "core/memory/memory_budget.h"
#include "render/error_words.h"
#include "render/face_files.h"

namespace marevisk {
namespace {

using namespace cli;

void Print(std::FILE* to, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), to);
    std::fflush(to);
}

void SayError(const QString& text) {
    Print(stderr, QStringLiteral("marevisk: ") + text + QLatin1Char('\n'));
}

// Scripts read what the command line says: the toolkit's own notices (about the session it runs
// in, which it does not need) stay out of it; its errors still come through.
void OnToolkitMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "marevisk: %s\n", message.toLocal8Bit().constData());
    if (type == QtFatalMsg) std::abort();
}

// Progress on standard error, for a person watching: a bar that redraws itself, and the count at
// the end. Scripts and logs get the errors alone.
class Progress {
  public:
    explicit Progress(int total) : total_(total), shown_(::isatty(STDERR_FILENO) != 0) {}
    bool shown() const { return shown_; }
    void step(int done) {
        if (!shown_) return;
        const int width = 30, filled = total_ ? done * width / total_ : width;
        std::fprintf(stderr, "\r[%s%s] %d/%d", std::string(std::size_t(filled), '#').c_str(),
                     std::string(std::size_t(width - filled), '.').c_str(), done, total_);
        if (done == total_) std::fputc('\n', stderr);
        std::fflush(stderr);
    }

  private:
    int total_;
    bool shown_;
};

// An unknown face on the command line: nothing is made, as for any other wrong value.
bool FacesAreInstalled(const RenderRequest& request) {
    const std::optional<MissingFace> missing = FindMissingFace(request);
    if (!missing) return true;
    SayError(MissingFaceWords(QStringLiteral("--font"), missing->face, missing->closest));
    return false;
}

// The program's version, the toolkit's and the file libraries', and the font file each of the
// form's faces is drawn from: what two machines must share to make the same files.
QString VerboseVersion() {
    QString text = QStringLiteral("marevisk %1\n").arg(QStringLiteral(MAREVISK_VERSION));
    text +=
        QStringLiteral("Qt %1 (built with %2)\n").arg(qVersion(), QStringLiteral(QT_VERSION_STR));
    for (const auto& [name, version] : FileLibraryVersions())
        text += QStringLiteral("%1 %2\n").arg(
            QString::fromStdString(name),
            version.empty() ? QCoreApplication::translate("CommandLine", "（未安装）")
                            : QString::fromStdString(version));
    const int fc = FontConfigVersion();
    text += QStringLiteral("HarfBuzz %1\nfontconfig %2.%3.%4\n")
                .arg(QString::fromUtf8(ShapingLibraryVersion()))
                .arg(fc / 10000)
                .arg(fc / 100 % 100)
                .arg(fc % 100);
    for (const FaceFile& f : FormFaceFiles())
        text += QStringLiteral("%1: %2 (%3)\n").arg(f.face, f.family, f.file);
    return text;
}

int RunBatchCommand(const RenderCommand& command) {
    Failure why;
    const std::string text = ReadWholeFile(command.batch, &why);
    CsvTable table;
    int bad_line = 0;
    if (text.empty() && why.failed()) {
        SayError(QCoreApplication::translate("CommandLine", "无法读取表格“%1”")
                     .arg(QString::fromStdString(command.batch)));
        return 2;
    }
    if (!ParseCsv(text, table, bad_line)) {
        SayError(
            QCoreApplication::translate("CommandLine", "表格第 %1 行的引号没有结束").arg(bad_line));
        return 2;
    }
    std::string bad_column;
    if (!CheckColumns(table.header, bad_column)) {
        SayError(QCoreApplication::translate("CommandLine", "表格中有未知的列“%1”")
                     .arg(QString::fromStdString(bad_column)));
        return 2;
    }
    std::error_code made;
    std::filesystem::create_directories(command.out_dir, made);
    if (made) {
        SayError(QCoreApplication::translate("CommandLine", "无法创建文件夹“%1”：%2")
                     .arg(QString::fromStdString(command.out_dir),
                          QString::fromStdString(made.message())));
        return 1;
    }
    const std::vector<BatchItem> planned = PlanBatch(table, command.request, command.out_dir);
    const ShardChoice shard = ChooseShard(command.shard, command.shard_count,
                                          [](const char* name) { return std::getenv(name); });
    if (!shard.bad_source.empty()) {
        SayError(QCoreApplication::translate("CommandLine", "环境变量 %1 的值无效：“%2”")
                     .arg(QString::fromStdString(shard.bad_source),
                          QString::fromStdString(shard.bad_value)));
        return 2;
    }
    // This run's rows: the shard's, less those whose output is there already (without
    // --overwrite), after the temporary files a killed run left beside them are gone.
    std::vector<ManifestLine> lines;   // one for each of the shard's rows, in order
    std::vector<BatchItem> items;      // the rows to make
    std::vector<std::size_t> line_of;  // items[i]'s line
    std::set<std::string> folders;
    for (std::size_t i = 0; i < planned.size(); ++i)
        if ((!shard.shard || shard.shard->has(int(i) + 1)) && !planned[i].request.out.empty())
            folders.insert(std::filesystem::path(planned[i].request.out).parent_path().string());
    for (const std::string& folder : folders) (void)RemoveLeftTemporaryFiles(folder);
    int skipped = 0;
    for (std::size_t i = 0; i < planned.size(); ++i) {
        const int row = int(i) + 1;
        if (shard.shard && !shard.shard->has(row)) continue;
        const BatchItem& item = planned[i];
        ManifestLine line{row, item.request.out, "failed", {}, 0, {}};
        std::error_code ignored;
        if (!command.overwrite && item.problem == ArgumentProblem::kNone &&
            std::filesystem::exists(item.request.out, ignored)) {
            line.status = "skipped";
            if (!command.manifest.empty()) (void)DescribeOutput(item.request.out, line);
            lines.push_back(std::move(line));
            ++skipped;
            continue;
        }
        line_of.push_back(lines.size());
        lines.push_back(std::move(line));
        items.push_back(item);
    }
    Progress progress(int(items.size()));
    const int threads = command.jobs > 0 ? command.jobs : std::max(1, QThread::idealThreadCount());
    PlacardMaker maker(command.accept_damaged);
    PlacardCaches caches;
    const bool overwrite = command.overwrite;
    // The batch's hand to its workers, which a row's preparing is given (below): a picture the
    // rows share starts decoding on a worker as soon as it is read.
    const Ahead* to_workers = nullptr;
    maker.decodeAhead(caches, [&to_workers](std::function<void()> work) {
        if (to_workers) (*to_workers)(std::move(work));
    });
    // Reading every file back to hash it costs about a fifth of a batch of JPEG placards.
    const bool describe = !command.manifest.empty();
    std::vector<RowOutcome> outcomes = RunBatch(
        items, threads,
        [&](const BatchItem& item, RowOutcome& outcome, const Ahead& ahead) -> RowWork {
            to_workers = &ahead;
            // The command line's faces are known by now: an unknown one is the row's column.
            if (const std::optional<MissingFace> missing = FindMissingFace(item.request)) {
                const QString column = QStringLiteral("font%1").arg(missing->title);
                outcome = {false,
                           MissingFaceWords(column, missing->face, missing->closest).toStdString()};
                outcome.column = column.toStdString();
                return RowWork();
            }
            QString reason;
            std::string column;
            auto placard = maker.make(item.request, reason, &column);
            if (!placard) {
                outcome = {false, reason.toStdString()};
                outcome.column = column;
                return RowWork();
            }
            return [placard, request = item.request, overwrite, describe, &caches](bool last) {
                // --jobs N keeps N cores busy, and no more (the recipes that run one process a
                // core rely on it): each placard renders and encodes on its worker's thread
                // alone, its bands staying in that core's cache. Only the last row, beside workers
                // that have finished, encodes on a second thread while the next band renders.
                // (Giving each worker's last row a second thread was measured slower: a row that
                // still has a worker beside it only takes that worker's core.)
                QString why;
                const bool ok = RenderAndWrite(*placard, request, overwrite, why, &caches, last);
                RowOutcome outcome{ok, why.toStdString()};
                ManifestLine file;
                if (ok && describe && DescribeOutput(request.out, file))
                    outcome.bytes = file.bytes, outcome.sha256 = file.sha256;
                return outcome;
            };
        },
        [&](int done, int) { progress.step(done); });
    int failed = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        ManifestLine& line = lines[line_of[i]];
        if (outcomes[i].ok) {
            line.status = "made";
            line.bytes = outcomes[i].bytes, line.sha256 = outcomes[i].sha256;
            continue;
        }
        ++failed;
        QString reason =
            items[i].problem != ArgumentProblem::kNone
                ? ArgumentErrorWords({items[i].problem, items[i].column, items[i].value})
                : QString::fromStdString(outcomes[i].detail);
        if (outcomes[i].broke == RowOutcome::Broke::kOutOfMemory)
            reason = QCoreApplication::translate("CommandLine", "内存不足（允许 %1）")
                         .arg(MemoryAmountWords(MemoryBudget()));
        else if (outcomes[i].broke == RowOutcome::Broke::kException)
            reason = QCoreApplication::translate("CommandLine", "内部错误：%1").arg(reason);
        // A repeated output file is the "out" column's; the item names the file itself.
        const std::string column = items[i].problem == ArgumentProblem::kDuplicateOutput ? "out"
                                   : items[i].problem != ArgumentProblem::kNone
                                       ? items[i].column
                                       : outcomes[i].column;
        // The manifest has the reason alone: its line names the row, and the column is in the
        // words where it is to blame.
        line.reason = reason.toStdString();
        if (column.empty())
            SayError(QCoreApplication::translate("CommandLine", "第 %1 行：%2")
                         .arg(items[i].line)
                         .arg(reason));
        else
            SayError(QCoreApplication::translate("CommandLine", "第 %1 行，%2 列：%3")
                         .arg(items[i].line)
                         .arg(QString::fromStdString(column), reason));
    }
    if (progress.shown())
        Print(stderr, QCoreApplication::translate("CommandLine",
                                                  "完成：%1 张已制作，%2 张已有而跳过，%3 张失败\n")
                          .arg(int(items.size()) - failed)
                          .arg(skipped)
                          .arg(failed));
    if (!command.manifest.empty()) {
        Failure wrote;
        if (!WriteWholeFile(command.manifest, ManifestText(lines), &wrote)) {
            SayError(QCoreApplication::translate("CommandLine", "无法写入“%1”：%2")
                         .arg(QString::fromStdString(command.manifest), ErrorWords(wrote)));
            return 1;
        }
    }
    return failed > 0 ? 1 : 0;
}

int RunRender(const std::vector<std::string>& args) {
    ArgumentError error;
    const std::optional<RenderCommand> command = ParseRenderArguments(args, error);
    if (!command) {
        SayError(ArgumentErrorWords(error));
        return 2;
    }
    if (command->help) return Print(stdout, RenderHelp()), 0;
    if (!FacesAreInstalled(command->request)) return 2;
    RemoveTemporaryFilesOnInterrupt();
    std::signal(SIGPIPE, SIG_IGN);
    SetMemoryBudget(command->memory_limit);
    QString why;
    try {
        if (!command->batch.empty()) return RunBatchCommand(*command);
        PlacardMaker maker(command->accept_damaged);
        const auto placard = maker.make(command->request, why);
        if (placard && RenderAndWrite(*placard, command->request, true, why)) return 0;
    } catch (const std::bad_alloc&) {
        // A block the budget allowed that the system still refused: the partial file is gone
        // with the unwinding, and the program says so rather than ending abruptly.
        why = QCoreApplication::translate("CommandLine", "无法制作“%1”：内存不足（允许 %2）")
                  .arg(QString::fromStdString(command->batch.empty() ? command->request.out
                                                                     : command->batch),
                       MemoryAmountWords(MemoryBudget()));
    }
    SayError(why);
    return 1;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args) {
    // Rendering needs fonts and a painter, never a screen or a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(OnToolkitMessage);
    // The toolkit gets no words of the command line to take out: every one is the program's.
    static char name[] = "marevisk";
    static char* argv[] = {name, nullptr};
    static int argc = 1;
    QGuiApplication app(argc, argv);
    PrepareToolkit();
    if (args.empty()) {
        Print(stderr, GeneralHelp());
        return 2;
    }
    const std::string& first = args.front();
    if (first == "--help" || first == "-h") return Print(stdout, GeneralHelp()), 0;
    if (first == "--version" && args.size() == 2 && (args[1] == "--verbose" || args[1] == "-v"))
        return Print(stdout, VerboseVersion()), 0;
    if (first == "--version" && args.size() == 1)
        return Print(stdout, QStringLiteral("marevisk %1\n").arg(QStringLiteral(MAREVISK_VERSION))),
               0;
    if (first == "render") return RunRender({args.begin() + 1, args.end()});
    SayError(first.rfind("-", 0) == 0
                 ? ArgumentErrorWords({ArgumentProblem::kUnknownOption, first, {}})
                 : ArgumentErrorWords({ArgumentProblem::kUnexpected, first, {}}));
    Print(stderr, GeneralHelp());
    return 2;
}

}  // namespace marevisk
