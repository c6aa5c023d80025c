// Files written on many threads at once, each through its own temporary file, while the
// interrupt's cleanup reads the registry of temporary files: every file whole, none left over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/io/whole_file.h"

namespace marevisk {
namespace {

TEST(TemporaryFiles, ManyThreadsWriteWhileTheCleanupLooks) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("marevisk-threads-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::atomic<bool> writing{true};
    // The cleanup an interrupt runs reads the registry while the writers fill and clear it; it
    // finds nothing to remove here, since only finished files are left when it runs last.
    std::thread looker([&] {
        while (writing.load()) RemoveTemporaryFiles();
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < 8; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                const std::string path =
                    (folder / ("f" + std::to_string(t) + "_" + std::to_string(i % 5))).string();
                const Failure f = WriteFileThrough(path, [&](std::FILE* file) {
                    const std::string text(1000, char('a' + t));
                    return std::fwrite(text.data(), 1, text.size(), file) == text.size()
                               ? Failure()
                               : Failure(ErrorCode::kSystem, 5);
                });
                // An interrupt's cleanup may take a temporary file from under its writer; the
                // writer then fails, and no file is left half-written.
                static_cast<void>(f);
            }
        });
    for (std::thread& w : writers) w.join();
    writing = false;
    looker.join();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
        const std::string name = entry.path().filename().string();
        EXPECT_NE(name.rfind(".mvk-", 0), 0u) << "a temporary file was left: " << name;
        const std::string bytes = ReadWholeFile(entry.path().string());
        EXPECT_EQ(bytes.size(), 1000u) << name;
    }
    EXPECT_LE(files, 40);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace marevisk
