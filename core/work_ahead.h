// Work begun on a helper thread before its result is needed. Whichever thread comes to it first
// does it: the helper if it got to run in time, else the thread that needs the result, which so
// never waits for a helper the system has not scheduled yet (on a busy machine it may not be).
#pragma once
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <utility>

namespace marevisk {

template <class T>
class WorkAhead {
  public:
    explicit WorkAhead(std::function<T()> work)
        : state_(std::make_shared<State>(std::move(work))),
          helper_([state = state_] { state->runUnlessTaken(); }) {}
    ~WorkAhead() { helper_.join(); }
    WorkAhead(const WorkAhead&) = delete;
    WorkAhead& operator=(const WorkAhead&) = delete;

    // The result: done here if the helper has not begun, else waited for. Once only.
    T take() {
        state_->runUnlessTaken();
        return state_->result.get();
    }

  private:
    struct State {
        explicit State(std::function<T()> w) : work(std::move(w)), result(done.get_future()) {}
        void runUnlessTaken() {
            if (taken.exchange(true)) return;
            try {
                done.set_value(work());
            } catch (...) {
                done.set_exception(std::current_exception());
            }
        }
        std::function<T()> work;
        std::atomic<bool> taken{false};
        std::promise<T> done;
        std::future<T> result;
    };

    std::shared_ptr<State> state_;
    std::thread helper_;
};

}  // namespace marevisk
