// Preloaded (LD_PRELOAD) into the program, makes its run look like one on a machine without
// libheif: dlopen refuses every library whose name starts with "libheif" and hands every other
// name to the real dlopen.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <string.h>

void* dlopen(const char* name, int flags) {
    static void* (*real)(const char*, int) = NULL;
    if (!real) real = (void* (*)(const char*, int))dlsym(RTLD_NEXT, "dlopen");
    if (name && strncmp(name, "libheif", 7) == 0) return NULL;
    return real(name, flags);
}
