// TAdvertForm: the exit window that advertises the maker's other product, Brisko, with
// links to its page and its purchase page, and a box that switches the window off for good.
#pragma once

#include "windows/DontShowChoice.h"
#include "windows/SkinnedForm.h"

namespace tapistro {

class TAdvertForm final : public TSkinnedForm {
public:
    explicit TAdvertForm(TFormOwner owner);

    const TWindowLabel& Line(int index) const;
    const TWindowLabel& Label1() const noexcept { return FLabel1; }
    const TWindowLabel& CopyRite() const noexcept { return FCopyRite; }
    const TWindowLabel& InetLink() const noexcept { return FInetLink; }
    const TWindowLabel& DontShowLabel() const noexcept { return FDontShow.Label; }
    HWND DontShowBox() const noexcept { return FDontShow.Box(); }
    const TWindowPicture& BriskoLogo() const noexcept { return FBriskoLogo; }
    const TWindowPicture& BriskoProLogo() const noexcept { return FBriskoProLogo; }

    // Product page (Label1, BriskoLogo and BriskoProLogo), purchase page, maker's site.
    void Label1Click();
    void Line5Click();
    void InetLinkClick();
    void DontShowLabelClick() { FDontShow.Toggle(); }

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    HWND FocusControl() const override { return FDontShow.Box(); }
    HBRUSH ControlBackground(HDC dc, HWND control) override;

private:
    TWindowPicture FBriskoProLogo, FBriskoLogo;
    TWindowLabel FLine0, FLine1, FLine2, FLabel1, FLine3, FLine4, FLine5, FCopyRite, FInetLink;
    TDontShowChoice FDontShow;
};

}  // namespace tapistro
