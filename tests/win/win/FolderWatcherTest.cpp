#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "storage/TextConv.h"
#include "win/FolderWatcher.h"
#include "win/Win32Handles.h"

namespace tapistro {
namespace {

// A scratch folder of its own for each test.
std::u16string ScratchFolder(const char* name)
{
    std::u16string path = Utf8ToUtf16(std::string(TAPISTRO_TEST_TMP) + "/" + name);
    for (char16_t& unit : path)
        if (unit == u'/') unit = u'\\';
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(ToWide(path)), ignored);
    return path;
}

void MakeFolder(const std::u16string& path)
{
    std::filesystem::create_directories(std::filesystem::path(ToWide(path)));
}

void MakeFile(const std::u16string& path)
{
    const HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
}

std::size_t ThreadsOfThisProcess()
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    std::size_t count = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    CloseHandle(snapshot);
    return count;
}

// The threads of watchers stopped before end on their own: waits a while for the count.
bool ThreadsBecome(std::size_t count)
{
    for (const ULONGLONG deadline = GetTickCount64() + 5000; GetTickCount64() < deadline; Sleep(10))
        if (ThreadsOfThisProcess() == count) return true;
    return false;
}

// The count once the threads of the tests before have ended: the same for 300 ms.
std::size_t SettledThreads()
{
    std::size_t count = ThreadsOfThisProcess();
    for (int same = 0; same < 30; Sleep(10)) {
        const std::size_t now = ThreadsOfThisProcess();
        same = now == count ? same + 1 : 0;
        count = now;
    }
    return count;
}

constexpr TFolderTimes kShortTimes{50, 100};

// The calls the watcher made, on its threads, each with its places. The waits are only a
// bound for a watcher that never calls.
class TCalls {
public:
    TFolderWatcher::TChanged Callback()
    {
        return [this](const std::vector<std::size_t>& places) {
            const std::lock_guard lock(mutex_);
            calls_.push_back(places);
        };
    }
    // Waits until `place` is told (again, since the last Forget).
    bool Came(std::size_t place)
    {
        for (const ULONGLONG deadline = GetTickCount64() + 20000; GetTickCount64() < deadline; Sleep(10)) {
            for (const std::vector<std::size_t>& call : Told())
                if (std::find(call.begin(), call.end(), place) != call.end()) return true;
        }
        return false;
    }
    void Forget()
    {
        const std::lock_guard lock(mutex_);
        calls_.clear();
    }
    std::vector<std::vector<std::size_t>> Told() const
    {
        const std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::vector<std::size_t>> calls_;
};

// Wine 8 reports no change below the folder's own entries, even for a subtree watch;
// Windows does, so the subtree is asked for but only the folder's own entries are tested.
TEST(FolderWatcher, TellsAChangeInEitherFolderWithThatFolder)
{
    const std::u16string first = ScratchFolder("first");
    const std::u16string second = ScratchFolder("second");
    MakeFolder(first + u"\\sub");
    MakeFolder(second);
    TCalls calls;
    const TFolderWatcher watcher({{first, true}, {second, false}}, calls.Callback(), kShortTimes);
    ASSERT_TRUE(watcher.WaitUntilWatching(20000));

    MakeFile(second + u"\\new.jpg");
    EXPECT_TRUE(calls.Came(1));
    Sleep(300);  // the creation's last news
    for (const std::vector<std::size_t>& told : calls.Told())
        EXPECT_EQ(told, std::vector<std::size_t>{1}) << "only the second folder changed";
    calls.Forget();
    MakeFile(first + u"\\new.jpg");
    EXPECT_TRUE(calls.Came(0));
    Sleep(300);
    calls.Forget();
    ASSERT_TRUE(DeleteFileW(ToWide(second + u"\\new.jpg").c_str()));
    EXPECT_TRUE(calls.Came(1));
}

// A burst of changes (pictures copied in) is told once, after its quiet spell.
TEST(FolderWatcher, ABurstOfChangesIsToldOnceItIsQuiet)
{
    const std::u16string folder = ScratchFolder("burst");
    MakeFolder(folder);
    TCalls calls;
    const TFolderWatcher watcher({{folder, false}}, calls.Callback(), {5000, 500});
    ASSERT_TRUE(watcher.WaitUntilWatching(20000));
    for (int number = 0; number < 10; ++number) {
        MakeFile(folder + u"\\" + Utf8ToUtf16(std::to_string(number)) + u".jpg");
        Sleep(20);
    }
    EXPECT_TRUE(calls.Came(0));
    Sleep(800);
    EXPECT_EQ(calls.Told(), (std::vector<std::vector<std::size_t>>{{0}}));
}

// A thread waits for every 63 folders; none is made for no folder.
TEST(FolderWatcher, AThreadWaitsForEvery63Folders)
{
    const std::size_t threadsBefore = SettledThreads();
    TCalls calls;
    {
        const TFolderWatcher none({}, [](const std::vector<std::size_t>&) {});
        EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore);
    }
    const std::u16string root = ScratchFolder("many");
    std::vector<TWatchedPath> folders;
    for (int number = 0; number < 100; ++number) {
        folders.push_back({root + u"\\" + Utf8ToUtf16(std::to_string(number)), false});
        MakeFolder(folders.back().folder);
    }
    {
        const TFolderWatcher watcher(folders, calls.Callback(), kShortTimes);
        ASSERT_TRUE(watcher.WaitUntilWatching(20000));
        EXPECT_TRUE(ThreadsBecome(threadsBefore + 2));
        for (std::size_t place : {99u, 63u, 62u, 0u}) {
            MakeFile(folders[place].folder + u"\\new.jpg");
            EXPECT_TRUE(calls.Came(place)) << place;
        }
    }
    EXPECT_TRUE(ThreadsBecome(threadsBefore)) << "the threads end with the watcher";
}

