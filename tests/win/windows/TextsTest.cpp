// Each window's texts: the built-in defaults without a language file, the file's texts
// with one (empty values included), and the texts that are never translated.
#include "WindowsFixture.h"

#include <stdexcept>

#include "windows/AboutForm.h"
#include "windows/InformationForm.h"

namespace tapistro::testing {
namespace {

using WindowTexts = SecondaryWindowTest;

std::u16string Text(const TWindowLabel& label)
{
    return label.Text();
}

constexpr char kTranslation[] =
    "[WndButtons]\r\nOK=Gut\r\nDontShow=Nie wieder zeigen\r\n"
    "[About]\r\nTitle=\xC3\x9C"
    "ber\r\nVer=Fassung:\r\nInet=Netz:\r\nMail=Post:\r\n"
    "[Advert]\r\nTitle=\xD0\x91RISKO\r\nLine0=Z0\r\nLine1=Z1\r\nLine2=Z2\r\nLine3=Z3\r\nLine4=Z4\r\nLine5=Z5\r\n"
    "[Feedback]\r\nTitle=R\xC3\xBC"
    "ckmeldung\r\nLine0=F0\r\nLine1=F1\r\nLine2=F2\r\nLine3=F3\r\nLine4=F4\r\n"
    "[Dialogs]\r\n3Capt=Hilfe fehlt\r\n3Txt=Die Hilfedatei wurde nicht gefunden.\r\n";

TEST_F(WindowTexts, AboutShowsDefaultsAndFixedTexts)
{
    TAboutForm about(Owner());
    about.Create(GetModuleHandleW(nullptr));
    EXPECT_EQ(about.Title(), u"About");
    EXPECT_EQ(about.OKBtn().Caption(), u"OK");
    EXPECT_EQ(Text(about.Line1()), u"Version: v2.0");
    EXPECT_EQ(Text(about.Line3()), u"Internet:");
    EXPECT_EQ(Text(about.Line4()), u"E-Mail:");
    EXPECT_EQ(Text(about.InetLink()), u"www.example.com");
    EXPECT_EQ(Text(about.MailLink()), u"support@example.com");
    EXPECT_FALSE(Text(about.Line0()).empty());
    EXPECT_FALSE(Text(about.Line2()).empty());
    EXPECT_NE(about.BGImage().Picture(), nullptr);
}

TEST_F(WindowTexts, AboutTakesTranslationsAndKeepsTheVersionAfterThem)
{
    UseLanguage(kTranslation);
    TAboutForm about(Owner());
    about.Create(GetModuleHandleW(nullptr));
    EXPECT_EQ(about.Title(), u"\u00DCber");
    EXPECT_EQ(about.OKBtn().Caption(), u"Gut");
    EXPECT_EQ(Text(about.Line1()), u"Fassung: v2.0");
    EXPECT_EQ(Text(about.Line3()), u"Netz:");
    EXPECT_EQ(Text(about.Line4()), u"Post:");
    // The system caption keeps the whole title.
    wchar_t caption[32] = {};
    GetWindowTextW(about.Handle(), caption, 32);
    EXPECT_STREQ(caption, L"\u00DCber");
    // Links and notice are not translated.
    EXPECT_EQ(Text(about.InetLink()), u"www.example.com");
}

TEST_F(WindowTexts, EmptyValuesGiveEmptyTextsNotDefaults)
{
    UseLanguage("[About]\r\nTitle=\r\nVer=\r\n[WndButtons]\r\nOK=\r\n");
    TAboutForm about(Owner());
    about.Create(GetModuleHandleW(nullptr));
    EXPECT_EQ(about.Title(), u"");
    EXPECT_EQ(about.OKBtn().Caption(), u"");
    EXPECT_EQ(Text(about.Line1()), u" v2.0");
}

TEST_F(WindowTexts, AdvertShowsDefaultsOrTranslations)
{
    // The labels of the language file's keys Line0 to Line5.
    const char* const lines[] = {"Question", "Pitch", "Try", "Trial", "Discount", "BuyNow"};
    const std::u16string defaults[] = {u"Have a slow PC or system errors?",
                                       u"Brisko makes your PC error-free and more efficient!",
                                       u"Try",
                                       u"- free 30 day trial",
                                       u"Only now you can get a unique discount - 20% off!",
                                       u"Buy now!"};
    {
        TExitForm& advert = ExitWindow(AdvertWindow());
        EXPECT_EQ(advert.Title(), u"BRISKO");
        EXPECT_EQ(advert.OKBtn().Caption(), u"OK");
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Text(advert.Label(lines[i])), defaults[i]) << lines[i];
        EXPECT_EQ(Text(advert.DontShowLabel()), u"Don't show this window again");
        EXPECT_EQ(Text(advert.Label("ProductName")), u"Brisko");
        EXPECT_EQ(Text(advert.Label("WebSite")), u"www.example.com");
        EXPECT_NE(advert.Picture("ProductBox").Picture(), nullptr);
        EXPECT_NE(advert.Picture("ProProductBox").Picture(), nullptr);
        // Parts are found by the names of their own window's table only.
        EXPECT_THROW(advert.Label("SendMail"), std::out_of_range);
        EXPECT_THROW(advert.Picture("Logo"), std::out_of_range);
    }
    UseLanguage(kTranslation);
    TExitForm& advert = ExitWindow(AdvertWindow());
    EXPECT_EQ(advert.Title(), u"\u0411RISKO");
    EXPECT_EQ(advert.OKBtn().Caption(), u"Gut");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Text(advert.Label(lines[i])), u"Z" + std::u16string(1, static_cast<char16_t>(u'0' + i))) << lines[i];
    EXPECT_EQ(Text(advert.DontShowLabel()), u"Nie wieder zeigen");
    EXPECT_EQ(Text(advert.Label("ProductName")), u"Brisko");
}

