// Start-up against its floor: starts the real program and a floor program, turn about, each
// with MAREVISK_QUIT_AFTER_FIRST_PAINT=1, and times from just before the fork to the end of the
// first paint (the child's CLOCK_MONOTONIC reading). Prints medians and the ratio.
//
// The default floor, same_look_window, is a plain Qt Widgets program that shows what the main
// window shows at start (the same texts in the same faces, sizes and places, over the same
// photograph): the ratio is what the program's own work costs over drawing its look.
// minimal_window, an empty window (740 x 496), gives the toolkit's bare start.
//
//   startup_bench [runs] [program] [floor]    defaults: 31, marevisk and same_look_window
//                                             next to this binary
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

long long Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Milliseconds from the fork to the first paint's end; negative when the child failed.
double TimeToFirstPaint(const std::string& program) {
    int out[2];
    if (pipe(out) != 0) return -1;
    const long long start = Now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        setenv("MAREVISK_QUIT_AFTER_FIRST_PAINT", "1", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) return -1;
    return double(std::atoll(text.c_str()) - start) / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string NextTo(const char* self, const char* name) {
    std::string dir(self);
    const size_t slash = dir.rfind('/');
    return (slash == std::string::npos ? std::string(".") : dir.substr(0, slash)) + "/" + name;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    const std::string program = argc > 2 ? argv[2] : NextTo(argv[0], "marevisk");
    const std::string floor = argc > 3 ? argv[3] : NextTo(argv[0], "same_look_window");
    // The runs keep their recovery files and settings in a folder of their own: nothing left by
    // a real run of the program is offered (and waits for an answer), no size or place it
    // remembered (a maximised window) is taken, and none of theirs stays behind.
    char state[] = "/tmp/marevisk-startup-XXXXXX";
    if (!mkdtemp(state)) return 1;
    setenv("XDG_STATE_HOME", state, 1);
    setenv("XDG_CONFIG_HOME", state, 1);
    struct RemoveState {
        const char* path;
        ~RemoveState() { std::filesystem::remove_all(path); }
    } remove_state{state};
    // One of each first, untimed: the libraries and fonts come into the page cache.
    TimeToFirstPaint(program);
    TimeToFirstPaint(floor);
    std::vector<double> ours, base;
    for (int i = 0; i < runs; ++i) {
        const double a = TimeToFirstPaint(program), b = TimeToFirstPaint(floor);
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "a child failed (%s: %.1f, %s: %.1f)\n", program.c_str(), a,
                         floor.c_str(), b);
            return 1;
        }
        ours.push_back(a), base.push_back(b);
    }
    std::printf("%d runs each, interleaved; fork to the end of the first paint\n", runs);
    std::printf("program        median %.1f ms  (%s)\n", Median(ours), program.c_str());
    std::printf("floor          median %.1f ms  (%s)\n", Median(base), floor.c_str());
    std::printf("ratio          %.2f\n", Median(ours) / Median(base));
    return 0;
}
