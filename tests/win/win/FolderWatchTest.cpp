#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "storage/TextConv.h"
#include "win/FolderWatch.h"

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

// An event the watch sets; the waits are only a bound for a watch that never calls.
class Calls {
public:
    Calls() : event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~Calls() { CloseHandle(event_); }
    TFolderWatch::TChanged Callback()
    {
        return [event = event_] { SetEvent(event); };
    }
    bool Came() const { return WaitForSingleObject(event_, 20000) == WAIT_OBJECT_0; }
    void Forget() const { ResetEvent(event_); }

private:
    HANDLE event_;
};

void MakeFile(const std::u16string& path)
{
    const HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
}

// Wine 8 reports no change below the folder's own entries, even for a subtree watch;
// Windows does, so the subtree is asked for but only the folder's own entries are tested.
TEST(FolderWatch, FilesComingAndGoingAreChanges)
{
    const std::u16string folder = ScratchFolder("watched");
    std::filesystem::create_directories(std::filesystem::path(ToWide(folder + u"\\sub")));
    Calls calls;
    const TFolderWatch watch(folder, true, calls.Callback());
    MakeFile(folder + u"\\new.jpg");
    EXPECT_TRUE(calls.Came());
    Sleep(200);  // the creation's last news
    calls.Forget();
    ASSERT_TRUE(DeleteFileW(ToWide(folder + u"\\new.jpg").c_str()));
    EXPECT_TRUE(calls.Came());
}

TEST(FolderWatch, FolderOrDriveThatIsNotThereIsWaitedFor)
{
    const std::u16string folder = ScratchFolder("later");
    Calls calls;
    const TFolderWatch watch(folder, false, calls.Callback(), 50);
    const TFolderWatch missingDrive(u"Q:\\no drive here", true, calls.Callback(), 50);
    std::filesystem::create_directories(std::filesystem::path(ToWide(folder)));
    EXPECT_TRUE(calls.Came());
    calls.Forget();
    MakeFile(folder + u"\\a.jpg");
    EXPECT_TRUE(calls.Came());
}

}  // namespace
}  // namespace tapistro
