// The two exit windows as data. The advert shows the maker's other product, Brisko, with
// links to its page and its purchase page; the feedback window asks for the user's
// comments, with links to a new support mail and to the maker's mailing list. Both end
// with the maker's notice and site.
#include "skin/Frame.h"
#include "windows/ExitForm.h"
#include "windows/FixedTexts.h"
#include "windows/FormLooks.h"

namespace tapistro {

namespace {

using looks::Place;

std::u16string WebSiteLink()
{
    return fixed_texts::WebLink(fixed_texts::WebSite);
}

TExitWindowLayout MakeAdvertWindow()
{
    const std::u16string productPage(fixed_texts::ProductPage);
    return TExitWindowLayout{
        .ClientSize = AdvertWindowSize,
        .Title = TTextId::AdvertTitle,
        .TitleLeft = 0,
        .TitleWidth = AdvertWindowSize.cx,
        .OKBtnPlace = POINT{102, 270},
        .DontShowSetting = &setting::ShowAdvert,
        .DontShowTop = 219,
        .Pictures =
            {
                {"ProProductBox", 6, 68, L"BRISKO_PRO_BOX", productPage},
                {"ProductBox", 6, 68, L"BRISKO_BOX", productPage},
            },
        .Labels =
            {
                {"Question", Place(43, 28, 230, 41), looks::BoldWrapped, false, TTextId::AdvertLine0, {}},
                {"Pitch", Place(128, 68, 169, 37), looks::NavyWrapped, false, TTextId::AdvertLine1, {}},
                {"Try", Place(120, 110, 66, 17), looks::RightAligned, false, TTextId::AdvertLine2, {}},
                {"ProductName", Place(192, 110, 0, 0), looks::BoldLink, true, fixed_texts::ProductName, productPage},
                {"Trial", Place(118, 126, 177, 19), looks::Centred, false, TTextId::AdvertLine3, {}},
                {"Discount", Place(120, 144, 177, 41), looks::PurpleWrapped, false, TTextId::AdvertLine4, {}},
                {"BuyNow", Place(140, 188, 129, 17), looks::BoldLinkCentred, false, TTextId::AdvertLine5,
                 std::u16string(fixed_texts::PurchasePage)},
                {"Copyright", Place(40, 244, 115, 17), looks::RightAligned, false, fixed_texts::CopyrightNotice, {}},
                {"WebSite", Place(158, 244, 129, 17), looks::Link, false, fixed_texts::WebSite, WebSiteLink()},
            },
    };
}

TExitWindowLayout MakeFeedbackWindow()
{
    const std::u16string supportMail = fixed_texts::SupportMailLink();
    return TExitWindowLayout{
        .ClientSize = FeedbackWindowSize,
        .Title = TTextId::FeedbackTitle,
        .TitleLeft = -16,
        .TitleWidth = 316,
        .OKBtnPlace = POINT{94, 300},
        .DontShowSetting = &setting::ShowFeedback,
        .DontShowTop = 249,
        .Pictures =
            {
                {"Logo", 14, 73, L"LOGO", supportMail},
            },
        .Labels =
            {
                {"Question", Place(38, 36, 225, 17), looks::BoldCentred, false, TTextId::FeedbackLine0, {}},
                {"Request", Place(128, 58, 165, 69), looks::Wrapped, false, TTextId::FeedbackLine1, {}},
                {"Thanks", Place(128, 128, 161, 41), looks::PurpleWrapped, false, TTextId::FeedbackLine2, {}},
                {"SendMail", Place(13, 184, 274, 17), looks::BoldLinkCentred, false, TTextId::FeedbackLine3,
                 supportMail},
                {"MailingList", Place(13, 216, 274, 17), looks::BoldLinkCentred, false, TTextId::FeedbackLine4,
                 std::u16string(fixed_texts::MailingListPage)},
                {"Copyright", Place(32, 274, 115, 17), looks::RightAligned, false, fixed_texts::CopyrightNotice, {}},
                {"WebSite", Place(150, 274, 129, 17), looks::Link, false, fixed_texts::WebSite, WebSiteLink()},
            },
    };
}

}  // namespace

const TExitWindowLayout& AdvertWindow()
{
    static const TExitWindowLayout layout = MakeAdvertWindow();
    return layout;
}

const TExitWindowLayout& FeedbackWindow()
{
    static const TExitWindowLayout layout = MakeFeedbackWindow();
    return layout;
}

}  // namespace tapistro
