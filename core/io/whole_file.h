// Reading and writing whole files.
#pragma once
#include <string>

#include "core/io/failure.h"

namespace marevisk {

// The file's bytes; empty when the path is empty or the file cannot be opened or read.
// `why`, when given, says why nothing came back (files over the picture limit are refused).
[[nodiscard]] std::string ReadWholeFile(const std::string& path, Failure* why = nullptr);

// Writes `bytes` to `path` through a temporary file beside it that is renamed into place, so a
// failure never leaves a shortened file and never destroys an existing one. False on failure,
// with `why` saying why when given.
[[nodiscard]] bool WriteWholeFile(const std::string& path, const std::string& bytes,
                                  Failure* why = nullptr);

}  // namespace marevisk

#include <cstdio>
#include <functional>

namespace marevisk {

enum class FileReplace { kReplace, kKeepExisting };

// Writes a file through `write`, which gets a temporary file opened beside `path`. When `write`
// succeeds the temporary file is flushed and renamed into place; otherwise, or when that fails,
// it is removed, so no partial file is ever left and an existing file stays untouched. With
// kKeepExisting an existing `path` is never replaced (kSystem with EEXIST), atomically.
Failure WriteFileThrough(const std::string& path, const std::function<Failure(std::FILE*)>& write,
                         FileReplace replace = FileReplace::kReplace);

// How many temporary files can be written at once with the promise that an interrupt removes
// them.
inline constexpr int kTemporarySlots = 64;

// Removes the temporary files that are being written at this moment. Async-signal-safe: for a
// handler of an interrupt, so that stopping the program leaves no partial file behind.
void RemoveTemporaryFiles();

// Removes, from `folder` ("" for the working folder), the temporary files that runs of this
// program left when they were killed outright (SIGKILL, a lost machine), before they could remove
// them. A file a live run is still writing is locked, and stays. How many were removed.
int RemoveLeftTemporaryFiles(const std::string& folder);

// Has SIGINT, SIGTERM and SIGHUP remove the temporary files before they end the program as they
// would have: no partial file is left by Ctrl+C, a shutdown or a closed terminal.
void RemoveTemporaryFilesOnInterrupt();

}  // namespace marevisk
