// Owning wrappers for the kernel, registry and GDI handles the program holds, and
// scoped helpers for device contexts and selected GDI objects. Header-only: every
// window and helper of the program includes this one file rather than closing
// handles by hand on each way out.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <utility>

namespace tapistro {

// One owner of one handle. Traits give the handle type, the "no handle" value, the
// validity test and the call that frees it.
template <typename Traits>
class OwnedHandle {
public:
    using Type = typename Traits::Type;

    OwnedHandle() noexcept = default;
    explicit OwnedHandle(Type handle) noexcept : handle_(handle) {}
    ~OwnedHandle() { Reset(); }

    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.Release()) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept
    {
        if (this != &other) Reset(other.Release());
        return *this;
    }

    Type Get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return Traits::IsValid(handle_); }

    // Gives up ownership without freeing.
    Type Release() noexcept { return std::exchange(handle_, Traits::Invalid()); }

    // Frees the held handle (if any) and takes the new one.
    void Reset(Type handle = Traits::Invalid()) noexcept
    {
        Type old = std::exchange(handle_, handle);
        if (Traits::IsValid(old)) Traits::Free(old);
    }

    // For calls that return a handle through an out parameter.
    Type* Put() noexcept
    {
        Reset();
        return &handle_;
    }

private:
    Type handle_ = Traits::Invalid();
};

namespace handle_traits {

struct Kernel {
    using Type = HANDLE;
    static Type Invalid() noexcept { return nullptr; }
    // CreateFile answers INVALID_HANDLE_VALUE, most others nullptr: neither is owned.
    static bool IsValid(Type h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Free(Type h) noexcept { CloseHandle(h); }
};

struct FindFile {
    using Type = HANDLE;
    static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static bool IsValid(Type h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Free(Type h) noexcept { FindClose(h); }
};

struct ChangeNotification {
    using Type = HANDLE;
    static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static bool IsValid(Type h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Free(Type h) noexcept { FindCloseChangeNotification(h); }
};

struct RegKey {
    using Type = HKEY;
    static Type Invalid() noexcept { return nullptr; }
    static bool IsValid(Type h) noexcept { return h != nullptr; }
    static void Free(Type h) noexcept { RegCloseKey(h); }
};

template <typename GdiType>
struct GdiObject {
    using Type = GdiType;
    static Type Invalid() noexcept { return nullptr; }
    static bool IsValid(Type h) noexcept { return h != nullptr; }
    static void Free(Type h) noexcept { DeleteObject(h); }
};

struct MemoryDC {
    using Type = HDC;
    static Type Invalid() noexcept { return nullptr; }
    static bool IsValid(Type h) noexcept { return h != nullptr; }
    static void Free(Type h) noexcept { DeleteDC(h); }
};

struct Icon {
    using Type = HICON;
    static Type Invalid() noexcept { return nullptr; }
    static bool IsValid(Type h) noexcept { return h != nullptr; }
    static void Free(Type h) noexcept { DestroyIcon(h); }
};

struct Menu {
    using Type = HMENU;
    static Type Invalid() noexcept { return nullptr; }
    static bool IsValid(Type h) noexcept { return h != nullptr; }
    static void Free(Type h) noexcept { DestroyMenu(h); }
};

struct ImageList {
    using Type = HIMAGELIST;
    static Type Invalid() noexcept { return nullptr; }
    static bool IsValid(Type h) noexcept { return h != nullptr; }
    static void Free(Type h) noexcept { ImageList_Destroy(h); }
};

struct Window {
    using Type = HWND;
    static Type Invalid() noexcept { return nullptr; }
    static bool IsValid(Type h) noexcept { return h != nullptr; }
    static void Free(Type h) noexcept { DestroyWindow(h); }
};

}  // namespace handle_traits

using OwnedKernelHandle = OwnedHandle<handle_traits::Kernel>;
using OwnedFindHandle = OwnedHandle<handle_traits::FindFile>;
// A folder's change handle from FindFirstChangeNotification.
using OwnedChangeNotification = OwnedHandle<handle_traits::ChangeNotification>;
using OwnedRegKey = OwnedHandle<handle_traits::RegKey>;
using OwnedBitmap = OwnedHandle<handle_traits::GdiObject<HBITMAP>>;
using OwnedFont = OwnedHandle<handle_traits::GdiObject<HFONT>>;
using OwnedBrush = OwnedHandle<handle_traits::GdiObject<HBRUSH>>;
using OwnedPen = OwnedHandle<handle_traits::GdiObject<HPEN>>;
using OwnedRegion = OwnedHandle<handle_traits::GdiObject<HRGN>>;
// A DC from CreateCompatibleDC or CreateDC (freed with DeleteDC).
using OwnedMemoryDC = OwnedHandle<handle_traits::MemoryDC>;
// An icon from CreateIcon* or LoadImage without LR_SHARED (freed with DestroyIcon).
using OwnedIcon = OwnedHandle<handle_traits::Icon>;
// A menu not attached to a window (attached menus are destroyed with their window).
using OwnedMenu = OwnedHandle<handle_traits::Menu>;
using OwnedImageList = OwnedHandle<handle_traits::ImageList>;
using OwnedWindow = OwnedHandle<handle_traits::Window>;

// A window's DC from GetDC, given back with ReleaseDC.
class WindowDC {
public:
    explicit WindowDC(HWND window) noexcept : window_(window), FDC(GetDC(window)) {}
    ~WindowDC()
    {
        if (FDC) ReleaseDC(window_, FDC);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    HDC Get() const noexcept { return FDC; }
    explicit operator bool() const noexcept { return FDC != nullptr; }

private:
    HWND window_;
    HDC FDC;
};

// BeginPaint/EndPaint for a WM_PAINT handler.
class PaintDC {
public:
    explicit PaintDC(HWND window) noexcept : window_(window), paint_{}, FDC(BeginPaint(window, &paint_)) {}
    ~PaintDC() { EndPaint(window_, &paint_); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;

    HDC Get() const noexcept { return FDC; }
    const RECT& Area() const noexcept { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_;
    HDC FDC;
};

// Selects a GDI object into a DC for one scope and puts the former object back, so
// that the selected object can be freed afterwards.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ object) noexcept : FDC(dc), old_(SelectObject(dc, object)) {}
    ~SelectGuard()
    {
        if (old_ && old_ != HGDI_ERROR) SelectObject(FDC, old_);
    }
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;

private:
    HDC FDC;
    HGDIOBJ old_;
};

// SaveDC/RestoreDC for one scope: clip, origin, mode and colour changes stay inside it.
class SavedDCState {
public:
    explicit SavedDCState(HDC dc) noexcept : FDC(dc), saved_(SaveDC(dc)) {}
    ~SavedDCState()
    {
        if (saved_ != 0) RestoreDC(FDC, saved_);
    }
    SavedDCState(const SavedDCState&) = delete;
    SavedDCState& operator=(const SavedDCState&) = delete;

private:
    HDC FDC;
    int saved_;
};

}  // namespace tapistro
