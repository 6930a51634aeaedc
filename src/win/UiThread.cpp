#include "win/UiThread.h"

#include <deque>
#include <mutex>
#include <utility>

#include "storage/StorageErrors.h"

namespace tapistro {

namespace {

constexpr wchar_t kUiThreadClass[] = L"TapistroUiThread";
// One message per function posted, so the functions keep their place among the thread's
// other posted messages, as a message of the window's own would.
constexpr UINT kRunTaskMessage = WM_APP;

}  // namespace

struct TUiPost::TState : std::enable_shared_from_this<TState> {
    HWND owner = nullptr;
    TErrorReport report;

    std::mutex mutex;       // guards the members below
    HWND window = nullptr;  // null once the TUiThread is gone
    std::deque<TUiTask> tasks;

    // The next function, or an empty one when it was dropped meanwhile.
    TUiTask TakeNext()
    {
        const std::lock_guard lock(mutex);
        if (tasks.empty()) return {};
        TUiTask task = std::move(tasks.front());
        tasks.pop_front();
        return task;
    }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message != kRunTaskMessage) return DefWindowProcW(window, message, wParam, lParam);
        auto* state = reinterpret_cast<TState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (!state) return 0;
        // A function may end the TUiThread (it closes the window): the state stays until it returns.
        const std::shared_ptr<TState> keep = state->shared_from_this();
        if (TUiTask task = keep->TakeNext()) RunReportingErrors(keep->owner, keep->report, task);
        return 0;
    }
};

// The push and the message go together under the lock, so a message that cannot be posted
// takes its function back out, and the window is not destroyed in between.
bool TUiPost::operator()(TUiTask task) const
{
    if (!state_ || !task) return false;
    const std::lock_guard lock(state_->mutex);
    if (!state_->window) return false;
    state_->tasks.push_back(std::move(task));
    if (PostMessageW(state_->window, kRunTaskMessage, 0, 0)) return true;
    state_->tasks.pop_back();
    return false;
}

namespace {

void RegisterUiThreadClass(HINSTANCE instance)
{
    static const bool registered = [instance] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = TUiPost::TState::WindowProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = kUiThreadClass;
        return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered) throw EOSError(u"Cannot register the window class of the window's thread", GetLastError());
}

}  // namespace

TUiThread::TUiThread(HWND owner, TErrorReport report) : state_(std::make_shared<TUiPost::TState>())
{
    state_->owner = owner;
    state_->report = std::move(report);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterUiThreadClass(instance);
    const HWND window =
        CreateWindowExW(0, kUiThreadClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (!window) throw EOSError(u"Cannot create the window of the window's thread", GetLastError());
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state_.get()));
    state_->window = window;
    post_ = TUiPost(state_);
}

// The functions still waiting are freed outside the lock: their captures' destructors may
// take locks of their own.
TUiThread::~TUiThread()
{
    std::deque<TUiTask> dropped;
    HWND window = nullptr;
    {
        const std::lock_guard lock(state_->mutex);
        window = std::exchange(state_->window, nullptr);
        dropped.swap(state_->tasks);
    }
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

HWND TUiThread::Window() const noexcept
{
    const std::lock_guard lock(state_->mutex);
    return state_->window;
}

}  // namespace tapistro
