// How a worker makes its thread: the system's std::thread, or a test's, which may fail as the
// system does when it has no thread to give (std::system_error).
#pragma once

#include <functional>
#include <thread>

namespace tapistro {

using TThreadBody = std::function<void()>;
using TStartThread = std::function<std::thread(TThreadBody body)>;

inline std::thread StartSystemThread(TThreadBody body)
{
    return std::thread(std::move(body));
}

}  // namespace tapistro
