#include "core/io/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>

#include "core/pixels/picture_limits.h"

namespace marevisk {
namespace {

void Say(Failure* why, Failure what) {
    if (why) *why = what;
}

Failure SystemError(int err) {
    return Failure(ErrorCode::kSystem, err);
}

// The temporary files being written now, for RemoveTemporaryFiles. A slot is claimed, filled,
// then published; the handler only reads published slots.
struct TemporarySlot {
    // 0 free, 1 being filled or cleared, 2 published, 3 being removed by the cleanup
    std::atomic<int> state{0};
    char name[4096];
};
TemporarySlot g_temporaries[kTemporarySlots];

TemporarySlot* Remember(const std::string& temp) {
    if (temp.size() >= sizeof TemporarySlot::name) return nullptr;
    for (TemporarySlot& slot : g_temporaries) {
        int free = 0;
        if (!slot.state.compare_exchange_strong(free, 1)) continue;
        temp.copy(slot.name, temp.size());
        slot.name[temp.size()] = '\0';
        slot.state.store(2);
        return &slot;
    }
    return nullptr;  // too many at once: this one is simply not cleaned up on an interrupt
}

void Forget(TemporarySlot* slot) {
    if (!slot) return;
    // Waits out a cleanup that is reading the name, so that the slot is never filled again
    // under it.
    int published = 2;
    while (!slot->state.compare_exchange_weak(published, 1)) published = 2;
    slot->state.store(0);
}

// A temporary file being written, remembered for RemoveTemporaryFiles from before it exists
// until it is gone or has become the target: an interrupt at any moment between leaves nothing.
struct Temporary {
    std::string name;
    TemporarySlot* slot = nullptr;
    int fd = -1;
    // A second descriptor of the file, holding its lock until the file is gone or in place: the
    // sign, for RemoveLeftTemporaryFiles, that a live writer still has it.
    int lock = -1;

    Temporary() = default;
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    // Removes the file unless kept() was called.
    ~Temporary() {
        if (fd >= 0) ::close(fd);
        if (!name.empty()) ::unlink(name.c_str());
        if (lock >= 0) ::close(lock);
        Forget(slot);
    }
    // It has become the target (or was removed): nothing is left to remove.
    void kept() {
        name.clear();
        if (lock >= 0) ::close(lock);
        lock = -1;
        Forget(slot);
        slot = nullptr;
    }
};

// A new, empty file in the folder of `path` with a short name of its own (so that a target name
// at the file system's length limit still works), created with the permissions a new file gets
// under the process's umask. False with errno set when it cannot be made. The name is published
// for an interrupt before the file is created; a name taken already (the random part repeated)
// is never opened, and an interrupt just then removes nothing of ours or anyone's but that
// name, which only this program makes.
bool CreateTemporaryBeside(const std::string& path, Temporary& temp) {
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".mvk-%08x%04x", unsigned(random()),
                      counter.fetch_add(1) & 0xffffu);
        const std::string candidate = folder + name;
        TemporarySlot* slot = Remember(candidate);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temp.name = candidate, temp.slot = slot, temp.fd = fd;
            // Locked at once, for as long as the file is ours; the stream that writes it may
            // close `fd` before the file is put in place.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) temp.lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
            return true;
        }
        const int err = errno;
        Forget(slot);
        if (err != EEXIST) return errno = err, false;
    }
    errno = EEXIST;
    return false;
}

// Copies the whole of `from` into the open `to`. 0 or errno.
int CopyInto(const char* from, int to) {
    const int in = ::open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    char buffer[1 << 16];
    int err = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            break;
        }
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, buffer + done, std::size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                err = w < 0 ? errno : ENOSPC;
                break;
            }
            done += w;
        }
        if (err) break;
    }
    ::close(in);
    return err;
}

// Errors that say the file system cannot do what was asked, as opposed to what it found.
bool Unsupported(int err) {
    return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP || err == EPERM;
}

