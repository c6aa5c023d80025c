#include "app/cli/batch.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace marevisk::cli {

bool CheckColumns(const std::vector<std::string>& header, std::string& bad_column) {
    for (const std::string& column : header) {
        RenderRequest probe;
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
    for (const CsvRow& row : table.rows) {
        BatchItem item;
        item.line = row.line;
        item.request = defaults;
        item.request.out.clear();
        for (std::size_t c = 0; c < table.header.size(); ++c) {
            const std::string value = c < row.fields.size() ? row.fields[c] : std::string();
            const ArgumentProblem p = ApplyColumn(table.header[c], value, item.request);
            if (p != ArgumentProblem::kNone) {
                item.problem = p, item.column = table.header[c], item.value = value;
                break;
            }
        }
        if (item.problem == ArgumentProblem::kNone && item.request.out.empty())
            item.problem = ArgumentProblem::kMissingOutput, item.column = "out";
        if (item.problem == ArgumentProblem::kNone && item.request.out[0] != '/')
            item.request.out = out_dir + (out_dir.empty() || out_dir.back() == '/' ? "" : "/") +
                               item.request.out;
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<RowOutcome> RunBatch(const std::vector<BatchItem>& items, int threads,
                                 const std::function<RowOutcome(const RenderRequest&)>& render,
                                 const std::function<void(int, int)>& progress) {
    std::vector<RowOutcome> outcomes(items.size());
    std::atomic<std::size_t> next{0};
    std::mutex report;
    int done = 0;
    const int total = int(items.size());
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < items.size();) {
            if (items[i].problem == ArgumentProblem::kNone) outcomes[i] = render(items[i].request);
            const std::lock_guard lock(report);
            if (progress) progress(++done, total);
        }
    };
    const int n = std::clamp(threads, 1, std::max(1, total));
    std::vector<std::thread> pool;
    for (int t = 1; t < n; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    return outcomes;
}

}  // namespace marevisk::cli
