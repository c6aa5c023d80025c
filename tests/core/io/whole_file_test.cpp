/*
 * These tests cover WriteWholeFile, ReadWholeFile, WriteFileThrough and RemoveLeftTemporaryFiles
 * on real files in a temporary folder. The fixture gives each test its own folder, built from the
 * process id and the test's name, and deletes it afterwards. filesInDir counts what is left in
 * that folder, which shows whether a write left a temporary file behind. Reads return an empty
 * string and explain why through a Failure, while writes return whether they succeeded. The last
 * test locks a temporary-named file with flock, as a running writer would, and checks that cleanup
 * removes only unlocked files whose names match the pattern.
 */
#include "core/io/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace marevisk {
namespace {

namespace fs = std::filesystem;

class WholeFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder is removed before it is created, so files left by an earlier run with the
        // same pid and test name cannot change the counts.
        dir_ = fs::temp_directory_path() /
               ("marevisk-file-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    int filesInDir() const {
        int n = 0;
        // Hidden names such as temporary files are counted too, so any leftover raises the count
        // above what a test expects.
        for ([[maybe_unused]] auto& e : fs::directory_iterator(dir_)) ++n;
        return n;
    }
    fs::path dir_;
};

TEST_F(WholeFileTest, WritesAndReadsBack) {
    // The length is given explicitly so the embedded NUL does not end the string; this checks that
    // a NUL and a 0xff byte both survive the round trip.
    const std::string bytes("a\0b\xff", 4);
    ASSERT_TRUE(WriteWholeFile(path("x.jpg"), bytes));
    EXPECT_EQ(ReadWholeFile(path("x.jpg")), bytes);
    EXPECT_EQ(filesInDir(), 1) << "no temporary file left behind";
}

TEST_F(WholeFileTest, ReadingNothingGivesNothingAndSaysWhy) {
    Failure reason;
    EXPECT_EQ(ReadWholeFile(path("missing"), &reason), "");
    EXPECT_TRUE(reason.failed());
    // Only the empty result is checked here; reason still holds whatever the last call set it to.
    EXPECT_EQ(ReadWholeFile("", &reason), "");
    EXPECT_EQ(ReadWholeFile(dir_.string(), &reason), "") << "a folder";
    EXPECT_EQ(reason, Failure(ErrorCode::kNotAFile));
    std::ofstream(path("empty")).close();
    // An existing file of zero length also reads as "", so only reason (kEmpty rather than a
    // not-found failure) tells it apart from a missing file.
    EXPECT_EQ(ReadWholeFile(path("empty"), &reason), "");
    EXPECT_EQ(reason, Failure(ErrorCode::kEmpty));
}

TEST_F(WholeFileTest, ANamedPipeIsRefusedWithoutWaitingForAWriter) {
    ASSERT_EQ(::mkfifo(path("pipe.jpg").c_str(), 0600), 0);
    Failure reason;
    EXPECT_EQ(ReadWholeFile(path("pipe.jpg"), &reason),
              "");  // would block forever if opened plainly
    // A pipe is refused with the same code as a folder.
    EXPECT_EQ(reason, Failure(ErrorCode::kNotAFile));
}

TEST_F(WholeFileTest, ANameAtTheLengthLimitCanBeWritten) {
    // 255 bytes is the usual limit for a single name component on Linux filesystems, so whatever
    // temporary name the write uses must also fit within it.
    const std::string name(255, 'n');
    ASSERT_TRUE(WriteWholeFile(path(name.c_str()), "data"));
    EXPECT_EQ(ReadWholeFile(path(name.c_str())), "data");
    EXPECT_EQ(filesInDir(), 1);
}