// Puts the finished temporary file at `path` unless something is there already (EEXIST then).
// Atomically where the file system renames without replacing; else through a hard link, which
// appears whole or not at all; else (no hard links: vfat, exFAT) the name is claimed by an
// exclusive create and the bytes copied in, the claimed file removed by an interrupt until it is
// whole. 0 or errno; the temporary file is gone either way on success.
int PlaceWithoutReplacing(Temporary& temp, const std::string& path) {
    if (::renameat2(AT_FDCWD, temp.name.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return temp.kept(), 0;
    const int refused = errno;  // EEXIST: something is there
    if (refused != EINVAL && refused != ENOSYS && refused != ENOTSUP && refused != EOPNOTSUPP)
        return refused;
    if (::link(temp.name.c_str(), path.c_str()) == 0) return 0;  // the temporary one goes
    if (!Unsupported(errno)) return errno;
    Temporary claimed;
    claimed.slot = Remember(path);
    claimed.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (claimed.fd < 0) {
        const int err = errno;
        claimed.kept();  // nothing of ours at `path`
        return err;
    }
    claimed.name = path;
    int err = CopyInto(temp.name.c_str(), claimed.fd);
    if (err == 0 && ::fsync(claimed.fd) != 0) err = errno;
    if (::close(claimed.fd) != 0 && err == 0) err = errno;
    claimed.fd = -1;
    if (err == 0) claimed.kept();
    return err;
}

}  // namespace

void RemoveTemporaryFiles() {
    for (TemporarySlot& slot : g_temporaries) {
        int published = 2;
        if (!slot.state.compare_exchange_strong(published, 3)) continue;
        ::unlink(slot.name);
        slot.state.store(2);
    }
}

namespace {

void OnInterrupt(int signal) {
    RemoveTemporaryFiles();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void RemoveTemporaryFilesOnInterrupt() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, OnInterrupt);
}

std::string ReadWholeFile(const std::string& path, Failure* why) {
    if (path.empty()) return Say(why, ErrorCode::kEmpty), std::string();
    // Non-blocking, so that a named pipe or a device chosen by mistake cannot hang the caller in
    // open(); anything but a regular file is refused before a byte is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Say(why, SystemError(errno)), std::string();
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Say(why, ErrorCode::kNotAFile), std::string();
    }
    if (st.st_size > kMaxPictureFileBytes) {
        ::close(fd);
        return Say(why, ErrorCode::kFileTooLarge), std::string();
    }
    std::string bytes(std::size_t(st.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // a read that stops early gives what was read
        got += std::size_t(n);
    }
    ::close(fd);
    bytes.resize(got);
    if (bytes.empty()) Say(why, ErrorCode::kEmpty);
    return bytes;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, Failure* why) {
    if (path.empty()) return Say(why, ErrorCode::kEmpty), false;
    Temporary temp;
    if (!CreateTemporaryBeside(path, temp)) return Say(why, SystemError(errno)), false;
    std::size_t done = 0;
    int err = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(temp.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        done += std::size_t(n);
    }
    if (err == 0 && ::fsync(temp.fd) != 0) err = errno;
    if (::close(temp.fd) != 0 && err == 0) err = errno;
    temp.fd = -1;
    if (err == 0 && ::rename(temp.name.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) return Say(why, SystemError(err)), false;
    temp.kept();
    return true;
}

}  // namespace marevisk

namespace marevisk {

Failure WriteFileThrough(const std::string& path, const std::function<Failure(std::FILE*)>& write,
                         FileReplace replace) {
    if (path.empty()) return ErrorCode::kEmpty;
    Temporary temp;
    if (!CreateTemporaryBeside(path, temp)) return SystemError(errno);
    std::FILE* file = ::fdopen(temp.fd, "wb");
    if (!file) return SystemError(errno);
    temp.fd = -1;  // the stream closes it
    Failure result;
    try {
        result = write(file);
    } catch (...) {
        // Whatever `write` throws (out of memory in an encoder), no partial file stays.
        std::fclose(file);
        throw;
    }
    if (!result.failed() && std::fflush(file) != 0) result = SystemError(errno);
    if (!result.failed() && ::fsync(::fileno(file)) != 0) result = SystemError(errno);
    if (std::fclose(file) != 0 && !result.failed()) result = SystemError(errno);
    if (result.failed()) return result;
    if (replace == FileReplace::kReplace) {
        if (::rename(temp.name.c_str(), path.c_str()) != 0) return SystemError(errno);
        temp.kept();
        return result;
    }
    if (const int err = PlaceWithoutReplacing(temp, path); err != 0) return SystemError(err);
    return result;
}

}  // namespace marevisk

namespace marevisk {

namespace {

// ".mvk-" and twelve hexadecimal digits: the names CreateTemporaryBeside gives.
bool IsTemporaryName(const char* name) {
    if (std::strncmp(name, ".mvk-", 5) != 0) return false;
    for (int i = 5; i < 17; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    return name[17] == '\0';
}

}  // namespace

int RemoveLeftTemporaryFiles(const std::string& folder) {
    const std::string base = folder.empty() ? std::string(".") : folder;
    DIR* dir = ::opendir(base.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name)) continue;
        const std::string path = base + "/" + entry->d_name;
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        // Locked: a live writer, of this run or another on the same folder, still has it.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.c_str()) == 0) ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

}  // namespace marevisk
