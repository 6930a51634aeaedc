// A thread starter for the engine's workers that fails as a system with no thread to give
// does (std::system_error), a given number of times before it starts threads as usual.
#pragma once

#include <atomic>
#include <system_error>
#include <thread>

#include "engine/threads/ThreadStart.h"

namespace tapistro::test {

class TFailingThreadStarts {
public:
    explicit TFailingThreadStarts(int failures) : failuresLeft_(failures) {}

    TStartThread Starter()
    {
        return [this](TThreadBody body) {
            if (failuresLeft_.fetch_sub(1) > 0)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            return std::thread(std::move(body));
        };
    }

private:
    std::atomic<int> failuresLeft_;
};

}  // namespace tapistro::test
