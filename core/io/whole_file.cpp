#include "core/io/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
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

// A new, empty file in the folder of `path` with a short name of its own (so that a target name
// at the file system's length limit still works), created with the permissions a new file gets
// under the process's umask. Returns its descriptor and name, or -1 with errno set.
int CreateTemporaryBeside(const std::string& path, std::string& temp) {
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".mvk-%08x%04x", unsigned(random()),
                      counter.fetch_add(1) & 0xffffu);
        temp = folder + name;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The temporary files being written now, for RemoveTemporaryFiles. A slot is claimed, filled,
// then published; the handler only reads published slots.
struct TemporarySlot {
    std::atomic<int> state{0};  // 0 free, 1 being filled or cleared, 2 published
    char name[4096];
};
TemporarySlot g_temporaries[64];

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
    slot->state.store(1);
    slot->state.store(0);
}

}  // namespace

void RemoveTemporaryFiles() {
    for (TemporarySlot& slot : g_temporaries)
        if (slot.state.load() == 2) ::unlink(slot.name);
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
    std::string temp;
    const int fd = CreateTemporaryBeside(path, temp);
    if (fd < 0) return Say(why, SystemError(errno)), false;
    std::size_t done = 0;
    int err = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        done += std::size_t(n);
    }
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return Say(why, SystemError(err)), false;
    }
    return true;
}

}  // namespace marevisk

namespace marevisk {

Failure WriteFileThrough(const std::string& path, const std::function<Failure(std::FILE*)>& write,
                         FileReplace replace) {
    if (path.empty()) return ErrorCode::kEmpty;
    std::string temp;
    const int fd = CreateTemporaryBeside(path, temp);
    if (fd < 0) return SystemError(errno);
    TemporarySlot* remembered = Remember(temp);
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        Forget(remembered);
        return SystemError(err);
    }
    Failure result = write(file);
    if (!result.failed() && std::fflush(file) != 0) result = SystemError(errno);
    if (!result.failed() && ::fsync(::fileno(file)) != 0) result = SystemError(errno);
    if (std::fclose(file) != 0 && !result.failed()) result = SystemError(errno);
    if (!result.failed()) {
        // A hard link never replaces what is there: the name appears whole or not at all.
        const int moved = replace == FileReplace::kReplace ? ::rename(temp.c_str(), path.c_str())
                                                           : ::link(temp.c_str(), path.c_str());
        if (moved != 0)
            result = SystemError(errno);
        else if (replace == FileReplace::kKeepExisting)
            ::unlink(temp.c_str());
    }
    if (result.failed()) ::unlink(temp.c_str());
    Forget(remembered);
    return result;
}

}  // namespace marevisk
