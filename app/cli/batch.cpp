/*
 * Turns a CSV table into one render request per row and runs them on a pool of worker threads.
 * CheckColumns first tests each header name by applying an empty cell to a spare request.
 * PlanBatch then lays every row over the command line's defaults, joins its output name to the
 * output folder, and marks rows whose values, output or file name fail. RunBatch prepares the rows
 * one at a time on the calling thread and passes each row's remaining work through a queue to the
 * workers. The queue holds at most twice as many rows as there are workers. The mutex guards the
 * queue, the outcomes, the count of prepared rows and the progress count.
 */
#include "app/cli/batch.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <thread>

#include "core/io/whole_file.h"

namespace marevisk::cli {

// Every job writes one file at a time; an interrupt removes them all.
static_assert(kMostJobs <= kTemporarySlots);

namespace {

// A row's work, whatever it throws: a failure of that row.
template <class Work>
auto Guarded(Work&& work, RowOutcome& failed) -> decltype(work()) {
    // Whatever `work` throws ends up in `failed`, and the caller gets an empty result. Running out
    // of memory is kept apart from every other failure.
    try {
        return work();
    } catch (const std::bad_alloc&) {
        failed = {false, {}, RowOutcome::Broke::kOutOfMemory};
    } catch (const std::exception& e) {
        failed = {false, e.what(), RowOutcome::Broke::kException};
    } catch (...) {
        failed = {false, {}, RowOutcome::Broke::kException};
    }
    // The empty result is a default RowOutcome, or an empty RowWork, which RunBatch treats as
    // "outcome already set".
    return {};
}

}  // namespace

bool CheckColumns(const std::vector<std::string>& header, std::string& bad_column) {
    for (const std::string& column : header) {
        RenderRequest probe;
        // An empty cell leaves a known setting at its default, or clears a title's text, so either
        // way the result is kNone. Only an unknown name or a bad title number can come back here,
        // and those two are what stop the batch.
        const ArgumentProblem p = ApplyColumn(column, "", probe);
        if (p == ArgumentProblem::kUnknownOption || p == ArgumentProblem::kBadTitleNumber) {
            bad_column = column;
            return false;
        }
    }
    return true;
}

std::vector<BatchItem> PlanBatch(const CsvTable& table, const RenderRequest& defaults,
                                 const std::string& out_dir) {
    std::vector<BatchItem> items;
    items.reserve(table.rows.size());
    std::map<std::string, int> outputs;  // each output file, by the line that makes it
    for (const CsvRow& row : table.rows) {
        BatchItem item;
        item.line = row.line;
        // The command line gives the defaults, but each row must name its own output, so the
        // inherited output is cleared.
        item.request = defaults;
        item.request.out.clear();
        for (std::size_t c = 0; c < table.header.size(); ++c) {
            // A row with fewer fields than the header gets empty cells, which keep their defaults.
            const std::string value = c < row.fields.size() ? row.fields[c] : std::string();
            const ArgumentProblem p = ApplyColumn(table.header[c], value, item.request);
            if (p != ArgumentProblem::kNone) {
                item.problem = p, item.column = table.header[c], item.value = value;
                // The first bad column ends the row, and later columns are not applied.
                break;
            }
        }
        if (item.problem == ArgumentProblem::kNone && item.request.out.empty())
            item.problem = ArgumentProblem::kMissingOutput, item.column = "out";
        // Joined for a row that failed too, for the manifest, when its file was read.
        if (!item.request.out.empty() && item.request.out[0] != '/')
            item.request.out =
                out_dir + (out_dir.empty() || out_dir.back() == '/' ? "" : "/") + item.request.out;
        if (item.problem == ArgumentProblem::kNone) {
            const std::string file =
                std::filesystem::path(item.request.out).lexically_normal().string();
            const auto [earlier, fresh] = outputs.emplace(file, item.line);
            // The first row keeps the file. A later row gets kDuplicateOutput, with the file as
            // its column and the first row's line number as its value.
            if (!fresh)
                item.problem = ArgumentProblem::kDuplicateOutput, item.column = item.request.out,
                item.value = std::to_string(earlier->second);
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<RowOutcome> RunBatch(
    const std::vector<BatchItem>& items, int threads,
    const std::function<RowWork(const BatchItem&, RowOutcome&, const Ahead&)>& prepare,
    const std::function<void(int, int)>& progress) {
    // No row index can be this large, so it marks queue entries that are work handed ahead rather
    // than rows.
    constexpr std::size_t kAhead = std::size_t(-1);  // the index of work handed ahead
    std::vector<RowOutcome> outcomes(items.size());
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::pair<std::size_t, RowWork>> queue;
    bool closed = false;
    std::size_t prepared = 0;  // the items prepared so far, in order
    int done = 0;
    const int total = int(items.size());
    // At least one worker and at most kMostJobs, whatever `threads` asks for.
    const int workers = std::clamp(threads, 1, kMostJobs);
    const std::size_t capacity = std::size_t(2 * workers);
    // Takes the lock as an argument so that it is only called with the lock held; this is what
    // keeps progress calls one at a time.
    const auto finished = [&](std::unique_lock<std::mutex>&) {
        if (progress) progress(++done, total);
    };
    const auto work = [&] {
        std::unique_lock guard(lock);
        for (;;) {
            changed.wait(guard, [&] { return closed || !queue.empty(); });
            // Workers leave only once the queue is closed and empty, so everything queued before
            // closing still runs.
            if (queue.empty()) return;
            const std::size_t index = queue.front().first;
            const RowWork job = std::move(queue.front().second);
            queue.pop_front();
            changed.notify_all();  // room for the preparing thread
            if (index == kAhead) {
                guard.unlock();
                try {
                    // Work handed ahead has no row, so it records no outcome and does not count
                    // towards progress.
                    job(false);
                } catch (...) {
                    // Only a head start: the rows that need it do it again and meet the failure.
                }
                guard.lock();
                continue;
            }
            // True only when this row was the last one prepared and nothing is waiting behind it.
            // With a single worker it is always false.
            const bool last = workers > 1 && queue.empty() && prepared == items.size();
            guard.unlock();
            RowOutcome broke;
            RowOutcome outcome = Guarded([&] { return job(last); }, broke);
            // If the row's work threw, the failure replaces whatever it returned.
            if (broke.broke != RowOutcome::Broke::kNo) outcome = std::move(broke);
            guard.lock();
            outcomes[index] = std::move(outcome);
            finished(guard);
        }
    };
    const Ahead ahead = [&](AheadWork early) {
        {
            const std::lock_guard guard(lock);
            // Work handed ahead skips the capacity wait, so the preparing thread that hands it
            // cannot block on its own queue.
            queue.emplace_back(kAhead, [early = std::move(early)](bool) {
                early();
                return RowOutcome();
            });
        }
        changed.notify_all();
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < workers; ++t) pool.emplace_back(work);
    for (std::size_t i = 0; i < items.size(); ++i) {
        RowOutcome outcome;
        RowWork job;
        if (items[i].problem == ArgumentProblem::kNone)
            job = Guarded([&] { return prepare(items[i], outcome, ahead); }, outcome);
        std::unique_lock guard(lock);
        if (!job) {
            // Rows with no work are finished at once under the lock, without a worker. This covers
            // a planned problem, a failure `prepare` recorded, and a throw Guarded caught.
            prepared = i + 1;
            outcomes[i] = std::move(outcome);
            finished(guard);
            continue;
        }
        // The preparing thread waits while 2 × workers entries are queued, so preparing never gets
        // far ahead of rendering.
        changed.wait(guard, [&] { return queue.size() < capacity; });
        // Counted before the row enters the queue, so a worker that takes the final row sees that
        // every row has been prepared.
        prepared = i + 1;
        queue.emplace_back(i, std::move(job));
        changed.notify_all();
    }
    {
        const std::lock_guard guard(lock);
        closed = true;
    }
    changed.notify_all();
    // Joining waits until every queued row has been run, so every outcome is written before it is
    // returned.
    for (std::thread& t : pool) t.join();
    return outcomes;
}

}  // namespace marevisk::cli
