// The way back to the engine's thread (the window's) for work done elsewhere: a poster takes
// a task on any thread and has it run later on the engine's thread, in the order posted. The
// window's TUiThread supplies one (win/UiThread.h: its TUiPost, which drops what comes after
// the window is gone); tests give their own queue. An empty poster means there is no such
// thread: the work runs in place instead.
#pragma once

#include <functional>

namespace tapistro {

using TPostTask = std::function<void()>;
using TPost = std::function<void(TPostTask task)>;

}  // namespace tapistro
