// Functions posted to the window's thread from anywhere: they run there, in order, an error
// is reported as a handler's, and a TUiThread that is gone drops what comes, unrun and freed.
#include "win/UiThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tapistro {
namespace {

// Runs this thread's messages until `done` holds, for at most 10 s.
template <typename Condition>
bool PumpUntil(Condition done)
{
    const ULONGLONG deadline = GetTickCount64() + 10000;
    while (!done()) {
        if (GetTickCount64() > deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    return true;
}

void PumpWhatWaits()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

struct TRan {
    int poster;
    int number;
    DWORD thread;
};

TEST(UiThreadTest, FunctionsFromEveryThreadRunOnTheWindowsThreadInTheirOrder)
{
    constexpr int kPosters = 4;  // this thread and three workers
    constexpr int kEach = 200;
    TUiThread ui;
    std::vector<TRan> ran;  // only the window's thread writes it
    const auto postAll = [&ran](const TUiPost& post, int poster) {
        for (int number = 0; number < kEach; ++number)
            EXPECT_TRUE(post([&ran, poster, number] { ran.push_back({poster, number, GetCurrentThreadId()}); }));
    };
    postAll(ui.Poster(), 0);
    EXPECT_TRUE(ran.empty()) << "posted, not called";
    std::vector<std::thread> workers;
    for (int poster = 1; poster < kPosters; ++poster)
        workers.emplace_back(postAll, ui.Poster(), poster);
    for (std::thread& worker : workers)
        worker.join();

    ASSERT_TRUE(PumpUntil([&] { return ran.size() == kPosters * kEach; })) << ran.size() << " ran";
    std::vector<int> next(kPosters, 0);
    for (const TRan& item : ran) {
        EXPECT_EQ(item.thread, GetCurrentThreadId());
        EXPECT_EQ(item.number, next[item.poster]++) << "poster " << item.poster;
    }
    PumpWhatWaits();
    EXPECT_EQ(ran.size(), static_cast<std::size_t>(kPosters * kEach)) << "each function runs once";
}

TEST(UiThreadTest, AnErrorIsReportedAsAHandlersAndTheNextFunctionsStillRun)
{
    std::vector<std::u16string> reports;
    TUiThread ui(nullptr, [&](const std::u16string& message) { reports.push_back(message); });
    std::vector<int> ran;
    ui.Post([&] { ran.push_back(1); });
    ui.Post([] { throw std::runtime_error("Cannot open file settings.ini"); });
    ui.Post([&] { ran.push_back(2); });
    ASSERT_TRUE(PumpUntil([&] { return ran.size() == 2; }));
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(reports, std::vector<std::u16string>{u"Cannot open file settings.ini"});
}

// A worker that posts while the window closes: what it posted and what it posts later is
// dropped, its captures freed, and its poster stays safe to call.
TEST(UiThreadTest, WhatIsPostedToAThreadThatIsGoneIsDroppedAndFreed)
{
    auto ui = std::make_unique<TUiThread>();
    const auto captured = std::make_shared<int>(0);
    std::atomic<int> ran{0};
    std::atomic<bool> closed{false};
    std::thread worker([post = ui->Poster(), captured, &ran, &closed] {
        // A pause between posts: posted faster than the window's thread runs them, the
        // pump would never see its queue empty.
        while (!closed) {
            post([captured, &ran] { ++ran; });
            Sleep(1);
        }
        EXPECT_FALSE(post([captured, &ran] { ++ran; })) << "a post after the end is refused";
    });
    EXPECT_TRUE(PumpUntil([&] { return ran > 10; }));
    for (int waiting = 0; waiting < 3; ++waiting)
        ui->Post([captured, &ran] { ++ran; });
    ui.reset();
    closed = true;
    worker.join();
    const int ranBefore = ran;
    PumpWhatWaits();
    EXPECT_EQ(ran, ranBefore) << "nothing runs once the thread's window is gone";
    EXPECT_EQ(captured.use_count(), 1) << "the dropped functions are freed";
}

TEST(UiThreadTest, AFunctionThatEndsTheThreadsWindowIsTheLastToRun)
{
    std::optional<TUiThread> ui;
    ui.emplace();
    const TUiPost post = ui->Poster();
    std::vector<int> ran;
    post([&] { ran.push_back(1); });
    post([&] {
        ran.push_back(2);
        ui.reset();
    });
    post([&] { ran.push_back(3); });
    PumpUntil([&] { return !ui.has_value(); });
    PumpWhatWaits();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_FALSE(post([&] { ran.push_back(4); }));
}

}  // namespace
}  // namespace tapistro
