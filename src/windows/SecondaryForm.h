// What the four secondary windows (information, About, exit advert, feedback) add to the
// skinned window: owned by the main window, created once and hidden between uses, always
// shown modally; the title strip that moves it, the OK button on the skin's button
// images, the keys, and the links it opens. Each is shown at the DPI of the place it opens
// at: over the main window, at the main window's.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "skin/SkinnedWindow.h"
#include "win/ErrorReport.h"

namespace tapistro {

// What a secondary window takes from the main window.
struct TFormOwner {
    HWND mainWindow = nullptr;
    // The general error report; empty: a message box with the error's text.
    TErrorReport reportError;
    // Opens a web or mail address; empty: the shell's "open" on it.
    std::function<void(const std::u16string& address)> openLink;
};

class TSecondaryForm : public TSkinnedWindow {
public:
    // Creates the hidden window and runs FormCreate. Raises EOSError when the system
    // refuses the window; an error of FormCreate reaches the caller.
    void Create(HINSTANCE instance);

    // Runs FormShow, shows the window and returns once it has been closed. Meanwhile the
    // main window takes no input.
    void ShowModal();
    bool Showing() const noexcept { return modal_; }
    // However the window is closed: FormClose, then the end of the modal run. An error
    // of FormClose is reported and the window closes all the same.
    void Close();

    const TMyButton& OKBtn() const noexcept { return okBtn_; }

protected:
    TSecondaryForm(TFormOwner owner, SIZE clientSize);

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

    // The OK button at (left, top) in pixels at 96 dpi.
    void SetUpOKBtn(int left, int top, std::u16string caption);
    // The OK button's place and pictures for the window's DPI; a window that places more
    // calls this first.
    void LayOut() override;

    void OpenLink(const std::u16string& address) const;

    // Placement of the whole window (FormShow).
    void CentreOverMainWindow();
    void CentreOnScreen();

private:
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Destroyed with its owner at the end of the run: a modal run still going ends.
    void WindowDestroyed() noexcept override { EndModal(); }
    void EndModal() noexcept;

    TFormOwner owner_;
    TMyButton okBtn_;
    POINT okPlace_{};
    TOwnedImageList okImages_;
    bool modal_ = false;
};

}  // namespace tapistro