TEST_F(WindowTexts, FeedbackShowsDefaultsOrTranslations)
{
    // The labels of the language file's keys Line0 to Line4.
    const char* const lines[] = {"Question", "Request", "Thanks", "SendMail", "MailingList"};
    const std::u16string defaults[] = {
        u"Do you like the software?", u"Please, give us your suggestions and comments how to improve Tapistro.",
        u"We appreciate any kind of feedback!", u"Click here to send a letter!", u"Join mailing list"};
    {
        TExitForm& feedback = ExitWindow(FeedbackWindow());
        EXPECT_EQ(feedback.Title(), u"Feedback");
        EXPECT_EQ(feedback.OKBtn().Caption(), u"OK");
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Text(feedback.Label(lines[i])), defaults[i]) << lines[i];
        EXPECT_EQ(Text(feedback.DontShowLabel()), u"Don't show this window again");
        EXPECT_NE(feedback.Picture("Logo").Picture(), nullptr);
    }
    UseLanguage(kTranslation);
    TExitForm& feedback = ExitWindow(FeedbackWindow());
    EXPECT_EQ(feedback.Title(), u"R\u00FCckmeldung");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Text(feedback.Label(lines[i])), u"F" + std::u16string(1, static_cast<char16_t>(u'0' + i)))
            << lines[i];
    EXPECT_EQ(Text(feedback.DontShowLabel()), u"Nie wieder zeigen");
}

TEST_F(WindowTexts, InformationReadsItsMessageWhenShownNotWhenCreated)
{
    TInformationForm information(Owner());
    information.Create(GetModuleHandleW(nullptr));
    const HWND window = information.Handle();
    const auto showMessage = [&](TInfoMessage message) {
        RunModal([&] { information.ShowInfo(message); }, {TQueued{window, WM_KEYDOWN, VK_RETURN}});
    };

    // No language file: the help message has neither title nor text; OK still reads "OK".
    showMessage(TInfoMessage::HelpMissing);
    EXPECT_EQ(information.Title(), u"");
    EXPECT_EQ(information.Message().Text(), u"");
    EXPECT_EQ(information.OKBtn().Caption(), u"OK");

    // A file loaded after the window was made is read by the next message.
    UseLanguage(kTranslation);
    showMessage(TInfoMessage::HelpMissing);
    EXPECT_EQ(information.Title(), u"Hilfe fehlt");
    EXPECT_EQ(information.Message().Text(), u"Die Hilfedatei wurde nicht gefunden.");
    wchar_t caption[32] = {};
    GetWindowTextW(window, caption, 32);
    EXPECT_STREQ(caption, L"Hilfe fehlt");

    // A number without entries empties both again.
    showMessage(static_cast<TInfoMessage>(12));
    EXPECT_EQ(information.Title(), u"");
    EXPECT_EQ(information.Message().Text(), u"");
}

TEST_F(WindowTexts, InformationTextWrapsAndCentresInItsBox)
{
    TInformationForm information(Owner());
    information.Create(GetModuleHandleW(nullptr));
    const TWindowLabel& text = information.Message();
    const RECT& bounds = text.Bounds();
    EXPECT_EQ(bounds.left, 20);
    EXPECT_EQ(bounds.top, 34);
    EXPECT_EQ(bounds.right - bounds.left, 200);
    EXPECT_EQ(bounds.bottom - bounds.top, 65);

    TLabelFonts fonts;
    TOwnedMemoryDC dc(CreateCompatibleDC(nullptr));
    const auto textTop = [&](const char* message) {
        UseLanguage(std::string("[Dialogs]\r\n3Txt=") + message + "\r\n");
        RunModal([&] { information.ShowInfo(TInfoMessage::HelpMissing); },
                 {TQueued{information.Handle(), WM_KEYDOWN, VK_ESCAPE}});
        return information.Message().TextBox(dc.Get(), fonts).top;
    };
    TEXTMETRICW metrics{};
    {
        TSelectGuard select(dc.Get(), fonts.Get(TLabelFont::Regular));
        GetTextMetricsW(dc.Get(), &metrics);
    }
    const int line = metrics.tmHeight;
    // One line sits in the middle; ten wrapped lines overflow evenly above and below.
    EXPECT_EQ(textTop("Short"), 34 + (65 - line) / 2);
    std::string longText;
    for (int i = 0; i < 10; ++i)
        longText += "Wallpaperchangerwords1 ";  // one word per line
    EXPECT_EQ(textTop(longText.c_str()), 34 + (65 - 10 * line) / 2);
}

}  // namespace
}  // namespace tapistro::testing
