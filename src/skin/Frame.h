// The skinned frame all five windows share: the clipped-corner window region, the
// frame pieces around the edges, the title label, moving a window by its title strip,
// the main window's list and preview frames, the body fonts, and the skin pictures
// kept in the program's resources (button pictures, the 112 x 27 image list, the program
// icon). Sizes and places here are the design's, in pixels at 96 dpi; everything is made
// for a DPI by ScaleToDpi and drawn from the skin's picture set for that DPI.
#pragma once

#include <windows.h>

#include <string_view>

#include "skin/DpiScale.h"
#include "skin/MyButton.h"
#include "win/Win32Handles.h"

namespace tapistro {

inline constexpr COLORREF BodyColour = RGB(240, 240, 240);

// Height of the title label `Capt` at the top of every window, and of the strip of
// frame pieces behind it.
inline constexpr int TitleLabelHeight = 23;
inline constexpr int TitleStripHeight = 24;
// The rows of a secondary window that act as its caption (0 to 20).
inline constexpr int CaptionRows = 21;

// Client sizes of the five windows at 96 dpi.
inline constexpr SIZE MainWindowSize{369, 619};
inline constexpr SIZE AboutWindowSize{300, 204};
inline constexpr SIZE AdvertWindowSize{316, 312};
inline constexpr SIZE FeedbackWindowSize{300, 342};
inline constexpr SIZE InformationWindowSize{240, 149};

// The region of a window of the given size (in pixels at `dpi`): the rectangle less the
// clipped top-left, bottom-left and top-right corners, which are the magenta pixels of the
// frame's corner pieces for that DPI (the bottom-right corner stays square).
TOwnedRegion CreateFrameRegion(int width, int height, int dpi = kDesignDpi);

// Gives the window the clipped-corner region for its size and redraws it; the window
// owns the region from then on.
void ShapeWindow(HWND window, int width, int height, int dpi = kDesignDpi);

// The main window's press on its title label: lets the system move the window with
// the pointer until the button is released.
void MoveByTitleStrip(HWND window);

// WM_NCHITTEST of a secondary window: `defaultAnswer` is what DefWindowProc gave;
// the top CaptionRows rows of the window (at its DPI) answer HTCAPTION instead.
LRESULT TitleStripHitTest(HWND window, LPARAM lParam, LRESULT defaultAnswer);

// Tahoma, 11 pixels high at 96 dpi (8 points), scaled to `dpi`.
TOwnedFont CreateBodyFont(bool bold = false, int dpi = kDesignDpi);

// A design rectangle, point or size in pixels at `dpi`: each edge through ScaleToDpi, so
// that parts which meet in the design meet at every DPI.
RECT ScaleToDpi(const RECT& design, int dpi) noexcept;
POINT ScaleToDpi(POINT design, int dpi) noexcept;
SIZE ScaleToDpi(SIZE design, int dpi) noexcept;

// The eight frame pieces Decor01 to Decor08 and the title label, for one DPI. Each
// window owns one and makes a new one when its DPI changes.
class TWindowFrame {
public:
    explicit TWindowFrame(int dpi = kDesignDpi);

    // Fills the body colour and draws the frame pieces for a window of this size.
    void Paint(HDC dc, int width, int height) const;

    // The title label: bold, black, centred both ways in (left, 0, left + width,
    // TitleLabelHeight), transparent, all in design pixels. Most windows pass left 0 and
    // their own width.
    void PaintTitle(HDC dc, int left, int width, std::u16string_view title) const;

    // The window less the corner pieces' magenta pixels.
    TOwnedRegion Region(int width, int height) const;

private:
    int dpi_;
    TOwnedBitmap decor01_, decor02_, decor03_, decor04_, decor05_, decor06_, decor07_, decor08_;
    TOwnedFont titleFont_;
};

// The main window's frames behind the picture list (Decor09 to Decor13) and the
// preview (Decor14 to Decor20), for one DPI.
class TPanelFrames {
public:
    // Gives the preview's corner pictures their transparent colour RGB(255, 0, 220).
    explicit TPanelFrames(int dpi = kDesignDpi);

    void PaintListFrame(HDC dc) const;
    // Decor14, Decor15 and Decor20: what lies beneath the preview text and picture.
    void PaintPreviewBackground(HDC dc) const;
    // Decor16 to Decor19, drawn over the preview picture.
    void PaintPreviewCorners(HDC dc) const;

    // The design's places, at 96 dpi.
    static constexpr RECT ListFrame{16, 40, 16 + 193, 40 + 209};
    static constexpr RECT PreviewFrame{16, 272, 16 + 193, 272 + 156};
    static constexpr RECT PreviewBox{20, 276, 20 + 185, 276 + 148};
    // The preview frame and box at this DPI.
    RECT PreviewFrameHere() const noexcept { return ScaleToDpi(PreviewFrame, dpi_); }
    RECT PreviewBoxHere() const noexcept { return ScaleToDpi(PreviewBox, dpi_); }

private:
    int dpi_;
    TOwnedBitmap decor10_, decor11_, decor12_, decor13_;
    TOwnedBitmap decor16_, decor17_, decor18_, decor19_, decor20_;
};

inline constexpr COLORREF PreviewCornerTransparentColour = RGB(255, 0, 220);

// The size of one button image at 96 dpi.
inline constexpr SIZE ButtonImageSize{112, 27};

// ButtonImages: images 0 normal, 1 highlighted, 2 pressed, each ButtonImageSize at `dpi`.
TOwnedImageList LoadButtonImages(int dpi = kDesignDpi);

// The buttons that carry three pictures of their own.
enum class TSkinButton { Help, Close, ChangeNow };
void LoadButtonPictures(TMyButton& button, TSkinButton which, int dpi = kDesignDpi);

// The program icon at a size (16 to 256); the shell and the tray use it too.
TOwnedIcon LoadProgramIcon(int size);

// The program's logo (two monitors joined by circling arrows), 125 x 125 at 96 dpi, on the
// body colour.
TOwnedBitmap LoadLogoPicture(int dpi = kDesignDpi);

}  // namespace tapistro
