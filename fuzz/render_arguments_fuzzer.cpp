// Any bytes as the words after `render` (split at NUL bytes): a command or a reason, never a
// crash, and a command's numbers within their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cli/arguments.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace marevisk::cli;
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back() += char(data[i]);
    }
    ArgumentError error;
    const std::optional<RenderCommand> command = ParseRenderArguments(words, error);
    if (!command) {
        if (error.problem == ArgumentProblem::kNone) std::abort();
        return 0;
    }
    if (command->jobs < 0 || command->jobs > kMostJobs) std::abort();
    const RenderRequest& r = command->request;
    if (r.quality < 1 || r.quality > 100) std::abort();
    for (const TitleRequest& t : r.titles)
        if (t.at && ((*t.at)[0] < -kMostPlace || (*t.at)[0] > kMostPlace ||
                     (*t.at)[1] < -kMostPlace || (*t.at)[1] > kMostPlace))
            std::abort();
    return 0;
}
