// TAboutForm: the program's version and licence, the maker's copyright notice, and links
// to the maker's web site and support mail.
#pragma once

#include "windows/SecondaryForm.h"

namespace tapistro {

class TAboutForm final : public TSecondaryForm {
public:
    explicit TAboutForm(TFormOwner owner);

    const TWindowLabel& Line0() const noexcept { return line0_; }
    const TWindowLabel& Line1() const noexcept { return line1_; }
    const TWindowLabel& Line2() const noexcept { return line2_; }
    const TWindowLabel& Line3() const noexcept { return line3_; }
    const TWindowLabel& Line4() const noexcept { return line4_; }
    const TWindowLabel& InetLink() const noexcept { return inetLink_; }
    const TWindowLabel& MailLink() const noexcept { return mailLink_; }
    const TWindowPicture& BGImage() const noexcept { return bgImage_; }

    void InetLinkClick();
    void MailLinkClick();

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormKeyDown(unsigned virtualKey) override;

private:
    TWindowPicture bgImage_;
    TWindowLabel line0_, line1_, line2_, inetLink_, line3_, line4_, mailLink_;
};

}  // namespace tapistro
