// The command line of `marevisk render`, checked option by option. Problems come back as a code
// with the option and value they concern; the caller words them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/render_request.h"
#include "app/cli/shard.h"

namespace marevisk::cli {

enum class ArgumentProblem : std::uint8_t {
    kNone,
    kUnknownOption,    // an option this command does not have
    kMissingValue,     // an option that needs a value came last
    kBadValue,         // a value of the wrong form
    kBadTitleNumber,   // N outside 1..5 in N=VALUE
    kMissingOutput,    // neither -o nor --out-dir (with --batch)
    kBadOutputKind,    // an output name whose extension is no kind we write
    kConflict,         // options that exclude each other (-o with --batch, --out-dir without it)
    kUnexpected,       // a bare word where none belongs
    kDuplicateOutput,  // a batch row's output file is an earlier row's (option: the file,
                       // value: the earlier line)
};

struct ArgumentError {
    ArgumentProblem problem = ArgumentProblem::kNone;
    std::string option;  // as written, e.g. "--colour"
    std::string value;
};

// The ranges numbers are checked against before they are used.
inline constexpr int kMostPlace = 1'000'000;  // places (--at, --sheet), either way, in pixels
inline constexpr int kMostJobs = 64;          // --jobs; as many temporary files at once

struct RenderCommand {
    bool help = false;
    RenderRequest request;           // one placard, or the defaults of every row of a batch
    std::string batch;               // CSV file; empty for one placard
    std::string out_dir;             // with a batch
    bool overwrite = false;          // replace existing files
    bool accept_damaged = false;     // use pictures with rows missing, as far as they were read
    int jobs = 0;                    // parallel renders; 0: one per core
    std::uint64_t memory_limit = 0;  // bytes one render may take; 0: the machine's default
    std::optional<Shard> shard;      // --shard: this run's rows of a batch
    int shard_count = 0;             // --shard-count, for JOB_COMPLETION_INDEX; 0 when not given
    std::string manifest;            // --manifest: where the batch's JSON lines go
};

// Parses the words after "render". On failure `error` says what and the result is empty.
std::optional<RenderCommand> ParseRenderArguments(const std::vector<std::string>& args,
                                                  ArgumentError& error);

// Applies one per-title or whole-placard setting, as written on the command line ("--colour",
// "2=#ff0000") or as a batch column ("colour2", "#ff0000"). Shared by both, so that a column and
// an option can never mean different things.
ArgumentProblem ApplyOption(const std::string& name, const std::string& value,
                            RenderRequest& request);
ArgumentProblem ApplyColumn(const std::string& column, const std::string& value,
                            RenderRequest& request);

// A colour as #RRGGBB or a name of the colour picker's palette (Chinese or English).
std::optional<std::uint32_t> ParseColour(const std::string& text);

// The palette's names as ParseColour takes them, in the picker's order, each "english/中文": what
// a refused colour could have been.
std::vector<std::string> ColourNames();

}  // namespace marevisk::cli
