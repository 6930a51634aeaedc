// The system's folder browser, as "Add folder..." shows it.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tapistro {

// Shows the system folder browser. True and the chosen folder in `folder` when the user
// picks one; false when the user cancels (`folder` is then cleared if it named no
// existing folder). The other windows of the thread are disabled meanwhile.
bool PickFolder(std::u16string_view caption, std::u16string_view rootFolder, std::u16string& folder,
                HWND owner = nullptr);

}  // namespace tapistro
