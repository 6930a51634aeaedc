// Adding a folder with its subfolders: a tree with a hidden system folder and links that
// lead back up and across.
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "EngineFixture.h"
#include "engine/work/FolderScan.h"
#include "engine/settings/SettingsFile.h"
#include "storage/FileHelpers.h"
#include "storage/FileIO.h"
#include "storage/TextConv.h"

namespace tapistro::test {
namespace {

// A junction: the reparse data of a mount point naming `target`.
bool MakeJunction(const std::u16string& link, const std::u16string& target)
{
    if (!CreateDirectoryW(ToWide(link).c_str(), nullptr)) return false;
    const HANDLE handle = CreateFileW(ToWide(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const std::wstring substitute = L"\\??\\" + ToWide(target);
    const std::wstring print = ToWide(target);
    struct {
        DWORD Tag;
        WORD DataLength, Reserved, SubstituteOffset, SubstituteLength, PrintOffset, PrintLength;
        wchar_t Paths[1024];
    } data{};
    data.Tag = IO_REPARSE_TAG_MOUNT_POINT;
    data.SubstituteLength = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    data.PrintOffset = static_cast<WORD>(data.SubstituteLength + sizeof(wchar_t));
    data.PrintLength = static_cast<WORD>(print.size() * sizeof(wchar_t));
    std::memcpy(data.Paths, substitute.c_str(), data.SubstituteLength);
    std::memcpy(reinterpret_cast<char*>(data.Paths) + data.PrintOffset, print.c_str(), data.PrintLength);
    data.DataLength = static_cast<WORD>(4 * sizeof(WORD) + data.PrintOffset + data.PrintLength + sizeof(wchar_t));
    DWORD returned = 0;
    const BOOL made =
        DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, &data, data.DataLength + 8, nullptr, 0, &returned, nullptr);
    CloseHandle(handle);
    if (!made) RemoveDirectoryW(ToWide(link).c_str());
    return made != FALSE;
}

// Under Wine: the Unix path of a Windows one, empty elsewhere.
std::wstring UnixPath(const std::u16string& path)
{
    using UnixName = char*(CDECL*)(LPCWSTR);
    // Through a function type without parameters, which any function pointer casts to.
    const FARPROC found = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void (*)()>(found));
    char* name = unixName ? unixName(ToWide(path).c_str()) : nullptr;
    if (!name) return {};
    std::wstring wide = ToWide(Utf8ToUtf16(name));
    HeapFree(GetProcessHeap(), 0, name);
    return wide;
}

// Runs a Unix program (Wine starts those too) and waits for it.
bool RunUnix(const std::wstring& program, std::wstring arguments)
{
    std::wstring command = program + L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW((L"Z:" + program).c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// Wine 8 makes neither junctions nor symbolic links; it shows a Unix symbolic link to a
// folder as a folder with a reparse point, as Windows shows a junction.
bool MakeUnixLink(const std::u16string& link, const std::u16string& target)
{
    const std::wstring unixLink = UnixPath(link);
    const std::wstring unixTarget = UnixPath(target);
    if (unixLink.empty() || unixTarget.empty()) return false;
    if (!RunUnix(L"/bin/ln", L"-s \"" + unixTarget + L"\" \"" + unixLink + L"\"")) return false;
    // Wine may answer the wait for a Unix program before it has run.
    for (int tries = 0; tries < 200 && !HasFolder(link); ++tries)
        Sleep(50);
    return HasFolder(link);
}

// Removes the link, never what it leads to.
void RemoveFolderLink(const std::u16string& link)
{
    if (RemoveDirectoryW(ToWide(link).c_str())) return;
    const std::wstring unixLink = UnixPath(link);
    if (unixLink.empty() || !RunUnix(L"/bin/rm", L"\"" + unixLink + L"\"")) return;
    for (int tries = 0; tries < 200 && GetFileAttributesW(ToWide(link).c_str()) != INVALID_FILE_ATTRIBUTES; ++tries)
        Sleep(50);
}

void MakeFolderLink(const std::u16string& link, const std::u16string& target)
{
    ASSERT_TRUE(MakeJunction(link, target) || MakeUnixLink(link, target)) << Utf16ToUtf8(link);
    const DWORD attributes = GetFileAttributesW(ToWide(link).c_str());
    ASSERT_NE(attributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u) << Utf16ToUtf8(link);
}

class FolderTreeTest : public EngineTest {
protected:
    // lib\top.jpg, lib\a\a1.jpg, lib\a\deep\d1.png with a link "up" to lib and one
    // "toA" from lib\b to lib\a, lib\b\b1.jpg, a hidden lib\quiet\q.jpg and a hidden
    // system lib\sys\s.jpg.
    void SetUp() override
    {
        EngineTest::SetUp();
        WriteFileBytes(Settings(), SettingsSeedBytes());
        for (std::u16string_view name :
             {u"lib\\top.jpg", u"lib\\a\\a1.jpg", u"lib\\a\\notes.txt", u"lib\\a\\deep\\d1.png", u"lib\\b\\b1.jpg",
              u"lib\\quiet\\q.jpg", u"lib\\sys\\s.jpg"})
            MakeFile(name);
        ASSERT_TRUE(ApplyFileAttributes(Scratch(u"lib\\quiet"), faHidden | faDirectory));
        ASSERT_TRUE(ApplyFileAttributes(Scratch(u"lib\\sys"), faHidden | faSysFile | faDirectory));
        MakeFolderLink(Scratch(u"lib\\a\\deep\\up"), Scratch(u"lib"));
        MakeFolderLink(Scratch(u"lib\\b\\toA"), Scratch(u"lib\\a"));
    }

    // The scratch folder goes with what is in it; the links go first, so that nothing
    // follows them.
    void TearDown() override
    {
        RemoveFolderLink(Scratch(u"lib\\a\\deep\\up"));
        RemoveFolderLink(Scratch(u"lib\\b\\toA"));
        EngineTest::TearDown();
    }

    std::vector<std::u16string> ListedNames() const
    {
        std::vector<std::u16string> names;
        for (const TWallpaperFile& file : engine.Files())
            names.emplace_back(file.FileName());
        return names;
    }

    static std::vector<std::u16string> Sorted(std::vector<std::u16string> names)
    {
        std::sort(names.begin(), names.end());
        return names;
    }
};

const std::vector<std::u16string> kWholeTree = {u"a1.jpg", u"b1.jpg", u"d1.png", u"q.jpg", u"top.jpg"};

TEST_F(FolderTreeTest, SubfoldersListEveryPictureOnceFolderByFolder)
{
    engine.AddChosenFolder(Scratch(u"lib"), true);
    const std::vector<std::u16string> names = ListedNames();
    EXPECT_EQ(Sorted(names), kWholeTree);
    // The folder's own picture first; a folder's pictures before those of the folders below.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), u"top.jpg");
    const auto a1 = std::find(names.begin(), names.end(), u"a1.jpg");
    ASSERT_NE(a1, names.end());
    ASSERT_NE(a1 + 1, names.end());
    EXPECT_EQ(a1[1], u"d1.png");
    EXPECT_EQ(StoredText(u"Main", u"Subfolders"), u"1");
    EXPECT_EQ(StoredText(u"Main", u"LastDir"), Scratch(u"lib"));
    for (const TWallpaperFile& file : engine.Files())
        EXPECT_TRUE(HasFile(file.FullPath())) << Utf16ToUtf8(file.FullPath());

    // A second add of the tree finds every picture listed.
    engine.AddChosenFolder(Scratch(u"lib"), true);
    EXPECT_EQ(Sorted(ListedNames()), kWholeTree);
}

TEST_F(FolderTreeTest, DroppedFolderFollowsTheLastChoice)
{
    struct Case {
        const char16_t* stored;  // "Subfolders" before the drop; null: no key
        std::vector<std::u16string> listed;
    };
    const Case cases[] = {
        {nullptr, {u"top.jpg"}},
        {u"0", {u"top.jpg"}},
        {u"1", kWholeTree},
    };
    for (const Case& c : cases) {
        std::u16string main = u"[Main]\nLastID=0\n";
        if (c.stored) main += u"Subfolders=" + std::u16string(c.stored) + u"\n";
        WriteSettings(main + u"[Files]\n");
        engine.RebuildList();
        EXPECT_EQ(engine.SubfoldersChoice(), c.stored && c.stored == std::u16string(u"1"));
        engine.AddDroppedPaths({Scratch(u"lib")});
        EXPECT_EQ(Sorted(ListedNames()), c.listed) << (c.stored ? Utf16ToUtf8(c.stored) : "no key");
    }
}

TEST_F(FolderTreeTest, ChoiceWithoutSubfoldersIsRemembered)
{
    engine.AddChosenFolder(Scratch(u"lib"), true);
    engine.RemoveWallpapers({1, 2, 3, 4, 5});
    engine.AddChosenFolder(Scratch(u"lib"), false);
    EXPECT_EQ(ListedNames(), (std::vector<std::u16string>{u"top.jpg"}));
    EXPECT_EQ(StoredText(u"Main", u"Subfolders"), u"0");
    EXPECT_FALSE(engine.SubfoldersChoice());
}

TEST(FolderScan, PathInFolderJoinsWithOneBackslash)
{
    EXPECT_EQ(PathInFolder(u"C:\\", u"a.jpg"), u"C:\\a.jpg");
    EXPECT_EQ(PathInFolder(u"C:\\Pictures", u"a.jpg"), u"C:\\Pictures\\a.jpg");
    EXPECT_EQ(PathInFolder(u"\\\\server\\share\\", u"a.jpg"), u"\\\\server\\share\\a.jpg");
}

}  // namespace
}  // namespace tapistro::test
