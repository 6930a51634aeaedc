#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <string>
#include <thread>

#include "WinScratch.h"
#include "app/PickFolder.h"
#include "storage/FileHelpers.h"

namespace tapistro {
namespace {

using test::WinScratch;

HWND FindBrowserOfThisProcess()
{
    struct Search {
        HWND Found = nullptr;
    } search;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            wchar_t className[16] = {};
            GetClassNameW(window, className, 16);
            if (process == GetCurrentProcessId() && IsWindowVisible(window) && lstrcmpW(className, L"#32770") == 0) {
                reinterpret_cast<Search*>(data)->Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// The text of the item selected in the browser's folder tree.
std::wstring SelectedTreeText(HWND browser)
{
    HWND tree = nullptr;
    EnumChildWindows(
        browser,
        [](HWND child, LPARAM found) -> BOOL {
            wchar_t className[32] = {};
            GetClassNameW(child, className, 32);
            if (lstrcmpiW(className, WC_TREEVIEWW) != 0) return TRUE;
            *reinterpret_cast<HWND*>(found) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&tree));
    if (!tree) return {};
    wchar_t text[MAX_PATH] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = TreeView_GetSelection(tree);
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    if (!item.hItem || !TreeView_GetItem(tree, &item)) return {};
    return text;
}

// Presses a button of the folder browser once it shows (and, when a name is given, once
// the tree has selected that folder), from another thread.
class BrowserPresser {
public:
    BrowserPresser(int button, std::wstring selectedName)
        : thread_([this, button, name = std::move(selectedName)] {
              for (int tries = 0; tries < 400 && !stop_; ++tries) {
                  Sleep(50);
                  const HWND browser = FindBrowserOfThisProcess();
                  if (browser && (name.empty() || SelectedTreeText(browser) == name)) {
                      PostMessageW(browser, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                      pressed_ = true;
                      return;
                  }
              }
          })
    {
    }
    ~BrowserPresser()
    {
        stop_ = true;
        thread_.join();
    }
    bool Pressed() const { return pressed_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> pressed_{false};
    std::thread thread_;
};

TEST(PickFolder, OkGivesTheFolderThatWasSelectedAtTheStart)
{
    // A short path keeps the tree quick to unfold under Wine.
    const std::u16string folder = u"C:\\tapistro picked \u0416";
    ASSERT_TRUE(MakeFolders(folder));
    std::u16string chosen = folder;
    bool picked = false;
    {
        BrowserPresser presser(IDOK, L"tapistro picked \u0416");
        picked = PickFolder(u"Choose a folder", u"", chosen);
        ASSERT_TRUE(presser.Pressed());
    }
    EXPECT_TRUE(picked);
    EXPECT_TRUE(HasFolder(chosen));
    EXPECT_EQ(CompareStringOrdinal(ToWide(chosen).c_str(), -1, ToWide(folder).c_str(), -1, TRUE), CSTR_EQUAL)
        << Utf16ToUtf8(chosen);
    RemoveDirectoryW(ToWide(folder).c_str());
}

TEST(PickFolder, CancelLeavesAFolderThatNoLongerExistsEmpty)
{
    std::u16string chosen = WinScratch("gone_folder");
    RemoveDirectoryW(ToWide(chosen).c_str());
    bool picked = true;
    {
        BrowserPresser presser(IDCANCEL, L"");
        picked = PickFolder(u"Choose a folder", u"", chosen);
        ASSERT_TRUE(presser.Pressed());
    }
    EXPECT_FALSE(picked);
    EXPECT_EQ(chosen, u"");
}

}  // namespace
}  // namespace tapistro
