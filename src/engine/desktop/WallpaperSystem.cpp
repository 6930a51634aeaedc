// The running system's wallpaper: its version's tile anchor and, from Windows 8 on, the
// shell's IDesktopWallpaper.
// The program runs from Windows 7, whose headers lack IDesktopWallpaper: it is declared here
// from Windows 8's, and only ever made where the system has it.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0602
#undef NTDDI_VERSION
#define NTDDI_VERSION 0x06020000

#include "engine/desktop/WallpaperSystem.h"

#include <windows.h>
#include <shobjidl.h>

#include "storage/TextConv.h"
#include "win/ComObjects.h"
#include "win/WindowDpi.h"
#include "win/WindowsVersion.h"

namespace tapistro {

namespace {

// A string the shell allocated for us.
class TShellString {
public:
    TShellString() = default;
    ~TShellString() { CoTaskMemFree(text_); }
    TShellString(const TShellString&) = delete;
    TShellString& operator=(const TShellString&) = delete;
    LPWSTR* Put() noexcept { return &text_; }
    const wchar_t* Get() const noexcept { return text_; }

private:
    LPWSTR text_ = nullptr;
};

TMonitorArea AreaOf(const RECT& rect)
{
    return {static_cast<std::int32_t>(rect.left), static_cast<std::int32_t>(rect.top),
            static_cast<std::uint32_t>(rect.right - rect.left), static_cast<std::uint32_t>(rect.bottom - rect.top)};
}

class TDesktopWallpaperObject final : public TMonitorWallpaper {
public:
    // Null when the system has no such object (Windows 7, Wine) or COM is not usable here.
    static std::unique_ptr<TMonitorWallpaper> Open()
    {
        auto opened = std::make_unique<TDesktopWallpaperObject>();
        if (!opened->apartment_.Usable() ||
            FAILED(CoCreateInstance(CLSID_DesktopWallpaper, nullptr, CLSCTX_ALL, IID_IDesktopWallpaper,
                                    PutObject(opened->wallpaper_))))
            return nullptr;
        return opened;
    }

    TSystemSlideshow Slideshow() override
    {
        DESKTOP_SLIDESHOW_STATE state{};
        if (FAILED(wallpaper_.Get()->GetStatus(&state))) return TSystemSlideshow::Unknown;
        return SystemSlideshowOfFlags(static_cast<std::uint32_t>(state));
    }

    std::optional<std::vector<TWallpaperMonitor>> Monitors() override
    {
        // The areas in physical pixels, as TDesktopMonitors gives them: the shell answers in
        // the calling thread's coordinates.
        TPhysicalPixelsScope physical;
        UINT count = 0;
        if (FAILED(wallpaper_.Get()->GetMonitorDevicePathCount(&count))) return std::nullopt;
        std::vector<TWallpaperMonitor> monitors;
        for (UINT index = 0; index < count; ++index) {
            TShellString id;
            if (FAILED(wallpaper_.Get()->GetMonitorDevicePathAt(index, id.Put())) || !id.Get()) return std::nullopt;
            RECT rect{};
            const HRESULT attached = wallpaper_.Get()->GetMonitorRECT(id.Get(), &rect);
            // S_FALSE: a monitor detached now, which keeps the picture it was given.
            if (attached == S_FALSE) continue;
            if (attached != S_OK || rect.right <= rect.left || rect.bottom <= rect.top) return std::nullopt;
            monitors.push_back({FromWide(id.Get()), AreaOf(rect)});
        }
        return monitors;
    }

    // The shell draws every monitor's picture again under a position set, even the one it has:
    // a needless redraw at each change. A position it cannot tell is set.
    bool SetPosition(TWallpaperPosition position) override
    {
        const DESKTOP_WALLPAPER_POSITION wanted = position == TWallpaperPosition::Span ? DWPOS_SPAN : DWPOS_FILL;
        DESKTOP_WALLPAPER_POSITION current{};
        if (SUCCEEDED(wallpaper_.Get()->GetPosition(&current)) && current == wanted) return true;
        return SUCCEEDED(wallpaper_.Get()->SetPosition(wanted));
    }

    std::u16string Wallpaper(const std::u16string& monitorID) override
    {
        TShellString path;
        if (FAILED(wallpaper_.Get()->GetWallpaper(ToWide(monitorID).c_str(), path.Put())) || !path.Get()) return {};
        return FromWide(path.Get());
    }

    bool SetWallpaper(const std::u16string& monitorID, const std::u16string& path) override
    {
        const std::wstring id = ToWide(monitorID);
        return SUCCEEDED(wallpaper_.Get()->SetWallpaper(id.empty() ? nullptr : id.c_str(), ToWide(path).c_str()));
    }

private:
    // Declared first, so the object is released before the thread leaves COM.
    TComApartment apartment_;
    TComPtr<IDesktopWallpaper> wallpaper_;
};

TTileAnchor RunningSystemsAnchor()
{
    const std::optional<TWindowsVersion> version = RunningWindowsVersion();
    return version ? TileAnchorOfWindows(version->major, version->minor) : TTileAnchor::BoxCorner;
}

class TRunningWallpaperSystem final : public TWallpaperSystem {
public:
    TTileAnchor TileAnchor() const override
    {
        static const TTileAnchor anchor = RunningSystemsAnchor();
        return anchor;
    }

    std::unique_ptr<TMonitorWallpaper> OpenMonitorWallpaper() override { return TDesktopWallpaperObject::Open(); }
};

}  // namespace

// Both flags: a slideshow chosen as the background, and slideshows not switched off. One
// that a remote session holds still now is not running: the next change asks again.
TSystemSlideshow SystemSlideshowOfFlags(std::uint32_t flags)
{
    const std::uint32_t running = DSS_ENABLED | DSS_SLIDESHOW;
    const bool runs = (flags & running) == running && (flags & DSS_DISABLED_BY_REMOTE_SESSION) == 0;
    return runs ? TSystemSlideshow::Runs : TSystemSlideshow::Off;
}

TTileAnchor TileAnchorOfWindows(std::uint32_t major, std::uint32_t minor)
{
    const bool windows8OrLater = major > 6 || (major == 6 && minor >= 2);
    return windows8OrLater ? TTileAnchor::BoxCorner : TTileAnchor::PrimaryCorner;
}

TWallpaperSystem& SystemWallpaper()
{
    static TRunningWallpaperSystem system;
    return system;
}

}  // namespace tapistro
