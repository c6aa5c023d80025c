// Why something the plain code was asked to do did not happen: a short code, plus the
// operating system's error number for file operations. Wording belongs to the window layer.
#pragma once
#include <cstdint>

namespace marevisk {

enum class ErrorCode : std::uint8_t {
    kNone,
    kEmpty,          // no bytes: an empty file, or no path
    kNotAFile,       // a folder, a device, a pipe: not a regular file
    kFileTooLarge,   // over the file size limit for pictures
    kNotAPicture,    // no picture kind recognised by content
    kUnsupported,    // a recognised kind in a variant we do not decode (12-bit JPEG, OS/2 Huffman)
    kDamaged,        // the data contradicts itself (a picture's rows: some would not decode)
    kCutOff,         // the data ends early (a picture's: before any row, or before its last)
    kTooLarge,       // a side over the picture side limit
    kTooMuchMemory,  // decoding would need more memory than allowed
    kSystem,         // the operating system refused; see Failure::system_error
    kCancelled,      // the user stopped it
    kInternal,       // the work broke off with an exception of our own making: a fault of ours
};

// Whatever returns one has said whether it worked: the result is never dropped unread.
struct [[nodiscard]] Failure {
    ErrorCode code = ErrorCode::kNone;
    int system_error = 0;  // errno, with kSystem
    // With kTooMuchMemory, when a limit refused a block: its size and the limit, in bytes.
    std::uint64_t needed = 0, allowed = 0;

    constexpr Failure() = default;
    constexpr Failure(ErrorCode c, int err = 0) : code(c), system_error(err) {}  // NOLINT
    constexpr bool failed() const { return code != ErrorCode::kNone; }
    friend constexpr bool operator==(const Failure&, const Failure&) = default;
};

}  // namespace marevisk
