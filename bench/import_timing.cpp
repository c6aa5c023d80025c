// Times importing 48-megapixel photos (read, decode, fit to 288 x 416, shown on the preview) and
// measures the peak memory it adds, against djpeg -scale 1/8 on the same file in the same run.
// Each import runs in a process of its own in the state the program is in when the user picks a
// picture: the window built, shown and drawn (offscreen). The import itself is timed inside the
// child; djpeg is timed as a whole process.
//
//   import_timing [runs]        generate the photos in /tmp, time everything, print medians
//   import_timing --import F    (internal) show the window, import F once, print milliseconds
//   import_timing --nothing     (internal) show the window only: the memory baseline
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/drawn_window.h"
#include "codecs/background_picture.h"
#include "core/document/placard_edits.h"
#include "core/io/whole_file.h"
#include "ui/controls/canvas.h"
#include "ui/controls/window.h"
#include "ui/views/placard_editor.h"

namespace {

using Clock = std::chrono::steady_clock;

// A photo-like 8000 x 6000 picture written row by row, never whole in memory.
void WritePhoto(const char* path, bool progressive) {
    FILE* f = std::fopen(path, "wb");
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = 8000, c.image_height = 6000, c.input_components = 3, c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 85, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(8000 * 3);
    unsigned seed = 1;
    while (c.next_scanline < c.image_height) {
        const unsigned y = c.next_scanline;
        for (unsigned x = 0; x < 8000; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int noise = int((seed >> 16) & 15);
            row[3 * x] = JSAMPLE((x / 31 + y / 17 + noise) & 255);
            row[3 * x + 1] = JSAMPLE((x * y / 4000 + noise) & 255);
            row[3 * x + 2] = JSAMPLE((200 - y / 40 + noise) & 255);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
}

// The program as the user sees it before choosing a picture; `then` runs with the window shown
// and drawn.
template <class Then>
int WithTheWindow(Then then) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "import_timing";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const marevisk::DrawnWindow window;
    return then();
}

// As the import button does once the file is chosen: read, decode and fit onto the preview,
// then the repaint.
int ImportOnce(const char* path) {
    return WithTheWindow([path] {
        const auto start = Clock::now();
        marevisk::Failure reason;
        const std::string bytes = marevisk::ReadWholeFile(path, &reason);
        if (!bytes.empty()) {
            marevisk::PlacardEditor& placard = marevisk::ThePlacard();
            const marevisk::Placard& now = placard.placard();
            marevisk::MadeBackground made = marevisk::MakeBackgroundPicture(
                bytes, now.canvas_width, now.canvas_height, now.canvas_colour);
            reason = made.failure;
            if (made.picture)
                placard.apply([&](marevisk::Placard p) {
                    return marevisk::SetBackground(std::move(p), made.picture, placard.layout());
                });
        }
        QApplication::processEvents();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (bytes.empty() || reason.failed())
            return std::fprintf(stderr, "refused: code %d\n", int(reason.code)), 1;
        std::printf("%.3f\n", ms);
        return 0;
    });
}

struct Run {
    double ms = 0;
    long peak_kib = 0;
};

// Runs a command as a child process: its peak resident memory, and the milliseconds it printed
// (our own import) or else its wall time (djpeg).
Run Child(const std::vector<std::string>& argv, bool reports_time) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {-1, 0};
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(reports_time ? out[1] : open("/dev/null", O_WRONLY), 1);
        close(out[0]);
        close(out[1]);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    std::string printed;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Run r;
    r.ms = reports_time ? std::atof(printed.c_str())
                        : std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    r.peak_kib = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) r.ms = -1;
    return r;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--import") return ImportOnce(argv[2]);
    if (argc == 2 && std::string(argv[1]) == "--nothing") return WithTheWindow([] { return 0; });
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const char* baseline = "/tmp/marevisk-48mp-baseline.jpg";
    const char* progressive = "/tmp/marevisk-48mp-progressive.jpg";
    std::printf("writing test photos...\n");
    WritePhoto(baseline, false);
    WritePhoto(progressive, true);
    const bool have_djpeg = std::system("command -v djpeg >/dev/null 2>&1") == 0;
    const long idle_kib = Child({argv[0], "--nothing"}, false).peak_kib;

    std::vector<double> ours, djpeg, prog;
    long ours_peak = 0, prog_peak = 0;
    for (int i = 0; i < runs; ++i) {
        // Interleaved, so both see the same machine load.
        if (have_djpeg)
            djpeg.push_back(
                Child({"djpeg", "-scale", "1/8", "-outfile", "/dev/null", baseline}, false).ms);
        const Run a = Child({argv[0], "--import", baseline}, true);
        ours.push_back(a.ms), ours_peak = std::max(ours_peak, a.peak_kib);
        const Run b = Child({argv[0], "--import", progressive}, true);
        prog.push_back(b.ms), prog_peak = std::max(prog_peak, b.peak_kib);
    }
    std::printf(
        "48 MP baseline JPEG import: median %.1f ms (in the shown program), peak +%.1f MiB over an "
        "idle run\n",
        Median(ours), (ours_peak - idle_kib) / 1024.0);
    if (have_djpeg)
        std::printf("djpeg -scale 1/8 on the same file: median %.1f ms; ratio %.2f\n",
                    Median(djpeg), Median(ours) / Median(djpeg));
    else
        std::printf("djpeg not found (Debian: libjpeg-turbo-progs); no ratio\n");
    std::printf("48 MP progressive JPEG import: median %.1f ms, peak +%.1f MiB\n", Median(prog),
                (prog_peak - idle_kib) / 1024.0);
    std::remove(baseline);
    std::remove(progressive);
    return 0;
}
