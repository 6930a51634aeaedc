// TAboutForm: the program's version and licence, the maker's copyright notice, and links
// to the maker's web site and support mail.
#pragma once

#include "windows/SecondaryForm.h"

namespace tapistro {

class TAboutForm final : public TSecondaryForm {
public:
    explicit TAboutForm(TFormOwner owner);

    const TWindowLabel& Line0() const noexcept { return FLine0; }
    const TWindowLabel& Line1() const noexcept { return FLine1; }
    const TWindowLabel& Line2() const noexcept { return FLine2; }
    const TWindowLabel& Line3() const noexcept { return FLine3; }
    const TWindowLabel& Line4() const noexcept { return FLine4; }
    const TWindowLabel& InetLink() const noexcept { return FInetLink; }
    const TWindowLabel& MailLink() const noexcept { return FMailLink; }
    const TWindowPicture& BGImage() const noexcept { return FBGImage; }

    void InetLinkClick();
    void MailLinkClick();

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormKeyDown(unsigned virtualKey) override;

private:
    TWindowPicture FBGImage;
    TWindowLabel FLine0, FLine1, FLine2, FInetLink, FLine3, FLine4, FMailLink;
};

}  // namespace tapistro
