// What each link of the windows opens.
#include "WindowsFixture.h"

#include "windows/AboutForm.h"
#include "windows/AdvertForm.h"
#include "windows/FeedbackForm.h"

namespace tapistro::testing {
namespace {

using WindowLinks = SecondaryWindowTest;

constexpr char16_t kSupportMail[] = u"mailto:support@example.com?subject=Support - Tapistro v2.0";

TEST_F(WindowLinks, AboutOpensTheSiteAndASupportMail)
{
    TAboutForm about(Owner());
    about.Create(GetModuleHandleW(nullptr));
    Click(about.Handle(), Centre(about.InetLink().Bounds()));
    Click(about.Handle(), Centre(about.MailLink().Bounds()));
    // Text that is no link opens nothing.
    Click(about.Handle(), Centre(about.Line1().Bounds()));
    ASSERT_EQ(OpenedLinks.size(), 2u);
    EXPECT_EQ(OpenedLinks[0], u"http://www.example.com");
    EXPECT_EQ(OpenedLinks[1], kSupportMail);
}

TEST_F(WindowLinks, AdvertOpensProductPurchaseAndSite)
{
    TAdvertForm advert(Owner());
    advert.Create(GetModuleHandleW(nullptr));
    const RECT proBox = advert.BriskoProLogo().Bounds();
    Click(advert.Handle(), Centre(advert.Label1().Bounds()));
    Click(advert.Handle(), Centre(advert.BriskoLogo().Bounds()));
    Click(advert.Handle(), POINT{proBox.left + 70, proBox.bottom - 10});  // the professional box's visible rows
    Click(advert.Handle(), Centre(advert.Line(5).Bounds()));
    Click(advert.Handle(), Centre(advert.InetLink().Bounds()));
    ASSERT_EQ(OpenedLinks.size(), 5u);
    const std::u16string product = OpenedLinks[0];
    EXPECT_NE(product.find(u"example.com"), std::u16string::npos);
    EXPECT_EQ(OpenedLinks[1], product);
    EXPECT_EQ(OpenedLinks[2], product);
    const std::u16string& purchase = OpenedLinks[3];
    EXPECT_NE(purchase.find(u"?productid="), std::u16string::npos) << std::string(purchase.begin(), purchase.end());
    EXPECT_NE(purchase.find(u"&pc="), std::u16string::npos);
    EXPECT_NE(purchase.find(u".example.org/"), std::u16string::npos);
    EXPECT_EQ(OpenedLinks[4], u"http://www.example.com");
}

TEST_F(WindowLinks, FeedbackOpensSupportMailAndMailingList)
{
    TFeedbackForm feedback(Owner());
    feedback.Create(GetModuleHandleW(nullptr));
    Click(feedback.Handle(), Centre(feedback.Logo().Bounds()));
    Click(feedback.Handle(), Centre(feedback.Line(3).Bounds()));
    Click(feedback.Handle(), Centre(feedback.Line(4).Bounds()));
    Click(feedback.Handle(), Centre(feedback.InetLink().Bounds()));
    ASSERT_EQ(OpenedLinks.size(), 4u);
    EXPECT_EQ(OpenedLinks[0], kSupportMail);
    EXPECT_EQ(OpenedLinks[1], kSupportMail);
    EXPECT_NE(OpenedLinks[2].find(u"example.com"), std::u16string::npos);
    EXPECT_NE(OpenedLinks[2], u"http://www.example.com");
    EXPECT_EQ(OpenedLinks[3], u"http://www.example.com");
}

TEST_F(WindowLinks, AClickCountsOnlyWhenReleasedOverTheLink)
{
    TAboutForm about(Owner());
    about.Create(GetModuleHandleW(nullptr));
    const POINT onLink = Centre(about.InetLink().Bounds());
    SendMessageW(about.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onLink.x, onLink.y));
    SendMessageW(about.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(onLink.x, onLink.y + 40));
    EXPECT_TRUE(OpenedLinks.empty());
}

}  // namespace
}  // namespace tapistro::testing
