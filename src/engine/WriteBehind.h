// Writes made behind the thread that asks for them, on a thread of their own and one at a
// time: a write asked for while another waits replaces it, so a burst of changes costs only
// the write of the newest. What waits is still written at the end. The thread runs only while
// a write waits or runs: under Wine each thread holds about 1 MB of private memory.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tapistro {

class TWriteBehind {
public:
    // A write reports its own failure: it must not throw.
    using TWrite = std::function<void()>;

    TWriteBehind() = default;
    // Waits for the thread, which writes what waits.
    ~TWriteBehind();
    TWriteBehind(const TWriteBehind&) = delete;
    TWriteBehind& operator=(const TWriteBehind&) = delete;

    // Starts the thread when none runs.
    void Hand(TWrite write);
    // A write waits and has not begun.
    bool Waiting() const;
    // A write waits or runs.
    bool Busy() const;
    // Until no write waits or runs.
    void Wait();

private:
    void Run();

    mutable std::mutex mutex_;  // guards everything below
    std::condition_variable changed_;
    TWrite waiting_;
    bool running_ = false;
    bool threadRuns_ = false;  // it takes the writes; once it has let go of this, it only ends
    std::thread thread_;
};

}  // namespace tapistro
