// Preloaded (LD_PRELOAD) into the program, makes its files look like ones on a file system
// without hard links and without renaming that refuses to replace (vfat, exFAT): link() fails
// with EPERM and renameat2() with EINVAL, as they do there.
#define _GNU_SOURCE
#include <errno.h>
#include <stdio.h>
#include <unistd.h>

int link(const char* from, const char* to) {
    (void)from, (void)to;
    errno = EPERM;
    return -1;
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned int flags) {
    (void)from_dir, (void)from, (void)to_dir, (void)to, (void)flags;
    errno = EINVAL;
    return -1;
}
