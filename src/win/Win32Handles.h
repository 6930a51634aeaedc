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
class TOwnedHandle {
public:
    using Type = typename Traits::Type;

    TOwnedHandle() noexcept = default;
    explicit TOwnedHandle(Type handle) noexcept : handle_(handle) {}
    ~TOwnedHandle() { Reset(); }

    TOwnedHandle(const TOwnedHandle&) = delete;
    TOwnedHandle& operator=(const TOwnedHandle&) = delete;
    TOwnedHandle(TOwnedHandle&& other) noexcept : handle_(other.Release()) {}
    TOwnedHandle& operator=(TOwnedHandle&& other) noexcept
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

struct TKernel {
    using Type = HANDLE;
    static Type Invalid() noexcept { return nullptr; }
    // CreateFile answers INVALID_HANDLE_VALUE, most others nullptr: neither is owned.
    static bool IsValid(Type h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Free(Type h) noexcept { CloseHandle(h); }
};

struct TFindFile {
    using Type = HANDLE;
    static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static bool IsValid(Type h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Free(Type h) noexcept { FindClose(h); }
};

struct TChangeNotification {
    using Type = HANDLE;
    static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static bool IsValid(Type h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Free(Type h) noexcept { FindCloseChangeNotification(h); }
};

struct TRegKey {
    using Type = HKEY;
    static Type Invalid() noexcept { return nullptr; }
    static bool IsValid(Type h) noexcept { return h != nullptr; }
    static void Free(Type h) noexcept { RegCloseKey(h); }
};

template <typename GdiType>
struct TGdiObject {
    using Type = GdiType;
    static Type Invalid() noexcept { return nullptr; }
    static bool IsValid(Type h) noexcept { return h != nullptr; }
    static void Free(Type h) noexcept { DeleteObject(h); }
};

struct TMemoryDC {
    using Type = HDC;
    static Type Invalid() noexcept { return nullptr; }
    static bool IsValid(Type h) noexcept { return h != nullptr; }
    static void Free(Type h) noexcept { DeleteDC(h); }
};

struct TIcon {
    using Type = HICON;
    static Type Invalid() noexcept { return nullptr; }
    static bool IsValid(Type h) noexcept { return h != nullptr; }
    static void Free(Type h) noexcept { DestroyIcon(h); }
};

struct TMenu {
    using Type = HMENU;
    static Type Invalid() noexcept { return nullptr; }
    static bool IsValid(Type h) noexcept { return h != nullptr; }
    static void Free(Type h) noexcept { DestroyMenu(h); }
};

struct TImageList {
    using Type = HIMAGELIST;
    static Type Invalid() noexcept { return nullptr; }
    static bool IsValid(Type h) noexcept { return h != nullptr; }
    static void Free(Type h) noexcept { ImageList_Destroy(h); }
};

struct TWindow {
    using Type = HWND;
    static Type Invalid() noexcept { return nullptr; }
    static bool IsValid(Type h) noexcept { return h != nullptr; }
    static void Free(Type h) noexcept { DestroyWindow(h); }
};

}  // namespace handle_traits

using TOwnedKernelHandle = TOwnedHandle<handle_traits::TKernel>;
using TOwnedFindHandle = TOwnedHandle<handle_traits::TFindFile>;
// A folder's change handle from FindFirstChangeNotification.
using TOwnedChangeNotification = TOwnedHandle<handle_traits::TChangeNotification>;
using TOwnedRegKey = TOwnedHandle<handle_traits::TRegKey>;
using TOwnedBitmap = TOwnedHandle<handle_traits::TGdiObject<HBITMAP>>;
using TOwnedFont = TOwnedHandle<handle_traits::TGdiObject<HFONT>>;
using TOwnedBrush = TOwnedHandle<handle_traits::TGdiObject<HBRUSH>>;
using TOwnedPen = TOwnedHandle<handle_traits::TGdiObject<HPEN>>;
using TOwnedRegion = TOwnedHandle<handle_traits::TGdiObject<HRGN>>;
// A DC from CreateCompatibleDC or CreateDC (freed with DeleteDC).
using TOwnedMemoryDC = TOwnedHandle<handle_traits::TMemoryDC>;
// An icon from CreateIcon* or LoadImage without LR_SHARED (freed with DestroyIcon).
using TOwnedIcon = TOwnedHandle<handle_traits::TIcon>;
// A menu not attached to a window (attached menus are destroyed with their window).
using TOwnedMenu = TOwnedHandle<handle_traits::TMenu>;
using TOwnedImageList = TOwnedHandle<handle_traits::TImageList>;
using TOwnedWindow = TOwnedHandle<handle_traits::TWindow>;

// A window's DC from GetDC, given back with ReleaseDC.
class TWindowDC {
public:
    explicit TWindowDC(HWND window) noexcept : window_(window), dc_(GetDC(window)) {}
    ~TWindowDC()
    {
        if (dc_) ReleaseDC(window_, dc_);
    }
    TWindowDC(const TWindowDC&) = delete;
    TWindowDC& operator=(const TWindowDC&) = delete;

    HDC Get() const noexcept { return dc_; }
    explicit operator bool() const noexcept { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// BeginPaint/EndPaint for a WM_PAINT handler.
class TPaintDC {
public:
    explicit TPaintDC(HWND window) noexcept : window_(window), paint_{}, dc_(BeginPaint(window, &paint_)) {}
    ~TPaintDC() { EndPaint(window_, &paint_); }
    TPaintDC(const TPaintDC&) = delete;
    TPaintDC& operator=(const TPaintDC&) = delete;

    HDC Get() const noexcept { return dc_; }
    const RECT& Area() const noexcept { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_;
    HDC dc_;
};

// Selects a GDI object into a DC for one scope and puts the former object back, so
// that the selected object can be freed afterwards.
class TSelectGuard {
public:
    TSelectGuard(HDC dc, HGDIOBJ object) noexcept : dc_(dc), old_(SelectObject(dc, object)) {}
    ~TSelectGuard()
    {
        if (old_ && old_ != HGDI_ERROR) SelectObject(dc_, old_);
    }
    TSelectGuard(const TSelectGuard&) = delete;
    TSelectGuard& operator=(const TSelectGuard&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// SaveDC/RestoreDC for one scope: clip, origin, mode and colour changes stay inside it.
class TSavedDCState {
public:
    explicit TSavedDCState(HDC dc) noexcept : dc_(dc), saved_(SaveDC(dc)) {}
    ~TSavedDCState()
    {
        if (saved_ != 0) RestoreDC(dc_, saved_);
    }
    TSavedDCState(const TSavedDCState&) = delete;
    TSavedDCState& operator=(const TSavedDCState&) = delete;

private:
    HDC dc_;
    int saved_;
};

}  // namespace tapistro
