#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "storage/TextConv.h"
#include "win/FolderWatcher.h"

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

// The places the watcher told, in order; the waits are only a bound for a watcher that
// never calls.
class TCalls {
public:
    TCalls() : event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~TCalls() { CloseHandle(event_); }
    TFolderWatcher::TChanged Callback()
    {
        return [this](std::size_t place) {
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                places_.push_back(place);
            }
            SetEvent(event_);
        };
    }
    // Waits until `place` is told (again, since the last Forget).
    bool Came(std::size_t place)
    {
        for (;;) {
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                for (std::size_t told : places_)
                    if (told == place) return true;
            }
            if (WaitForSingleObject(event_, 20000) != WAIT_OBJECT_0) return false;
        }
    }
    void Forget()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        places_.clear();
    }
    std::vector<std::size_t> Told()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return places_;
    }

private:
    HANDLE event_;
    std::mutex mutex_;
    std::vector<std::size_t> places_;
};

// Wine 8 reports no change below the folder's own entries, even for a subtree watch;
// Windows does, so the subtree is asked for but only the folder's own entries are tested.
TEST(FolderWatcher, OneThreadTellsAChangeInEitherFolderWithThatFolder)
{
    const std::u16string first = ScratchFolder("first");
    const std::u16string second = ScratchFolder("second");
    MakeFolder(first + u"\\sub");
    MakeFolder(second);
    TCalls calls;
    const std::size_t threadsBefore = ThreadsOfThisProcess();
    const TFolderWatcher watcher({{first, true}, {second, false}}, calls.Callback());
    EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore + 1);

    MakeFile(second + u"\\new.jpg");
    EXPECT_TRUE(calls.Came(1));
    Sleep(200);  // the creation's last news
    for (std::size_t told : calls.Told())
        EXPECT_EQ(told, 1u) << "only the second folder changed";
    calls.Forget();
    MakeFile(first + u"\\new.jpg");
    EXPECT_TRUE(calls.Came(0));
    Sleep(200);
    calls.Forget();
    ASSERT_TRUE(DeleteFileW(ToWide(second + u"\\new.jpg").c_str()));
    EXPECT_TRUE(calls.Came(1));
}

// A thread waits for at most 63 folders besides its stop; none is made for no folder.
TEST(FolderWatcher, ThreadsFollowTheNumberOfFolders)
{
    const std::size_t threadsBefore = ThreadsOfThisProcess();
    {
        const TFolderWatcher none({}, [](std::size_t) {});
        EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore);
    }
    const std::u16string root = ScratchFolder("many");
    std::vector<TWatchedPath> folders;
    for (int number = 0; number < 70; ++number) {
        folders.push_back({root + u"\\" + Utf8ToUtf16(std::to_string(number)), false});
        MakeFolder(folders.back().folder);
    }
    TCalls calls;
    const TFolderWatcher watcher(folders, calls.Callback());
    EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore + 2);
    MakeFile(folders[69].folder + u"\\new.jpg");
    EXPECT_TRUE(calls.Came(69));
    MakeFile(folders[62].folder + u"\\new.jpg");
    EXPECT_TRUE(calls.Came(62));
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
    const TFolderWatcher watcher({{there, false}, {u"Q:\\no drive here", true}, {later, false}}, calls.Callback(), 50);
    MakeFolder(later);
    EXPECT_TRUE(calls.Came(2));
    calls.Forget();
    MakeFile(later + u"\\a.jpg");
    EXPECT_TRUE(calls.Came(2));
    Sleep(200);
    calls.Forget();
    ASSERT_TRUE(DeleteFileW(ToWide(later + u"\\a.jpg").c_str()));
    EXPECT_TRUE(calls.Came(2));
    for (std::size_t told : calls.Told())
        EXPECT_NE(told, 1u) << "the drive that is not there";
}

// Once asked to stop, the watcher tells nothing more, even a change it has seen: the
// window that would get it may be going.
TEST(FolderWatcher, StopWithAChangePendingTellsNoMore)
{
    const std::u16string first = ScratchFolder("busy");
    const std::u16string second = ScratchFolder("pending");
    MakeFolder(first);
    MakeFolder(second);
    const HANDLE entered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::vector<std::size_t> told;  // only the watcher's thread writes it until it is gone
    {
        TFolderWatcher watcher({{first, false}, {second, false}}, [&](std::size_t place) {
            told.push_back(place);
            SetEvent(entered);
            WaitForSingleObject(release, 20000);
        });
        MakeFile(first + u"\\a.jpg");
        ASSERT_EQ(WaitForSingleObject(entered, 20000), WAIT_OBJECT_0);
        MakeFile(second + u"\\b.jpg");  // seen while the first call still runs
        Sleep(200);
        watcher.Stop();
        SetEvent(release);
    }
    EXPECT_EQ(told, std::vector<std::size_t>{0});
    CloseHandle(entered);
    CloseHandle(release);
}

}  // namespace
}  // namespace tapistro
