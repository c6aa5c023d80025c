// How long work reports how far it is and learns that it should stop. Called from the thread
// doing the work.
#pragma once

namespace marevisk {

class WorkProgress {
  public:
    virtual ~WorkProgress() = default;
    virtual bool cancelled() const = 0;
    // `done` of `total` steps of the current phase.
    virtual void report(long long done, long long total) = 0;
};

}  // namespace marevisk
