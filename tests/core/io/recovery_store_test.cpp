/*
 * Tests the crash-recovery store. RecoverySlot claims a file "<pid>-<16 hex>.marevisk" and holds a
 * ".lock" file of the same stem. FindLeftRecoveries lists only files whose lock nobody holds,
 * newest first. TakenRecovery::Take locks one so only one program restores it. SweepStaleLocks
 * deletes lock files nobody holds that have no recovery file. Each test works in a temporary
 * folder with "recovery" for the store and "outside" for link targets. Forked children,
 * synchronised through pipes, hold slots the way other programs would and are killed or replaced
 * by cat. Locks are probed with flock on a separate descriptor.
 */
#include "core/io/recovery_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace marevisk {
namespace {

namespace fs = std::filesystem;

// Swaps the extension, so "12-…a.marevisk" becomes "12-…a.lock". It also works on a bare file
// name, as used when listing a folder.
std::string LockOf(const std::string& recovery) {
    return fs::path(recovery).replace_extension(".lock").string();
}

// Reads the whole file as bytes. A missing file gives an empty string.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates or truncates the file and writes the bytes as given, NULs included.
void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Sets access and modification times alike, down to the nanosecond, so modified_ns can be compared
// exactly.
void SetModified(const std::string& path, time_t seconds, long nanoseconds) {
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Whether another open file could lock `path` now, as another program would try.
bool IsLockedByAnyone(const std::string& path) {
    // flock locks belong to an open file, so this new descriptor is refused even when this same
    // process holds the lock through another.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened counts as unlocked.
    if (fd < 0) return false;
    // Only EWOULDBLOCK counts as held. If the lock was taken, closing the descriptor releases it.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

// A line written by another process, without its end; what came before the end of the pipe when
// the writer ended first.
std::string ReadLine(int fd) {
    // Reads one byte at a time so nothing past the newline is consumed. A writer that dies first
    // leaves a short or empty line, which callers treat as failure.
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

// An environment variable set (or unset, with nullptr) for one scope.
class ScopedEnv {
  public:
    // The old value is saved before the change so the destructor can restore it. name_ keeps the
    // caller's pointer, so the name must outlive this object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // Unsets the variable if it was unset before.
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// A forked process, killed and reaped on the way out if a failed check left it running.
class Child {
  public:
    // fork returns -1 on failure and 0 in the child. The child always leaves through _exit or
    // exec, so its copy never runs this destructor's kill.
    Child() : pid_(::fork()) {}
    // Killing and then reaping leaves no zombie and no other process still holding a slot's lock.
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool failed() const { return pid_ < 0; }
    bool inChild() const { return pid_ == 0; }
    pid_t pid() const { return pid_; }
    int wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Once reaped, the pid may be reused by another process, so the destructor must not signal
        // it.
        pid_ = -1;
        return status;
    }

  private:
    pid_t pid_;
};

class RecoveryStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep parallel runs and separate tests out of each other's
        // folders. remove_all clears what an earlier aborted run left.
        dir_ = fs::temp_directory_path() /
               ("marevisk-recovery-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "recovery");
        fs::create_directories(dir_ / "outside");
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string folder() const { return (dir_ / "recovery").string(); }
    std::string in(const std::string& name) const { return (dir_ / "recovery" / name).string(); }
    std::string outside(const std::string& name) const {
        return (dir_ / "outside" / name).string();
    }
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(folder()))
            out.insert(e.path().filename().string());
        return out;
    }
    // A recovery file whose program has gone, with the bytes it wrote last.
    std::string leftBehind(const std::string& bytes) const {
        std::optional<RecoverySlot> slot = RecoverySlot::Claim(folder());
        if (!slot || slot->write(bytes).failed()) return {};
        return slot->path();
    }
    fs::path dir_;
};

std::vector<std::string> Paths(const std::vector<LeftRecovery>& left) {
    std::vector<std::string> out;
    for (const LeftRecovery& l : left) out.push_back(l.path);
    return out;
}

TEST(RecoveryFolderTest, FollowsAnAbsoluteXdgStateHomeElseHome) {
    struct Case {
        const char* xdg_state_home;  // nullptr: unset
        const char* home;
        std::string expected;
    };
    // XDG_STATE_HOME is used only when it is absolute, with a trailing slash dropped. Relative,
    // empty or unset values fall back to HOME/.local/state.
    const Case cases[] = {
        {"/var/state", "/home/u", "/var/state/marevisk"},
        {"/var/state/", "/home/u", "/var/state/marevisk"},
        {"state", "/home/u", "/home/u/.local/state/marevisk"},
        {"./state", "/home/u", "/home/u/.local/state/marevisk"},
        {"", "/home/u", "/home/u/.local/state/marevisk"},
        {nullptr, "/home/u", "/home/u/.local/state/marevisk"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so each case's environment is restored before the next case
        // runs.
        const ScopedEnv state("XDG_STATE_HOME", c.xdg_state_home);
        const ScopedEnv home("HOME", c.home);
        EXPECT_EQ(RecoveryFolder(), c.expected)
            << "XDG_STATE_HOME=" << (c.xdg_state_home ? c.xdg_state_home : "(unset)");
    }
}

TEST_F(RecoveryStoreTest, ClaimMakesAPrivateFolderAndHoldsALockFile) {
    const std::string folder = (dir_ / "state" / "marevisk").string();
    // Under umask 022 a folder made with mode 0777 would come out 0755. Getting exactly owner_all
    // shows Claim asks for owner-only access for each folder it creates. The old mask is restored
    // right after.
    const mode_t mask = ::umask(022);
    std::optional<RecoverySlot> slot = RecoverySlot::Claim(folder);
    ::umask(mask);
    ASSERT_TRUE(slot);
    for (const fs::path& made : {dir_ / "state", dir_ / "state" / "marevisk"})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;

    const fs::path path = slot->path();
    EXPECT_EQ(path.parent_path(), fs::path(folder));
    // The name is this process id, a dash, exactly 16 lowercase hex digits and ".marevisk".
    EXPECT_TRUE(std::regex_match(path.filename().string(), std::regex(std::to_string(::getpid()) +
                                                                      "-[0-9a-f]{16}\\.marevisk")))
        << path;
    EXPECT_FALSE(fs::exists(path)) << "nothing is written before the first change";
    EXPECT_TRUE(IsLockedByAnyone(LockOf(path)));
}

TEST_F(RecoveryStoreTest, TwoSlotsInOneFolderHaveFilesOfTheirOwn) {
    std::optional<RecoverySlot> one = RecoverySlot::Claim(folder());
    std::optional<RecoverySlot> two = RecoverySlot::Claim(folder());
    ASSERT_TRUE(one && two);
    EXPECT_NE(one->path(), two->path());
    ASSERT_FALSE(one->write("one").failed());
    ASSERT_FALSE(two->write("two").failed());
    EXPECT_EQ(Contents(one->path()), "one");
    EXPECT_EQ(Contents(two->path()), "two");
    // Two recovery files and their two lock files.
    EXPECT_EQ(names().size(), 4u);
    // Both locks are held by live slots, so neither file is offered.
    EXPECT_TRUE(FindLeftRecoveries(folder()).empty()) << "both programs run";
}

TEST_F(RecoveryStoreTest, WritingReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    std::optional<RecoverySlot> slot = RecoverySlot::Claim(folder());
    ASSERT_TRUE(slot);
    // Nine bytes with an embedded NUL, shorter than the first write, so leftover bytes or
    // truncation at the NUL would show.
    const std::string later("new\0bytes", 9);
    ASSERT_FALSE(slot->write(std::string(1000, 'o')).failed());
    ASSERT_FALSE(slot->write(later).failed());
    EXPECT_EQ(Contents(slot->path()), later);
    const std::string name = fs::path(slot->path()).filename().string();
    // Only the file and its lock remain, so no temporary file is left behind.
    EXPECT_EQ(names(), (std::set<std::string>{name, LockOf(name)}));
}

TEST_F(RecoveryStoreTest, DiscardRemovesOnlyTheRecoveryFileAndACloseTheLock) {
    std::string path;
    {
        std::optional<RecoverySlot> slot = RecoverySlot::Claim(folder());
        ASSERT_TRUE(slot);
        path = slot->path();
        ASSERT_FALSE(slot->write("doc").failed());
        slot->discard();
        EXPECT_FALSE(fs::exists(path));
        EXPECT_TRUE(IsLockedByAnyone(LockOf(path)));
        ASSERT_FALSE(slot->write("again").failed()) << "the slot stays usable";
        EXPECT_EQ(Contents(path), "again");
        slot->discard();
    }
    // Destroying the slot removed the lock as well, and discard had already removed the file.
    EXPECT_TRUE(names().empty());
}

TEST_F(RecoveryStoreTest, AMovedSlotKeepsItsLockAndFile) {
    std::optional<RecoverySlot> first = RecoverySlot::Claim(folder());
    ASSERT_TRUE(first);
    const std::string path = first->path();
    RecoverySlot moved = std::move(*first);
    // Destroying the moved-from slot must not release the lock or remove the file now owned by
    // moved.
    first.reset();
    EXPECT_TRUE(IsLockedByAnyone(LockOf(path)));
    ASSERT_FALSE(moved.write("doc").failed());
    EXPECT_EQ(Contents(path), "doc");
    EXPECT_TRUE(FindLeftRecoveries(folder()).empty());
}

TEST_F(RecoveryStoreTest, ASlotEndedWithoutDiscardLeavesItsFileToRestore) {
    const std::string path = leftBehind("doc");
    ASSERT_FALSE(path.empty());
    // A slot destroyed without discard removes its lock file but keeps the recovery file.
    EXPECT_FALSE(fs::exists(LockOf(path)));
    EXPECT_EQ(Paths(FindLeftRecoveries(folder())), std::vector<std::string>{path});

    std::optional<TakenRecovery> taken = TakenRecovery::Take({path, 0});
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->path(), path);
    EXPECT_EQ(taken->read(), "doc");
    EXPECT_FALSE(taken->remove().failed());
    EXPECT_TRUE(names().empty());
}

TEST_F(RecoveryStoreTest, AKilledProgramsFileIsOfferedOnlyOnceItHasDied) {
    // ready carries the child's path to the parent. Nothing is ever written to hold, so the child
    // blocks on it until it is killed.
    int ready[2], hold[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(hold, O_CLOEXEC), 0);
    // Seventeen bytes with embedded NULs and other binary bytes, to show the file round-trips
    // unchanged.
    const std::string bytes("PK\3\4project\0bytes", 17);
    Child child;
    ASSERT_FALSE(child.failed());
    if (child.inChild()) {
        ::close(ready[0]);
        ::close(hold[1]);
        std::optional<RecoverySlot> slot = RecoverySlot::Claim(folder());
        // _exit skips destructors, so a failing child never runs the parent's test teardown.
        if (!slot || slot->write(bytes).failed()) ::_exit(1);
        const std::string line = slot->path() + "\n";
        if (::write(ready[1], line.data(), line.size()) != ssize_t(line.size())) ::_exit(1);
        char c;
        (void)!::read(hold[0], &c, 1);  // nothing ever comes: it waits to be killed
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    // Blocks until the child has claimed its slot and written the file.
    const std::string path = ReadLine(ready[0]);
    ::close(ready[0]);
    ASSERT_FALSE(path.empty()) << "the child could not write its recovery file";
    EXPECT_EQ(Contents(path), bytes);
    EXPECT_TRUE(FindLeftRecoveries(folder()).empty()) << "its program still runs";
    // Take also refuses while the owner lives.
    EXPECT_FALSE(TakenRecovery::Take({path, 0}));

    ASSERT_EQ(::kill(child.pid(), SIGKILL), 0);
    // wait reaps the child, so the lock is released before the next check.
    const int status = child.wait();
    ::close(hold[1]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_TRUE(fs::exists(LockOf(path))) << "a killed program removes nothing";

    // Once its holder died, the lock is free and the file is offered.
    EXPECT_EQ(Paths(FindLeftRecoveries(folder())), std::vector<std::string>{path});
    std::optional<TakenRecovery> taken = TakenRecovery::Take({path, 0});
    ASSERT_TRUE(taken);
    Failure why;
    EXPECT_EQ(taken->read(&why), bytes);
    EXPECT_FALSE(why.failed());
    EXPECT_FALSE(taken->remove().failed());
    EXPECT_FALSE(fs::exists(path));
    // Removing a taken file deletes its lock file as well.
    EXPECT_FALSE(fs::exists(LockOf(path)));
    EXPECT_TRUE(FindLeftRecoveries(folder()).empty());
}

TEST_F(RecoveryStoreTest, AProgramStartedByTheOwnerDoesNotKeepTheLock) {
    // The owner replaces itself with cat, which echoes a line once it runs: the process lives on,
    // but the program that held the slot is gone.
    int to_cat[2], from_cat[2];
    // dup2 gives the new descriptors 0 and 1 without close-on-exec, so cat keeps them while the
    // original pipe ends close at exec.
    ASSERT_EQ(::pipe2(to_cat, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(from_cat, O_CLOEXEC), 0);
    Child child;
    ASSERT_FALSE(child.failed());
    if (child.inChild()) {
        std::optional<RecoverySlot> slot = RecoverySlot::Claim(folder());
        if (!slot || slot->write("doc").failed()) ::_exit(1);
        if (::dup2(to_cat[0], 0) < 0 || ::dup2(from_cat[1], 1) < 0) ::_exit(1);
        ::execl("/bin/cat", "cat", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(to_cat[0]);
    ::close(from_cat[1]);
    ASSERT_EQ(::write(to_cat[1], "x\n", 2), 2);
    // The echo proves exec has finished before the store is checked. Earlier, the slot could still
    // hold its lock.
    EXPECT_EQ(ReadLine(from_cat[0]), "x") << "cat runs in the owner's process";

    // The process still runs as cat, yet the file is offered. This shows the test expects the lock
    // to be gone after exec and does not go by whether the pid is alive.
    const std::vector<LeftRecovery> left = FindLeftRecoveries(folder());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(Contents(left[0].path), "doc");
    // WNOHANG returns 0 while the child has not exited.
    EXPECT_EQ(::waitpid(child.pid(), nullptr, WNOHANG), 0) << "the process still runs";

    ::close(to_cat[1]);  // cat ends at the end of its input
    const int status = child.wait();
    ::close(from_cat[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(RecoveryStoreTest, AFileTakenByOneProgramIsNotTakenByAnother) {
    const std::string path = leftBehind("doc");
    ASSERT_FALSE(path.empty());
    {
        std::optional<TakenRecovery> first = TakenRecovery::Take({path, 0});
        ASSERT_TRUE(first);
        Failure why;
        // The second Take fails to get the lock because the first holds it, and reports kSystem
        // with EWOULDBLOCK.
        EXPECT_FALSE(TakenRecovery::Take({path, 0}, &why));
        EXPECT_EQ(why, Failure(ErrorCode::kSystem, EWOULDBLOCK));
        EXPECT_TRUE(FindLeftRecoveries(folder()).empty()) << "not offered while taken";
    }
    // Let go without removing: offered again.
    EXPECT_EQ(Contents(path), "doc");
    EXPECT_EQ(Paths(FindLeftRecoveries(folder())), std::vector<std::string>{path});
    std::optional<TakenRecovery> again = TakenRecovery::Take({path, 0});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->read(), "doc");
}

TEST_F(RecoveryStoreTest, TakingAFileGoneMeanwhileFailsAndLeavesNoLock) {
    const std::string path = leftBehind("doc");
    ASSERT_FALSE(path.empty());
    const std::vector<LeftRecovery> left = FindLeftRecoveries(folder());
    ASSERT_EQ(left.size(), 1u);
    fs::remove(path);  // restored and removed by another program
    // Take uses an entry listed before the file was removed. No lock file may be created for it.
    EXPECT_FALSE(TakenRecovery::Take(left[0]));
    EXPECT_TRUE(names().empty());
}

TEST_F(RecoveryStoreTest, TakeRefusesWhatIsNotARecoveryFile) {
    Put(outside("target"), "theirs");
    Put(in("notes.txt"), "x");
    Put(in(".mvk-0123abcd0001"), "x");
    Put(in("12-0123456789abcdef.lock"), "");
    Put(in("13-0123456789abcdef.marevisk"), "doc");
    fs::create_symlink(outside("target"), in("13-0123456789abcdef.lock"));
    fs::create_directory(in("14-0123456789abcdef.marevisk"));
    fs::create_symlink(outside("target"), in("15-0123456789abcdef.marevisk"));
    const std::set<std::string> before = names();
    const std::string refused[] = {
        "",
        in("notes.txt"),
        in(".mvk-0123abcd0001"),
        in("12-0123456789abcdef.lock"),
        in("13-0123456789abcdef.marevisk"),  // its lock is a link
        in("14-0123456789abcdef.marevisk"),  // a folder
        in("15-0123456789abcdef.marevisk"),  // a link out of the folder
    };
    // None of these is taken. The empty path is refused too, and no case may touch the link
    // target.
    for (const std::string& path : refused) EXPECT_FALSE(TakenRecovery::Take({path, 0})) << path;
    EXPECT_EQ(names(), before) << "no lock file is left behind";
    EXPECT_EQ(Contents(outside("target")), "theirs");
}

TEST_F(RecoveryStoreTest, LeftFilesAreListedNewestFirst) {
    struct Case {
        const char* name;
        time_t seconds;
    };
    // Written in an order that is neither the names' nor the times'.
    const Case cases[] = {
        {"10-000000000000000a.marevisk", 1000},
        {"11-000000000000000b.marevisk", 3000},
        {"12-000000000000000c.marevisk", 2000},
    };
    for (const Case& c : cases) {
        Put(in(c.name), c.name);
        SetModified(in(c.name), c.seconds, 5);
    }
    // The times 1000, 3000 and 2000 give the order 11, 12, 10.
    const Case newest_first[] = {cases[1], cases[2], cases[0]};
    const std::vector<LeftRecovery> left = FindLeftRecoveries(folder());
    ASSERT_EQ(left.size(), std::size(newest_first));
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(left[i].path, in(newest_first[i].name));
        // Seconds are scaled to nanoseconds and the 5 ns are kept: 3000 s gives 3000000000005.
        EXPECT_EQ(left[i].modified_ns, std::int64_t(newest_first[i].seconds) * 1000000000 + 5);
    }
}

TEST_F(RecoveryStoreTest, StrayEntriesAreNeitherListedNorRemoved) {
    enum class Kind { kFile, kFolder, kPipe, kLinkOut };
    struct Case {
        const char* name;
        Kind kind;
    };
    // Only regular files named digits, a dash, 16 lowercase hex digits and ".marevisk" are listed.
    // Uppercase hex, 15 or 17 digits, no digits, a non-digit, an 11-digit number, a leading dot
    // and a trailing "~" are all refused. So are matching names that are links, folders or pipes,
    // and files whose lock is not a regular file.
    const Case cases[] = {
        {"12-0123456789abcdef.marevisk", Kind::kLinkOut},  // a link out of the folder
        {"13-0123456789abcdef.marevisk", Kind::kFolder},
        {"14-0123456789abcdef.marevisk", Kind::kPipe},
        {"15-0123456789abcdef.lock", Kind::kLinkOut},  // never swept, nor its target
        {"16-0123456789abcdef.lock", Kind::kPipe},
        {"17-0123456789abcdef.marevisk", Kind::kFile},  // a file whose lock is not a file
        {"17-0123456789abcdef.lock", Kind::kLinkOut},
        {"18-0123456789abcdef.marevisk", Kind::kFile},
        {"18-0123456789abcdef.lock", Kind::kPipe},
        {".mvk-0123abcd0001", Kind::kFile},  // a write in progress
        {".19-0123456789abcdef.marevisk", Kind::kFile},
        {"notes.txt", Kind::kFile},
        {"foo.lock", Kind::kFile},
        {"20.marevisk", Kind::kFile},
        {"-0123456789abcdef.marevisk", Kind::kFile},
        {"x2-0123456789abcdef.marevisk", Kind::kFile},
        {"21-0123456789ABCDEF.marevisk", Kind::kFile},
        {"22-0123456789abcde.marevisk", Kind::kFile},
        {"23-0123456789abcdef0.marevisk", Kind::kFile},
        {"24-0123456789abcdef.marevisk~", Kind::kFile},
        {"25-0123456789abcdef.lock~", Kind::kFile},
        {"12345678901-0123456789abcdef.marevisk", Kind::kFile},
    };
    Put(outside("target"), "theirs");
    for (const Case& c : cases) {
        switch (c.kind) {
            case Kind::kFile:
                Put(in(c.name), "x");
                break;
            case Kind::kFolder:
                fs::create_directory(in(c.name));
                break;
            case Kind::kPipe:
                ASSERT_EQ(::mkfifo(in(c.name).c_str(), 0600), 0);
                break;
            case Kind::kLinkOut:
                fs::create_symlink(outside("target"), in(c.name));
                break;
        }
    }
    const std::set<std::string> before = names();
    EXPECT_EQ(before.size(), std::size(cases));

    EXPECT_EQ(Paths(FindLeftRecoveries(folder())), std::vector<std::string>{});
    SweepStaleLocks(folder());
    // The sweep removes nothing here, and it never follows a lock that is a link to its target.
    EXPECT_EQ(names(), before);
    EXPECT_EQ(Contents(outside("target")), "theirs");
}

TEST_F(RecoveryStoreTest, SweepingRemovesOnlyLockFilesNobodyHoldsWithoutARecoveryFile) {
    struct Case {
        const char* stem;
        bool has_recovery;
        bool held;
        bool lock_kept;
    };
    // Only case 30 has a lock with no holder and no recovery file, so only its lock goes.
    const Case cases[] = {
        {"30-00000000000000aa", false, false, false},  // a program gone before any change
        {"31-00000000000000bb", false, true, true},    // a program yet to write
        {"32-00000000000000cc", true, false, true},    // a file left to restore
        {"33-00000000000000dd", true, true, true},     // a running program's file
    };
    std::vector<int> held;
    for (const Case& c : cases) {
        const std::string lock = in(std::string(c.stem) + ".lock");
        Put(lock, "");
        if (c.has_recovery) Put(in(std::string(c.stem) + ".marevisk"), "doc");
        if (c.held) {
            // These descriptors are opened by the test itself, so the locks stay held through the
            // sweep until closed at the end.
            held.push_back(::open(lock.c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_EQ(::flock(held.back(), LOCK_EX), 0);
        }
    }
    // This lock is held and has no recovery file yet, like case 31, so it must survive the sweep.
    std::optional<RecoverySlot> slot = RecoverySlot::Claim(folder());  // this program's own
    ASSERT_TRUE(slot);

    SweepStaleLocks(folder());
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(in(std::string(c.stem) + ".lock")), c.lock_kept) << c.stem;
        EXPECT_EQ(fs::exists(in(std::string(c.stem) + ".marevisk")), c.has_recovery) << c.stem;
    }
    EXPECT_TRUE(fs::exists(LockOf(slot->path())));
    for (int fd : held) ::close(fd);
}

TEST_F(RecoveryStoreTest, ReadingRefusesAnEmptyOrOversizedFile) {
    struct Case {
        std::int64_t size;
        Failure expected;
    };
    // resize_file makes the oversized file sparse, so it takes no disk space.
    const Case cases[] = {
        {0, ErrorCode::kEmpty},
        {kMaxRecoveryFileBytes + 1, ErrorCode::kFileTooLarge},  // sparse: takes no room
    };
    for (const Case& c : cases) {
        const std::string path = in("40-0123456789abcdef.marevisk");
        Put(path, "");
        fs::resize_file(path, std::uintmax_t(c.size));
        std::optional<TakenRecovery> taken = TakenRecovery::Take({path, 0});
        ASSERT_TRUE(taken);
        Failure why;
        // A refused read returns no bytes and reports why through the out parameter.
        EXPECT_EQ(taken->read(&why), "");
        EXPECT_EQ(why, c.expected) << c.size;
        // Each case reuses the same path, so the file and its lock are removed before the next
        // case.
        EXPECT_FALSE(taken->remove().failed());
    }
}

TEST_F(RecoveryStoreTest, ClaimFailsWhereNoFolderCanBeMade) {
    Put(outside("file"), "x");
    struct Case {
        std::string folder;
        Failure expected;
    };
    // An empty folder is kEmpty. A regular file in the way, either as the folder or as its parent,
    // gives ENOTDIR.
    const Case cases[] = {
        {"", ErrorCode::kEmpty},
        {outside("file"), Failure(ErrorCode::kSystem, ENOTDIR)},
        {outside("file") + "/marevisk", Failure(ErrorCode::kSystem, ENOTDIR)},
    };
    for (const Case& c : cases) {
        Failure why;
        EXPECT_FALSE(RecoverySlot::Claim(c.folder, &why)) << c.folder;
        EXPECT_EQ(why, c.expected) << c.folder;
    }
    // A failed claim leaves the file in the way unchanged.
    EXPECT_EQ(Contents(outside("file")), "x");
}

}  // namespace
}  // namespace marevisk
