#include "core/io/recovery_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <utility>

#include "core/io/whole_file.h"
#include "core/project/placard_json.h"
#include "core/project/project_file.h"

namespace marevisk {

static_assert(kMaxRecoveryFileBytes >= kMaxPictureFileBytes + std::int64_t(kMaxPlacardJsonBytes) +
                                           std::int64_t(kMaxThumbnailBytes) + (1LL << 20),
              "a recovery file must hold the largest project with room for the zip's headers");

namespace {

constexpr std::string_view kRecoveryExt = ".marevisk";
constexpr std::string_view kLockExt = ".lock";
constexpr std::size_t kHexDigits = 16;

void Say(Failure* why, Failure what) {
    if (why) *why = what;
}

Failure SystemError(int err) {
    return Failure(ErrorCode::kSystem, err);
}

bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}

// Whether `stem` is "<pid>-<16 lowercase hex digits>".
bool IsStem(std::string_view stem) {
    const std::size_t dash = stem.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 10) return false;
    if (!std::all_of(stem.begin(), stem.begin() + dash,
                     [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const std::string_view hex = stem.substr(dash + 1);
    return hex.size() == kHexDigits && std::all_of(hex.begin(), hex.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The stem of `name` when it is a recovery or lock file's name with extension `ext`.
std::optional<std::string_view> StemOf(std::string_view name, std::string_view ext) {
    if (name.size() <= ext.size() || name.substr(name.size() - ext.size()) != ext)
        return std::nullopt;
    const std::string_view stem = name.substr(0, name.size() - ext.size());
    if (!IsStem(stem)) return std::nullopt;
    return stem;
}

std::string InFolder(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

// Whether `path` names a regular file itself (a symbolic link is not one).
bool IsRegularFile(const std::string& path, struct stat* st = nullptr) {
    struct stat own {};
    if (!st) st = &own;
    return ::lstat(path.c_str(), st) == 0 && S_ISREG(st->st_mode);
}

bool IsMissing(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

// Whether `path` still names the file open as `fd`: another program may have removed the name
// (and another made it again) between our open() and our lock.
bool StillNamed(int fd, const std::string& path) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Locks the lock file at `path` for this program alone, without waiting; made when missing if
// `create`. Never follows a symbolic link and never blocks on a pipe. Closed on exec, so that a
// program this one starts does not keep the lock alive. The descriptor, or -1 with errno.
int LockExclusively(const std::string& path, bool create, int extra_flags = 0) {
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | extra_flags |
                      (create ? O_CREAT : 0);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(path.c_str(), flags, 0600);
        if (fd < 0) return -1;
        struct stat st {};
        int err = 0;
        if (::fstat(fd, &st) != 0)
            err = errno;
        else if (!S_ISREG(st.st_mode))
            err = EINVAL;
        else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            err = errno;
        else if (StillNamed(fd, path))
            return fd;
        else
            err = ENOENT;  // the name went while we locked: only a new file can be trusted
        ::close(fd);
        if (err != ENOENT || !create || (extra_flags & O_EXCL)) {
            errno = err;
            return -1;
        }
    }
    errno = EAGAIN;
    return -1;
}

// Whether someone holds the lock file at `path`; nullopt when it is not a lock file we can test
// (a symbolic link, a folder, unreadable). Missing counts as not held.
std::optional<bool> IsHeld(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno == ENOENT ? std::optional<bool>(false) : std::nullopt;
    struct stat st {};
    std::optional<bool> held;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // Shared, so that two programs looking at once do not see each other as the owner.
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
            held = false;
        else if (errno == EWOULDBLOCK)
            held = true;
    }
    ::close(fd);  // drops the shared lock
    return held;
}

// Makes `folder` and its missing parents, each private to the user as the XDG rule asks.
Failure MakeFolders(const std::string& folder) {
    if (folder.empty()) return ErrorCode::kEmpty;
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return SystemError(errno);
        if (end == std::string::npos) break;
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return SystemError(errno);
    if (!S_ISDIR(st.st_mode)) return SystemError(ENOTDIR);
    return {};
}

std::string RandomStem() {
    std::random_device random;
    const std::uint64_t bits = (std::uint64_t(random()) << 32) ^ random();
    char stem[48];
    std::snprintf(stem, sizeof stem, "%ld-%016llx", long(::getpid()),
                  static_cast<unsigned long long>(bits));
    return stem;
}

std::string LockPathOf(const std::string& recovery_path) {
    return recovery_path.substr(0, recovery_path.size() - kRecoveryExt.size()) +
           std::string(kLockExt);
}

// The stems of the recovery and lock files in `folder`, from their names alone.
struct FolderNames {
    std::map<std::string, bool> stems;  // stem -> whether a recovery file's name was seen
};

FolderNames ReadNames(const std::string& folder) {
    FolderNames out;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return out;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (const auto stem = StemOf(name, kRecoveryExt))
            out.stems[std::string(*stem)] = true;
        else if (const auto lock = StemOf(name, kLockExt))
            out.stems.try_emplace(std::string(*lock), false);
    }
    ::closedir(dir);
    return out;
}

void CloseIfOpen(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

std::string RecoveryFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (IsAbsolute(state)) return InFolder(state, "marevisk");
    std::string home;
    if (const char* env = std::getenv("HOME"); IsAbsolute(env)) {
        home = env;
    } else {
        long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::string buffer(std::size_t(size > 0 ? size : 16384), '\0');
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
            IsAbsolute(found->pw_dir))
            home = found->pw_dir;
    }
    if (home.empty()) return {};
    return InFolder(home, ".local/state/marevisk");
}

// The slot.

RecoverySlot::RecoverySlot(std::string path, std::string lock_path, int lock_fd)
    : path_(std::move(path)), lock_path_(std::move(lock_path)), lock_fd_(lock_fd) {}

RecoverySlot::RecoverySlot(RecoverySlot&& other) noexcept
    : path_(std::move(other.path_)),
      lock_path_(std::move(other.lock_path_)),
      lock_fd_(std::exchange(other.lock_fd_, -1)) {}

RecoverySlot& RecoverySlot::operator=(RecoverySlot&& other) noexcept {
    if (this != &other) {
        release();
        path_ = std::move(other.path_);
        lock_path_ = std::move(other.lock_path_);
        lock_fd_ = std::exchange(other.lock_fd_, -1);
    }
    return *this;
}

RecoverySlot::~RecoverySlot() {
    release();
}

void RecoverySlot::release() {
    // The name goes while the lock is still held, so no one can take the file in between.
    if (lock_fd_ >= 0) ::unlink(lock_path_.c_str());
    CloseIfOpen(lock_fd_);
}

std::optional<RecoverySlot> RecoverySlot::Claim(const std::string& folder, Failure* why) {
    if (const Failure made = MakeFolders(folder); made.failed())
        return Say(why, made), std::nullopt;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string stem = RandomStem();
        const std::string lock_path = InFolder(folder, stem + std::string(kLockExt));
        // A new file only: an existing name belongs to someone else. The sweeper of another
        // program may lock or remove the new file before we lock it; then another name is tried.
        const int fd = LockExclusively(lock_path, true, O_EXCL);
        if (fd >= 0)
            return RecoverySlot(InFolder(folder, stem + std::string(kRecoveryExt)), lock_path, fd);
        if (errno != EEXIST && errno != EWOULDBLOCK && errno != ENOENT)
            return Say(why, SystemError(errno)), std::nullopt;
    }
    return Say(why, SystemError(EEXIST)), std::nullopt;
}

Failure RecoverySlot::write(std::string_view bytes) {
    if (path_.empty()) return ErrorCode::kEmpty;
    if (std::int64_t(bytes.size()) > kMaxRecoveryFileBytes) return ErrorCode::kFileTooLarge;
    const Failure written = WriteFileThrough(path_, [bytes](std::FILE* file) {
        errno = 0;
        if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            return SystemError(errno ? errno : EIO);
        return Failure();
    });
    if (written.failed()) return written;
    // The new name is then kept through a power cut too; a file system that cannot say so is
    // no reason to fail.
    const std::string folder = path_.substr(0, path_.rfind('/') + 1);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

void RecoverySlot::discard() {
    if (!path_.empty()) ::unlink(path_.c_str());
}

// Finding and sweeping.

std::vector<LeftRecovery> FindLeftRecoveries(const std::string& folder) {
    std::vector<LeftRecovery> left;
    for (const auto& [stem, has_recovery] : ReadNames(folder).stems) {
        if (!has_recovery) continue;
        const std::string path = InFolder(folder, stem + std::string(kRecoveryExt));
        struct stat st {};
        if (!IsRegularFile(path, &st)) continue;
        if (IsHeld(InFolder(folder, stem + std::string(kLockExt))) != false) continue;
        left.push_back({path, std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
    }
    std::sort(left.begin(), left.end(), [](const LeftRecovery& a, const LeftRecovery& b) {
        return a.modified_ns != b.modified_ns ? a.modified_ns > b.modified_ns : a.path < b.path;
    });
    return left;
}

void SweepStaleLocks(const std::string& folder) {
    for (const auto& [stem, has_recovery] : ReadNames(folder).stems) {
        if (has_recovery) continue;
        const std::string lock_path = InFolder(folder, stem + std::string(kLockExt));
        int fd = LockExclusively(lock_path, false);
        if (fd < 0) continue;  // held by a running program, or not a lock file of ours
        // Checked again under the lock: its owner may have written one just before it ended.
        if (IsMissing(InFolder(folder, stem + std::string(kRecoveryExt))))
            ::unlink(lock_path.c_str());
        CloseIfOpen(fd);
    }
}

// Taking.

TakenRecovery::TakenRecovery(std::string path, std::string lock_path, int lock_fd)
    : path_(std::move(path)), lock_path_(std::move(lock_path)), lock_fd_(lock_fd) {}

TakenRecovery::TakenRecovery(TakenRecovery&& other) noexcept
    : path_(std::move(other.path_)),
      lock_path_(std::move(other.lock_path_)),
      lock_fd_(std::exchange(other.lock_fd_, -1)) {}

TakenRecovery& TakenRecovery::operator=(TakenRecovery&& other) noexcept {
    if (this != &other) {
        release();
        path_ = std::move(other.path_);
        lock_path_ = std::move(other.lock_path_);
        lock_fd_ = std::exchange(other.lock_fd_, -1);
    }
    return *this;
}

TakenRecovery::~TakenRecovery() {
    release();
}

void TakenRecovery::release() {
    CloseIfOpen(lock_fd_);
}

std::optional<TakenRecovery> TakenRecovery::Take(const LeftRecovery& left, Failure* why) {
    const std::size_t slash = left.path.rfind('/');
    const std::string_view name =
        std::string_view(left.path).substr(slash == std::string::npos ? 0 : slash + 1);
    if (!StemOf(name, kRecoveryExt)) return Say(why, ErrorCode::kNotAFile), std::nullopt;
    const std::string lock_path = LockPathOf(left.path);
    const int fd = LockExclusively(lock_path, true);
    if (fd < 0) return Say(why, SystemError(errno)), std::nullopt;
    // Another program may have restored and removed it between the listing and the lock. The
    // lock file then guards nothing (and may be one we just made): it goes while still held.
    if (!IsRegularFile(left.path)) {
        const bool missing = IsMissing(left.path);
        ::unlink(lock_path.c_str());
        ::close(fd);
        return Say(why, missing ? SystemError(ENOENT) : Failure(ErrorCode::kNotAFile)),
               std::nullopt;
    }
    return TakenRecovery(left.path, lock_path, fd);
}

std::string TakenRecovery::read(Failure* why) const {
    if (lock_fd_ < 0) return Say(why, ErrorCode::kEmpty), std::string();
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Say(why, SystemError(errno)), std::string();
    struct stat st {};
    Failure failure;
    if (::fstat(fd, &st) != 0)
        failure = SystemError(errno);
    else if (!S_ISREG(st.st_mode))
        failure = ErrorCode::kNotAFile;
    else if (st.st_size > kMaxRecoveryFileBytes)
        failure = ErrorCode::kFileTooLarge;
    else if (st.st_size == 0)
        failure = ErrorCode::kEmpty;
    std::string bytes;
    if (!failure.failed()) {
        bytes.resize(std::size_t(st.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failure = SystemError(errno);
            if (n <= 0) break;
            got += std::size_t(n);
        }
        // A file that shrank while read is not the one its program wrote: no one writes it now.
        if (!failure.failed() && got != bytes.size()) failure = ErrorCode::kCutOff;
    }
    ::close(fd);
    if (failure.failed()) return Say(why, failure), std::string();
    return bytes;
}

Failure TakenRecovery::remove() {
    if (lock_fd_ < 0) return ErrorCode::kEmpty;
    Failure failure;
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT) failure = SystemError(errno);
    // Kept with the file when the file stays, so that it is offered again.
    if (!failure.failed()) ::unlink(lock_path_.c_str());
    release();
    return failure;
}

}  // namespace marevisk
