// Recovery files: the open document written aside while it changes, so that a crash loses
// nothing. Each running program owns one slot in a shared folder, marked by a lock file it holds
// locked for its whole life; the operating system drops that lock when the process ends in any
// way (a crash, kill -9), which is how a later start tells a file left behind from one still in
// use. A slot's two files share a stem, "<pid>-<16 lowercase hex digits>": "<stem>.marevisk" is the
// recovery file and "<stem>.lock" its lock. The random part keeps a reused pid from meeting an
// old name. Anything else in the folder (other names, symbolic links, folders, the temporary files
// of a write in progress) is never read, listed or removed.
//
// At start: SweepStaleLocks, then FindLeftRecoveries, then Take for each file offered, and Claim
// for the program's own slot.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/failure.h"
#include "core/pixels/picture_limits.h"

namespace marevisk {

// The largest recovery file written or read: a project holds the picture as read (up to
// kMaxPictureFileBytes), placard.json (64 MiB at most), a thumbnail (16 MiB at most) and the
// zip's own headers; the rest is room for those headers.
inline constexpr std::int64_t kMaxRecoveryFileBytes = kMaxPictureFileBytes + (96LL << 20);

// The folder of recovery files: $XDG_STATE_HOME/marevisk when XDG_STATE_HOME is an absolute path,
// else $HOME/.local/state/marevisk (a relative or empty XDG_STATE_HOME is ignored, as the XDG
// rule says). Without an absolute HOME, the home folder of the user's account; empty when there
// is none.
std::string RecoveryFolder();

// This program's own slot: its lock file, held locked for the life of the object, and the
// recovery file beside it. Move-only. A crash leaves the recovery file (the point of it) and an
// unlocked lock file; both are then found by FindLeftRecoveries and SweepStaleLocks.
class RecoverySlot {
  public:
    // A new slot in `folder`, created (mode 0700, with any missing parents) when missing. Never
    // takes a name that exists. Nothing when the folder cannot be made or written, with `why`.
    static std::optional<RecoverySlot> Claim(const std::string& folder, Failure* why = nullptr);

    RecoverySlot(RecoverySlot&& other) noexcept;
    RecoverySlot& operator=(RecoverySlot&& other) noexcept;
    RecoverySlot(const RecoverySlot&) = delete;
    RecoverySlot& operator=(const RecoverySlot&) = delete;
    // Unlocks and removes the lock file, but not the recovery file: a normal close calls
    // discard() first.
    ~RecoverySlot();

    // Replaces the recovery file with `bytes` at once (through a temporary file and a rename): a
    // crash at any moment leaves the old bytes or the new ones, never a mix (and, in the middle
    // of a write, a temporary file that nothing here reads). Refuses more than
    // kMaxRecoveryFileBytes (kFileTooLarge), so that what is written can be read back; kSystem
    // with errno when the system refuses.
    Failure write(std::string_view bytes);
    // Removes the recovery file and keeps the slot, so that a later write() can fill it again.
    void discard();
    // The recovery file (which exists only between a write() and a discard()).
    const std::string& path() const { return path_; }

  private:
    RecoverySlot(std::string path, std::string lock_path, int lock_fd);
    void release();

    std::string path_;
    std::string lock_path_;
    int lock_fd_ = -1;
};

// A recovery file whose program no longer runs.
struct LeftRecovery {
    std::string path;
    std::int64_t modified_ns = 0;  // when it was last written, since the epoch
};

// The recovery files in `folder` whose lock file is missing or locked by no one, newest first.
// Files of running programs (this one included) and files that another program has taken are
// never listed. A recovery file that is not a regular file, or whose lock file is not one, is
// left out. Empty when the folder is missing. Changes nothing.
std::vector<LeftRecovery> FindLeftRecoveries(const std::string& folder);

// Removes the lock files in `folder` that have no recovery file and are locked by no one: left by
// a program that ended before it changed anything, or that crashed after discard().
void SweepStaleLocks(const std::string& folder);

// A left recovery file held for this program to restore or throw away: its lock file is locked
// (and made when it was missing), so no other program takes it at the same time. Move-only.
// Destroyed without remove(), it only unlocks, and the file is offered again at the next start.
class TakenRecovery {
  public:
    // Nothing when the file's name is not a recovery file's, when its lock file is not a regular
    // file, when another program holds it, or when the file is gone by now or is no regular file
    // (then its lock file is removed, having nothing to guard).
    static std::optional<TakenRecovery> Take(const LeftRecovery& left, Failure* why = nullptr);

    TakenRecovery(TakenRecovery&& other) noexcept;
    TakenRecovery& operator=(TakenRecovery&& other) noexcept;
    TakenRecovery(const TakenRecovery&) = delete;
    TakenRecovery& operator=(const TakenRecovery&) = delete;
    ~TakenRecovery();

    // The file's bytes; empty with `why` when it cannot be read (kSystem), is not a regular file
    // (kNotAFile), is over kMaxRecoveryFileBytes (kFileTooLarge), is empty (kEmpty) or gives fewer
    // bytes than its size (kCutOff).
    std::string read(Failure* why = nullptr) const;
    // Removes the recovery file, then its lock file, and lets go. A crash in between leaves only
    // a lock file locked by no one, which SweepStaleLocks removes.
    Failure remove();
    const std::string& path() const { return path_; }

  private:
    TakenRecovery(std::string path, std::string lock_path, int lock_fd);
    void release();

    std::string path_;
    std::string lock_path_;
    int lock_fd_ = -1;
};

}  // namespace marevisk
