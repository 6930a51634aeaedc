#include "windows/AboutForm.h"

#include "i18n/LanguageFile.h"
#include "windows/FixedTexts.h"
#include "windows/FormLooks.h"

namespace tapistro {

using looks::Place;

TAboutForm::TAboutForm(TFormOwner owner)
    : TSecondaryForm(std::move(owner), AboutWindowSize),
      FBGImage(16, 29, LoadResourcePicture(L"ABOUT_BACKGROUND")),
      FLine0(Place(9, 72, 282, 17), looks::Centred),
      FLine1(Place(9, 88, 282, 17), looks::Centred),
      FLine2(Place(9, 104, 282, 17), looks::Centred),
      FInetLink(Place(106, 120, 151, 17), looks::Link),
      FLine3(Place(9, 120, 90, 17), looks::RightAligned),
      FLine4(Place(9, 136, 90, 17), looks::RightAligned),
      FMailLink(Place(106, 136, 143, 17), looks::Link)
{
}

void TAboutForm::FormCreate()
{
    AddParts({FBGImage, FLine0, FLine1, FLine2, FInetLink, FLine3, FLine4, FMailLink});
    MakeLink(FInetLink, [this] { InetLinkClick(); });
    MakeLink(FMailLink, [this] { MailLinkClick(); });

    const std::u16string title = LanguageText(TextId::AboutTitle);
    SetUpOKBtn(94, 164, LanguageText(TextId::WndButtonsOK));
    SetLabelText(FLine0, std::u16string(fixed_texts::CopyrightNotice));
    SetLabelText(FLine1, LanguageText(TextId::AboutVer) + u" " + std::u16string(fixed_texts::Version));
    SetLabelText(FLine2, std::u16string(fixed_texts::LicenceLine));
    SetLabelText(FLine3, LanguageText(TextId::AboutInet));
    SetLabelText(FLine4, LanguageText(TextId::AboutMail));
    SetLabelText(FInetLink, std::u16string(fixed_texts::WebSite));
    SetLabelText(FMailLink, std::u16string(fixed_texts::SupportMail));
    SetTitle(title);
}

void TAboutForm::FormShow() { CentreOverMainWindow(); }

bool TAboutForm::FormKeyDown(unsigned virtualKey)
{
    if (virtualKey != VK_RETURN && virtualKey != VK_ESCAPE)
        return false;
    Close();
    return true;
}

void TAboutForm::InetLinkClick()
{
    OpenLink(fixed_texts::WebLink(fixed_texts::WebSite));
}

void TAboutForm::MailLinkClick() { OpenLink(fixed_texts::SupportMailLink()); }

}  // namespace tapistro
