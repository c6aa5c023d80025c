// How long work reports how far it is and learns that it should stop. Called from the thread
// doing the work.
#pragma once
#include <algorithm>

namespace marevisk {

class WorkProgress {
  public:
    virtual ~WorkProgress() = default;
    virtual bool cancelled() const = 0;
    // `done` of `total` steps of the current phase.
    virtual void report(long long done, long long total) = 0;
};

// Splits one progress into consecutive parts: the part from `from` to `to` (fractions of the
// whole) of `outer`, which may be null.
class ProgressPart : public WorkProgress {
  public:
    ProgressPart(WorkProgress* outer, double from, double to)
        : outer_(outer), from_(from), to_(to) {}
    bool cancelled() const override { return outer_ && outer_->cancelled(); }
    void report(long long done, long long total) override {
        if (!outer_ || total <= 0) return;
        constexpr long long kSteps = 1000000;
        const double f = from_ + (to_ - from_) * std::clamp(double(done) / double(total), 0.0, 1.0);
        outer_->report((long long)(f * kSteps), kSteps);
    }

  private:
    WorkProgress* outer_;
    double from_, to_;
};

}  // namespace marevisk
