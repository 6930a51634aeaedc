#include "app/DrawThread.h"

namespace tapistro {

void TDrawThread::Start(TDrawJob job)
{
    Join();
    thread_ = std::thread([this, job = std::move(job)] {
        result_ = DrawWallpaper(job);
        PostMessageW(window_, doneMessage_, 0, 0);
    });
}

TDrawResult TDrawThread::TakeResult()
{
    Join();
    return std::move(result_);
}

void TDrawThread::Join()
{
    if (thread_.joinable()) thread_.join();
}

}  // namespace tapistro