// A folder (or drive) not there is looked for again; its coming is a change, and it is
// watched from then on. (Wine 8 tells nothing when a watched folder itself is removed, so
// its going away is not tested here.)
TEST(FolderWatcher, AFolderThatComesLaterIsAChangeAndIsWatched)
{
    const std::u16string there = ScratchFolder("there");
    const std::u16string later = ScratchFolder("later");
    MakeFolder(there);
    TCalls calls;
    const TFolderWatcher watcher({{there, false}, {u"Q:\\no drive here", true}, {later, false}}, calls.Callback(),
                                 kShortTimes);
    ASSERT_TRUE(watcher.WaitUntilWatching(20000));
    MakeFolder(later);
    EXPECT_TRUE(calls.Came(2));
    Sleep(300);
    calls.Forget();
    MakeFile(later + u"\\a.jpg");
    EXPECT_TRUE(calls.Came(2));
    Sleep(300);
    calls.Forget();
    ASSERT_TRUE(DeleteFileW(ToWide(later + u"\\a.jpg").c_str()));
    EXPECT_TRUE(calls.Came(2));
    for (const std::vector<std::size_t>& told : calls.Told())
        EXPECT_EQ(std::count(told.begin(), told.end(), 1u), 0) << "the drive that is not there";
}

// Once stopped, the watcher tells nothing more, even a change it has seen and waits to be
// quiet: the window that would get it may be going.
TEST(FolderWatcher, StopWithAChangePendingTellsNoMore)
{
    const std::u16string folder = ScratchFolder("pending");
    MakeFolder(folder);
    TCalls calls;
    TFolderWatcher watcher({{folder, false}}, calls.Callback(), {5000, 300});
    ASSERT_TRUE(watcher.WaitUntilWatching(20000));
    MakeFile(folder + u"\\a.jpg");
    Sleep(100);  // seen, not yet quiet
    watcher.Stop();
    Sleep(600);
    EXPECT_TRUE(calls.Told().empty());
}

// A folder on a share that does not answer: the probe holds the watcher's thread until the
// test answers (or 20 s, a bound only for a caller that waits for it).
struct TSleepingShare {
    explicit TSleepingShare(int answersBeforeSleeping, bool thereAtFirst)
        : answersLeft(answersBeforeSleeping), there(thereAtFirst)
    {
    }
    static TFolderProbe Probe(std::shared_ptr<TSleepingShare> self, const std::u16string& folder)
    {
        return [self, folder = ToWide(folder)](const std::wstring& asked) {
            if (asked != folder) return IsFolderNow(asked);
            if (self->answersLeft-- > 0) return self->there;
            self->asleep = true;
            WaitForSingleObject(self->answer.Get(), 20000);
            self->answered = true;
            return false;
        };
    }
    bool FellAsleep() const
    {
        for (const ULONGLONG deadline = GetTickCount64() + 20000; GetTickCount64() < deadline; Sleep(10))
            if (asleep) return true;
        return false;
    }
    std::atomic<int> answersLeft;
    const bool there;
    std::atomic<bool> asleep = false;
    std::atomic<bool> answered = false;
    TOwnedKernelHandle answer{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

// Making the watcher (each add remakes it), a change signalled, a folder looked for again
// and the close each leave the caller free while the share sleeps; nothing is told after
// the close, even once it answers.
TEST(FolderWatcher, AShareThatDoesNotAnswerHoldsOnlyTheWatchersThread)
{
    struct Case {
        const char* what;
        int answersBeforeSleeping;
        bool there;
        bool changeIt;
    };
    const Case cases[] = {
        {"the first watch", 0, true, false},
        {"a change signalled", 1, true, true},
        {"the folder looked for again", 1, false, false},
    };
    for (const Case& test : cases) {
        const std::u16string folder = ScratchFolder("asleep");
        MakeFolder(folder);
        auto share = std::make_shared<TSleepingShare>(test.answersBeforeSleeping, test.there);
        TCalls calls;
        auto watcher = std::make_unique<TFolderWatcher>(std::vector<TWatchedPath>{{folder, false}}, calls.Callback(),
                                                        kShortTimes, TSleepingShare::Probe(share, folder));
        if (test.changeIt) {
            ASSERT_TRUE(watcher->WaitUntilWatching(20000)) << test.what;
            MakeFile(folder + u"\\a.jpg");
        }
        EXPECT_TRUE(share->FellAsleep()) << test.what;
        watcher.reset();
        EXPECT_FALSE(share->answered) << test.what << ": the close waited for the share";
        SetEvent(share->answer.Get());
        for (const ULONGLONG deadline = GetTickCount64() + 20000; !share->answered && GetTickCount64() < deadline;)
            Sleep(10);
        Sleep(200);
        EXPECT_TRUE(calls.Told().empty()) << test.what;
    }
}

}  // namespace
}  // namespace tapistro
