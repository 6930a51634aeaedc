// TFeedbackForm: the exit window that asks for the user's comments, with links to a new
// support mail and to the maker's mailing list, and a box that switches it off for good.
#pragma once

#include "windows/DontShowChoice.h"
#include "windows/SkinnedForm.h"

namespace tapistro {

class TFeedbackForm final : public TSkinnedForm {
public:
    explicit TFeedbackForm(TFormOwner owner);

    const TWindowLabel& Line(int index) const;
    const TWindowLabel& CopyRite() const noexcept { return FCopyRite; }
    const TWindowLabel& InetLink() const noexcept { return FInetLink; }
    const TWindowLabel& DontShowLabel() const noexcept { return FDontShow.Label; }
    HWND DontShowBox() const noexcept { return FDontShow.Box(); }
    const TWindowPicture& Logo() const noexcept { return FLogo; }

    // New support mail (Line3 and Logo), mailing-list page, maker's site.
    void Line3Click();
    void Line4Click();
    void InetLinkClick();
    void DontShowLabelClick() { FDontShow.Toggle(); }

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    HWND FocusControl() const override { return FDontShow.Box(); }
    HBRUSH ControlBackground(HDC dc, HWND control) override;

private:
    TWindowPicture FLogo;
    TWindowLabel FLine0, FLine1, FLine2, FLine3, FCopyRite, FInetLink, FLine4;
    TDontShowChoice FDontShow;
};

}  // namespace tapistro
