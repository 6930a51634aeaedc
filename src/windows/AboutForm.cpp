#include "windows/AboutForm.h"

#include "i18n/LanguageFile.h"
#include "windows/FixedTexts.h"
#include "windows/FormLooks.h"

namespace tapistro {

using looks::Place;

TAboutForm::TAboutForm(TFormOwner owner)
    : TSecondaryForm(std::move(owner), AboutWindowSize), bgImage_(16, 29, L"ABOUT_BACKGROUND"),
      line0_(Place(9, 72, 282, 17), looks::Centred), line1_(Place(9, 88, 282, 17), looks::Centred),
      line2_(Place(9, 104, 282, 17), looks::Centred), inetLink_(Place(106, 120, 151, 17), looks::Link),
      line3_(Place(9, 120, 90, 17), looks::RightAligned), line4_(Place(9, 136, 90, 17), looks::RightAligned),
      mailLink_(Place(106, 136, 143, 17), looks::Link)
{
}

void TAboutForm::FormCreate()
{
    AddParts({bgImage_, line0_, line1_, line2_, inetLink_, line3_, line4_, mailLink_});
    MakeLink(inetLink_, [this] { InetLinkClick(); });
    MakeLink(mailLink_, [this] { MailLinkClick(); });

    const std::u16string title = LanguageText(TTextId::AboutTitle);
    SetUpOKBtn(94, 164, LanguageText(TTextId::WndButtonsOK));
    SetLabelText(line0_, std::u16string(fixed_texts::CopyrightNotice));
    SetLabelText(line1_, LanguageText(TTextId::AboutVer) + u" " + std::u16string(fixed_texts::Version));
    SetLabelText(line2_, std::u16string(fixed_texts::LicenceLine));
    SetLabelText(line3_, LanguageText(TTextId::AboutInet));
    SetLabelText(line4_, LanguageText(TTextId::AboutMail));
    SetLabelText(inetLink_, std::u16string(fixed_texts::WebSite));
    SetLabelText(mailLink_, std::u16string(fixed_texts::SupportMail));
    SetTitle(title);
}

void TAboutForm::FormShow()
{
    CentreOverMainWindow();
}

bool TAboutForm::FormKeyDown(unsigned virtualKey)
{
    if (virtualKey != VK_RETURN && virtualKey != VK_ESCAPE) return false;
    Close();
    return true;
}

void TAboutForm::InetLinkClick()
{
    OpenLink(fixed_texts::WebLink(fixed_texts::WebSite));
}

void TAboutForm::MailLinkClick()
{
    OpenLink(fixed_texts::SupportMailLink());
}

}  // namespace tapistro
