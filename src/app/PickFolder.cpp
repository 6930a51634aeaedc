#include "app/PickFolder.h"

#include <shlobj.h>

#include <vector>

#include "storage/FileHelpers.h"
#include "storage/TextConv.h"

namespace tapistro {
namespace {

// Keeps the thread's other windows disabled while the browser is open.
class DisabledThreadWindows {
public:
    DisabledThreadWindows()
    {
        EnumThreadWindows(GetCurrentThreadId(), &DisabledThreadWindows::Collect, reinterpret_cast<LPARAM>(this));
    }
    ~DisabledThreadWindows()
    {
        for (HWND window : windows_)
            EnableWindow(window, TRUE);
    }
    DisabledThreadWindows(const DisabledThreadWindows&) = delete;
    DisabledThreadWindows& operator=(const DisabledThreadWindows&) = delete;

private:
    static BOOL CALLBACK Collect(HWND window, LPARAM self)
    {
        if (IsWindowVisible(window) && IsWindowEnabled(window)) {
            EnableWindow(window, FALSE);
            reinterpret_cast<DisabledThreadWindows*>(self)->windows_.push_back(window);
        }
        return TRUE;
    }
    std::vector<HWND> windows_;
};

class CriticalErrorBoxesOff {
public:
    CriticalErrorBoxesOff() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
    ~CriticalErrorBoxesOff() { SetErrorMode(previous_); }
    CriticalErrorBoxesOff(const CriticalErrorBoxesOff&) = delete;
    CriticalErrorBoxesOff& operator=(const CriticalErrorBoxesOff&) = delete;

private:
    UINT previous_;
};

// The browser's folder tree needs a single-threaded COM apartment on this thread.
class ComApartment {
public:
    ComApartment() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment()
    {
        if (initialised_) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool initialised_;
};

// An item list from the shell allocator, freed with it.
class ShellItemList {
public:
    ShellItemList(IMalloc* allocator, LPITEMIDLIST list) : allocator_(allocator), list_(list) {}
    ~ShellItemList()
    {
        if (list_) allocator_->Free(list_);
    }
    ShellItemList(const ShellItemList&) = delete;
    ShellItemList& operator=(const ShellItemList&) = delete;
    LPITEMIDLIST Get() const { return list_; }

private:
    IMalloc* allocator_;
    LPITEMIDLIST list_;
};

class ComRelease {
public:
    explicit ComRelease(IUnknown* object) : object_(object) {}
    ~ComRelease()
    {
        if (object_) object_->Release();
    }
    ComRelease(const ComRelease&) = delete;
    ComRelease& operator=(const ComRelease&) = delete;

private:
    IUnknown* object_;
};

LPITEMIDLIST ParseRoot(HWND owner, const std::wstring& rootFolder)
{
    if (rootFolder.empty()) return nullptr;
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop))) return nullptr;
    const ComRelease releaseDesktop(desktop);
    std::wstring name = rootFolder;
    LPITEMIDLIST root = nullptr;
    if (FAILED(desktop->ParseDisplayName(owner, nullptr, name.data(), nullptr, &root, nullptr))) return nullptr;
    return root;
}

int CALLBACK SelectInitialFolder(HWND browser, UINT message, LPARAM, LPARAM folder)
{
    if (message == BFFM_INITIALIZED) SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, folder);
    return 0;
}

std::u16string PathOfItemList(LPCITEMIDLIST list)
{
    std::wstring path(MAX_PATH, L'\0');
    while (!SHGetPathFromIDListEx(list, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT)) {
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 4);
    }
    return FromWide(path.c_str());
}

}  // namespace

bool PickFolder(std::u16string_view caption, std::u16string_view rootFolder, std::u16string& folder, HWND owner)
{
    if (!HasFolder(folder)) folder.clear();
    IMalloc* allocator = nullptr;
    if (FAILED(SHGetMalloc(&allocator))) return false;
    const ComRelease releaseAllocator(allocator);
    const ComApartment apartment;

    const std::wstring title = ToWide(caption);
    const std::wstring initialFolder = ToWide(folder);
    const ShellItemList root(allocator, ParseRoot(owner, ToWide(rootFolder)));
    std::wstring displayName(MAX_PATH, L'\0');

    BROWSEINFOW browse{};
    browse.hwndOwner = owner;
    browse.pidlRoot = root.Get();
    browse.pszDisplayName = displayName.data();
    browse.lpszTitle = title.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
    if (!initialFolder.empty()) {
        browse.lpfn = SelectInitialFolder;
        browse.lParam = reinterpret_cast<LPARAM>(initialFolder.c_str());
    }

    std::u16string chosen;
    {
        const DisabledThreadWindows disabled;
        const CriticalErrorBoxesOff quiet;
        const ShellItemList picked(allocator, SHBrowseForFolderW(&browse));
        if (picked.Get() == nullptr) return false;
        chosen = PathOfItemList(picked.Get());
    }
    if (chosen.empty()) return false;
    folder = std::move(chosen);
    return true;
}

}  // namespace tapistro