TEST_F(WholeFileTest, ANewFileGetsTheUsualPermissions) {
    // The umask is fixed at 022 so the expected mode is 0644 whatever mask the runner has; the old
    // mask is put back straight after.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(WriteWholeFile(path("perm.jpg"), "data"));
    ::umask(mask);
    EXPECT_EQ(fs::status(path("perm.jpg")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST_F(WholeFileTest, AFailedWriteCreatesNothingAndKeepsTheOldFile) {
    Failure reason;
    EXPECT_FALSE(WriteWholeFile(path("no/such/folder/x.jpg"), "data", &reason));
    EXPECT_TRUE(reason.failed());
    // A failed write must not create the missing parent folders.
    EXPECT_FALSE(fs::exists(path("no")));
    EXPECT_FALSE(WriteWholeFile("", "data"));

    ASSERT_TRUE(WriteWholeFile(path("keep.jpg"), "old content"));
    // A folder now occupies the target name, so the final rename has nothing it can replace.
    fs::create_directory(path("keep.jpg.dir"));
    // Renaming over a folder fails: the old file must be untouched and no temporary file stay.
    EXPECT_FALSE(WriteWholeFile(path("keep.jpg.dir"), "new content"));
    EXPECT_EQ(ReadWholeFile(path("keep.jpg")), "old content");
    // Only keep.jpg and the folder remain, with no temporary file.
    EXPECT_EQ(filesInDir(), 2);
}

TEST_F(WholeFileTest, ReplacingSwapsTheWholeFileAtOnce) {
    // A 1000-byte file is followed by a 3-byte write; the read must show exactly "new", with none
    // of the old bytes left after it.
    ASSERT_TRUE(WriteWholeFile(path("p.jpg"), std::string(1000, 'o')));
    ASSERT_TRUE(WriteWholeFile(path("p.jpg"), "new"));
    EXPECT_EQ(ReadWholeFile(path("p.jpg")), "new");
}

}  // namespace
}  // namespace marevisk

namespace marevisk {
namespace {

// What a killed run leaves (temporary files of ours, unlocked) goes; what a live writer holds
// (locked), and every other file, stays. A file being written through WriteFileThrough is locked
// until it is in place.
TEST(LeftTemporaryFilesTest, OnlyUnlockedTemporaryFilesOfOursAreRemoved) {
    const fs::path dir =
        fs::temp_directory_path() / ("marevisk-left-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto make = [&](const char* name) {
        std::ofstream(dir / name) << "x";
        return (dir / name).string();
    };
    // Names made of ".mvk-" plus twelve hex digits count as ours; four or thirteen digits do not.
    make(".mvk-0123456789ab");  // left by a killed run
    make(".mvk-ffffffffffff");  // and another
    make(".mvk-0123");          // not a name of ours
    make(".mvk-0123456789abc");
    make("placard.png");
    // The exclusive flock is what marks this file as held by a live writer.
    const int held = ::open(make(".mvk-aaaaaaaaaaaa").c_str(), O_RDWR);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);  // a live writer's
    // It starts at -1 so that a callback which never ran fails the check below.
    int removed_while_writing = -1;
    const Failure written =
        WriteFileThrough((dir / "new.png").string(), [&](std::FILE* file) -> Failure {
            std::fputs("data", file);
            // Cleanup runs while new.png's own temporary file is still open and locked; 2 means
            // only the two unlocked files of ours went.
            removed_while_writing = RemoveLeftTemporaryFiles(dir.string());
            return {};
        });
    EXPECT_FALSE(written.failed());
    EXPECT_EQ(removed_while_writing, 2);
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{".mvk-0123", ".mvk-0123456789abc", ".mvk-aaaaaaaaaaaa",
                                           "new.png", "placard.png"}));
    ::close(held);
    // Closing the descriptor releases the flock, so the formerly held file is now removed.
    EXPECT_EQ(RemoveLeftTemporaryFiles(dir.string()), 1);  // the writer has gone
    // A folder that does not exist yields 0 rather than an error.
    EXPECT_EQ(RemoveLeftTemporaryFiles((dir / "none").string()), 0);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace marevisk
