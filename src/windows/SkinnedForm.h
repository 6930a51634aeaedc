// What the four secondary windows (information, About, exit advert, feedback) share: a
// borderless, skinned window owned by the main window, created once and hidden between
// uses, always shown modally; the frame, the title strip that moves it, the OK button on
// the main window's button images, windowless labels and pictures, and the boundary
// where an error of a handler becomes the program's error report.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/Frame.h"
#include "controls/ErrorReport.h"
#include "controls/MyButton.h"
#include "controls/Win32Handles.h"
#include "windows/WindowParts.h"

namespace tapistro {

// What a secondary window takes from the main window.
struct TFormOwner {
    HWND MainWindow = nullptr;
    // The main window's Btn112x27Images; it outlives the secondary windows.
    HIMAGELIST ButtonImages = nullptr;
    // The general error report; empty: a message box with the error's text.
    TErrorReport ReportError;
    // Opens a web or mail address; empty: the shell's "open" on it.
    std::function<void(const std::u16string& address)> OpenLink;
};

class TSkinnedForm {
public:
    virtual ~TSkinnedForm();
    TSkinnedForm(const TSkinnedForm&) = delete;
    TSkinnedForm& operator=(const TSkinnedForm&) = delete;

    // Creates the hidden window and runs FormCreate. Raises EOSError when the system
    // refuses the window; an error of FormCreate reaches the caller.
    void Create(HINSTANCE instance);
    HWND Handle() const noexcept { return FHandle.Get(); }
    SIZE ClientSize() const noexcept { return FClientSize; }

    // Runs FormShow, shows the window and returns once it has been closed. Meanwhile the
    // main window takes no input.
    void ShowModal();
    bool Showing() const noexcept { return FModal; }
    // However the window is closed: FormClose, then the end of the modal run. An error
    // of FormClose is reported and the window closes all the same.
    void Close();

    const std::u16string& Title() const noexcept { return FTitle; }
    const TMyButton& OKBtn() const noexcept { return FOKBtn; }

protected:
    TSkinnedForm(TFormOwner owner, SIZE clientSize);

    virtual void FormCreate() = 0;
    // Each time the window is shown, before it appears.
    virtual void FormShow() = 0;
    // A key going down in the window itself; true when it was used.
    virtual bool FormKeyDown(unsigned virtualKey);
    virtual void FormClose() {}
    // Colour of a standard child control's background; nullptr leaves the default.
    virtual HBRUSH ControlBackground(HDC dc, HWND control);
    // The control that has the keyboard focus while the window is shown; the window
    // itself when it has none that takes it.
    virtual HWND FocusControl() const;

    void OKBtnClick() { Close(); }

    // `Capt` and the window's own caption.
    void SetTitle(std::u16string title);
    // Where `Capt` lies when it does not span the window from its left edge.
    void PlaceTitle(int left, int width) noexcept;
    void SetUpOKBtn(int left, int top, std::u16string caption);
    // Parts are painted in the order added (later ones above) and are not owned.
    void AddParts(std::initializer_list<std::reference_wrapper<TWindowPart>> parts);
    void SetLabelText(TWindowLabel& label, std::u16string text);
    const TLabelFonts& Fonts() const noexcept { return FFonts; }

    void OpenLink(const std::u16string& address) const;

    // Placement of the whole window (FormShow).
    void CentreOverMainWindow();
    void CentreOnScreen();

    // Runs a handler at the window procedure's boundary: an error becomes a report.
    void Guarded(const std::function<void()>& handler) const noexcept;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc) const;
    void PaintBuffered();
    TWindowPart* ClickablePartAt(POINT clientPoint) const;
    bool PartMouseDown(POINT clientPoint);
    bool PartMouseUp(POINT clientPoint);
    bool SetPointer(LPARAM hitTest) const;
    void EndModal() noexcept;

    TFormOwner FOwner;
    SIZE FClientSize;
    OwnedWindow FHandle;
    TWindowFrame FFrame;
    TLabelFonts FFonts;
    std::u16string FTitle;
    int FTitleLeft = 0;
    int FTitleWidth;
    TMyButton FOKBtn;
    TButtonSet FButtons;
    std::vector<TWindowPart*> FParts;
    TWindowPart* FPressedPart = nullptr;
    bool FModal = false;
};

}  // namespace tapistro
