// A batch: one placard per row of a table, rendered on several threads, each row on its own so
// that a bad row is reported and skipped while the others are made.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/cli/arguments.h"
#include "app/cli/csv_table.h"

namespace marevisk::cli {

// One row turned into a request, or why it could not be.
struct BatchItem {
    int line = 0;
    RenderRequest request;
    ArgumentProblem problem = ArgumentProblem::kNone;
    std::string column, value;  // what was wrong, with `problem`
};

// Header columns must each be a setting; otherwise `bad_column` names the first that is not.
[[nodiscard]] bool CheckColumns(const std::vector<std::string>& header, std::string& bad_column);

// The rows over the command line's defaults; `out` is taken inside `out_dir`. A row whose output
// file is an earlier row's is refused (kDuplicateOutput, naming the file and the earlier line):
// one would silently take the other's place.
std::vector<BatchItem> PlanBatch(const CsvTable& table, const RenderRequest& defaults,
                                 const std::string& out_dir);

// What became of one row.
struct RowOutcome {
    bool ok = false;
    std::string detail;  // the caller's words for a failure
    // Work that threw instead of failing: it fails that row alone, never the program.
    enum class Broke : std::uint8_t { kNo, kOutOfMemory, kException };
    Broke broke = Broke::kNo;  // with kException, `detail` holds what the exception said
    std::string column{};      // the column the failure is about, when it is one
    // The file made, for a manifest: its size and SHA-256, worked out on the row's own thread.
    std::uint64_t bytes = 0;
    std::string sha256{};
};

// The rest of a row's work, for a worker thread. `last`: no other row waits to be run, so with
// several workers the cores of those that finish first are free for this row's work.
using RowWork = std::function<RowOutcome(bool last)>;

// Work that rows use once it is done, handed to the workers while a row is still being prepared
// (a picture the rows share, decoded while the first of them is laid out): it is given out before
// any row prepared after it. Whatever it throws is dropped; a row that finds it not done does it
// itself.
using AheadWork = std::function<void()>;
using Ahead = std::function<void(AheadWork)>;

// Runs every item: `prepare` on the calling thread, in row order, returns the row's remaining
// work (or an empty function, having set the outcome itself), which runs on one of `threads`
// worker threads (at least one) while later rows are prepared; `prepare` may hand work ahead to
// the workers through its Ahead. `progress(done, total)` is called after each row, from one
// thread at a time. Items planned with a problem are neither prepared nor run; their outcome is a
// failure left to the caller to word. Outcomes come back by item.
std::vector<RowOutcome> RunBatch(
    const std::vector<BatchItem>& items, int threads,
    const std::function<RowWork(const BatchItem&, RowOutcome&, const Ahead&)>& prepare,
    const std::function<void(int, int)>& progress);

}  // namespace marevisk::cli
