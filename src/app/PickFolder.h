// The system's folder browser, as "Add folder..." shows it.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tapistro {

// A check box that the folder browser shows in the row of its buttons, left of OK.
struct TFolderBrowserBox {
    std::u16string text;
    bool checked = false;  // how it starts; when a folder is picked, how the user left it
};

// The check box's control ID in the browser.
inline constexpr int kFolderBrowserBoxId = 0x7A50;

// Shows the system folder browser. True and the chosen folder in `folder` when the user
// picks one; false when the user cancels (`folder` is then cleared if it named no
// existing folder). The other windows of the thread are disabled meanwhile. With `box`,
// the browser shows that check box too.
bool PickFolder(std::u16string_view caption, std::u16string_view rootFolder, std::u16string& folder,
                HWND owner = nullptr, TFolderBrowserBox* box = nullptr);

}  // namespace tapistro
