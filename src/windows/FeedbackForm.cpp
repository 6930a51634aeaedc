#include "windows/FeedbackForm.h"

#include <stdexcept>

#include "i18n/LanguageFile.h"
#include "windows/FixedTexts.h"
#include "windows/FormLooks.h"

namespace tapistro {

using looks::Place;

TFeedbackForm::TFeedbackForm(TFormOwner owner)
    : TSkinnedForm(std::move(owner), FeedbackWindowSize),
      FLogo(14, 73, LoadLogoPicture()),
      FLine0(Place(38, 36, 225, 17), looks::BoldCentred),
      FLine1(Place(128, 58, 165, 69), looks::Wrapped),
      FLine2(Place(128, 128, 161, 41), looks::PurpleWrapped),
      FLine3(Place(13, 184, 274, 17), looks::BoldLinkCentred),
      FCopyRite(Place(32, 274, 115, 17), looks::RightAligned),
      FInetLink(Place(150, 274, 129, 17), looks::Link),
      FLine4(Place(13, 216, 274, 17), looks::BoldLinkCentred),
      FDontShow(u"ShowFeedback", 249)
{
}

const TWindowLabel& TFeedbackForm::Line(int index) const
{
    const TWindowLabel* lines[] = {&FLine0, &FLine1, &FLine2, &FLine3, &FLine4};
    if (index < 0 || index > 4)
        throw std::out_of_range("feedback line");
    return *lines[index];
}

void TFeedbackForm::FormCreate()
{
    AddParts({FLogo, FLine0, FLine1, FLine2, FLine3, FCopyRite, FInetLink, FDontShow.Label, FLine4});
    PlaceTitle(-16, 316);
    MakeLink(FLogo, [this] { Line3Click(); });
    MakeLink(FLine3, [this] { Line3Click(); });
    MakeLink(FLine4, [this] { Line4Click(); });
    MakeLink(FInetLink, [this] { InetLinkClick(); });
    FDontShow.Label.OnClick = [this] { DontShowLabelClick(); };
    FDontShow.CreateBox(Handle(), [this] { Guarded([this] { OKBtnClick(); }); });

    ShapeWindow(Handle(), ClientSize().cx, ClientSize().cy);
    SetTitle(LanguageText(TextId::FeedbackTitle));
    SetUpOKBtn(94, 300, LanguageText(TextId::WndButtonsOK));
    SetLabelText(FLine0, LanguageText(TextId::FeedbackLine0));
    SetLabelText(FLine1, LanguageText(TextId::FeedbackLine1));
    SetLabelText(FLine2, LanguageText(TextId::FeedbackLine2));
    SetLabelText(FLine3, LanguageText(TextId::FeedbackLine3));
    SetLabelText(FLine4, LanguageText(TextId::FeedbackLine4));
    SetLabelText(FDontShow.Label, LanguageText(TextId::WndButtonsDontShow));
    SetLabelText(FCopyRite, std::u16string(fixed_texts::CopyrightNotice));
    SetLabelText(FInetLink, std::u16string(fixed_texts::WebSite));
    FDontShow.Place(ClientSize().cx);
}

void TFeedbackForm::FormShow() { CentreOnScreen(); }

void TFeedbackForm::FormClose() { FDontShow.StoreChoice(); }

HBRUSH TFeedbackForm::ControlBackground(HDC, HWND control)
{
    return control == FDontShow.Box() ? FDontShow.BoxBrush() : nullptr;
}

void TFeedbackForm::Line3Click() { OpenLink(fixed_texts::SupportMailLink()); }

void TFeedbackForm::Line4Click() { OpenLink(std::u16string(fixed_texts::MailingListPage)); }

void TFeedbackForm::InetLinkClick() { OpenLink(fixed_texts::WebLink(FInetLink.Text())); }

}  // namespace tapistro
