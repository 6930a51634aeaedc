#include "windows/AdvertForm.h"

#include <stdexcept>

#include "i18n/LanguageFile.h"
#include "windows/FixedTexts.h"
#include "windows/FormLooks.h"

namespace tapistro {

using looks::Place;

TAdvertForm::TAdvertForm(TFormOwner owner)
    : TSkinnedForm(std::move(owner), AdvertWindowSize),
      FBriskoProLogo(6, 68, LoadResourcePicture(L"BRISKO_PRO_BOX")),
      FBriskoLogo(6, 68, LoadResourcePicture(L"BRISKO_BOX")),
      FLine0(Place(43, 28, 230, 41), looks::BoldWrapped),
      FLine1(Place(128, 68, 169, 37), looks::NavyWrapped),
      FLine2(Place(120, 110, 66, 17), looks::RightAligned),
      FLabel1(TWindowLabel::AutoSized(192, 110, looks::BoldLink)),
      FLine3(Place(118, 126, 177, 19), looks::Centred),
      FLine4(Place(120, 144, 177, 41), looks::PurpleWrapped),
      FLine5(Place(140, 188, 129, 17), looks::BoldLinkCentred),
      FCopyRite(Place(40, 244, 115, 17), looks::RightAligned),
      FInetLink(Place(158, 244, 129, 17), looks::Link),
      FDontShow(u"ShowAdvert", 219)
{
}

const TWindowLabel& TAdvertForm::Line(int index) const
{
    const TWindowLabel* lines[] = {&FLine0, &FLine1, &FLine2, &FLine3, &FLine4, &FLine5};
    if (index < 0 || index > 5)
        throw std::out_of_range("advert line");
    return *lines[index];
}

void TAdvertForm::FormCreate()
{
    AddParts({FBriskoProLogo, FBriskoLogo, FLine0, FLine1, FLine2, FLabel1, FLine3, FLine4, FLine5, FCopyRite,
              FInetLink, FDontShow.Label});
    MakeLink(FBriskoProLogo, [this] { Label1Click(); });
    MakeLink(FBriskoLogo, [this] { Label1Click(); });
    MakeLink(FLabel1, [this] { Label1Click(); });
    MakeLink(FLine5, [this] { Line5Click(); });
    MakeLink(FInetLink, [this] { InetLinkClick(); });
    FDontShow.Label.OnClick = [this] { DontShowLabelClick(); };
    FDontShow.CreateBox(Handle(), [this] { Guarded([this] { OKBtnClick(); }); });

    ShapeWindow(Handle(), ClientSize().cx, ClientSize().cy);
    SetTitle(LanguageText(TextId::AdvertTitle));
    SetUpOKBtn(102, 270, LanguageText(TextId::WndButtonsOK));
    SetLabelText(FLine0, LanguageText(TextId::AdvertLine0));
    SetLabelText(FLine1, LanguageText(TextId::AdvertLine1));
    SetLabelText(FLine2, LanguageText(TextId::AdvertLine2));
    SetLabelText(FLine3, LanguageText(TextId::AdvertLine3));
    SetLabelText(FLine4, LanguageText(TextId::AdvertLine4));
    SetLabelText(FLine5, LanguageText(TextId::AdvertLine5));
    SetLabelText(FDontShow.Label, LanguageText(TextId::WndButtonsDontShow));
    SetLabelText(FLabel1, std::u16string(fixed_texts::ProductName));
    SetLabelText(FCopyRite, std::u16string(fixed_texts::CopyrightNotice));
    SetLabelText(FInetLink, std::u16string(fixed_texts::WebSite));
    FDontShow.Place(ClientSize().cx);
}

void TAdvertForm::FormShow() { CentreOnScreen(); }

void TAdvertForm::FormClose() { FDontShow.StoreChoice(); }

HBRUSH TAdvertForm::ControlBackground(HDC, HWND control)
{
    return control == FDontShow.Box() ? FDontShow.BoxBrush() : nullptr;
}

void TAdvertForm::Label1Click() { OpenLink(std::u16string(fixed_texts::ProductPage)); }

void TAdvertForm::Line5Click() { OpenLink(std::u16string(fixed_texts::PurchasePage)); }

void TAdvertForm::InetLinkClick() { OpenLink(fixed_texts::WebLink(FInetLink.Text())); }

}  // namespace tapistro
