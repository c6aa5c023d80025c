// Preloaded (LD_PRELOAD) into the program, makes one stage of writing its output files fail, as
// a full disk, a failing disk or a refusing file system would. MAREVISK_FAIL names the stage:
//   create  creating the temporary file beside the output (EACCES)
//   write   writing it (ENOSPC), through write() or a stream's fwrite()
//   fsync   flushing it to the disk (EIO)
//   rename  putting it in place (EACCES)
// Only the program's own temporary files (".mvk-…") are touched; everything else works.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static int failing(const char* stage) {
    const char* chosen = getenv("MAREVISK_FAIL");
    return chosen && strcmp(chosen, stage) == 0;
}

static int temporary_name(const char* path) {
    return path && strstr(path, ".mvk-") != NULL;
}

// Whether the descriptor is open on one of the temporary files.
static int temporary_fd(int fd) {
    char link[64], target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return 0;
    target[n] = '\0';
    return temporary_name(target);
}

int open(const char* path, int flags, ...) {
    static int (*real)(const char*, int, ...) = NULL;
    if (!real) real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = (mode_t)va_arg(args, int);
        va_end(args);
    }
    if (failing("create") && temporary_name(path) && (flags & O_CREAT)) {
        errno = EACCES;
        return -1;
    }
    return real(path, flags, mode);
}

ssize_t write(int fd, const void* data, size_t size) {
    static ssize_t (*real)(int, const void*, size_t) = NULL;
    if (!real) real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    if (fd > 2 && failing("write") && temporary_fd(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, data, size);
}

// Streams write through the C library's own calls, which no preload reaches: their fwrite is.
size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    static size_t (*real)(const void*, size_t, size_t, FILE*) = NULL;
    if (!real) real = (size_t(*)(const void*, size_t, size_t, FILE*))dlsym(RTLD_NEXT, "fwrite");
    if (failing("write") && fileno(stream) > 2 && temporary_fd(fileno(stream))) {
        errno = ENOSPC;
        return 0;
    }
    return real(data, size, count, stream);
}

int fsync(int fd) {
    static int (*real)(int) = NULL;
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    if (failing("fsync") && temporary_fd(fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*) = NULL;
    if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    if (failing("rename") && temporary_name(from)) {
        errno = EACCES;
        return -1;
    }
    return real(from, to);
}
