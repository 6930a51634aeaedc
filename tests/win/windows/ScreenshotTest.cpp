// Shows each window as it appears, with the default texts, and keeps a screenshot of
// it in the build tree (test-tmp/windows_tests/screenshots, NAME.bmp at 96 dpi and
// NAME-DPI.bmp at any other) for a look at the result.
// The check here is only that the windows draw at all: their skin's title strip and
// body colour show at known places.
#include "WindowsFixture.h"

#include <filesystem>

#include "storage/TextConv.h"
#include "windows/AboutForm.h"
#include "windows/InformationForm.h"

namespace tapistro::testing {
namespace {

using Screenshots = SecondaryWindowTest;

COLORREF ScreenPixel(HWND window, int x, int y)
{
    POINT point{x, y};
    ClientToScreen(window, &point);
    TWindowDC screen(nullptr);
    return GetPixel(screen.Get(), point.x, point.y);
}

void Capture(TSecondaryForm& form, const std::string& name, const std::function<void()>& show = {})
{
    const std::u16string folder = TestFolder("screenshots");
    std::filesystem::create_directories(std::filesystem::path(ToWide(folder)));
    COLORREF body = 0;
    COLORREF strip = 0;
    SecondaryWindowTest::WhileShown(
        form,
        [&] {
            const std::string dpi = form.Dpi() == 96 ? "" : "-" + std::to_string(form.Dpi());
            SaveScreenshot(form.Handle(), folder + u"\\" + Utf8ToUtf16(name + dpi) + u".bmp");
            body = ScreenPixel(form.Handle(), 2, form.ClientSize().cy - 8);
            strip = ScreenPixel(form.Handle(), form.ClientSize().cx / 2, 0);
        },
        show);
    EXPECT_EQ(body, RGB(240, 240, 240)) << name;
    EXPECT_EQ(strip, RGB(170, 170, 170)) << name;
}

TEST_F(Screenshots, OfTheFourWindows)
{
    UseLanguage("[Dialogs]\r\n3Capt=Help file missing\r\n"
                "3Txt=The help file Tapistro.chm was not found beside the program.\r\n");
    TAboutForm about(Owner());
    about.Create(GetModuleHandleW(nullptr));
    Capture(about, "about");
    TExitForm& advert = ExitWindow(AdvertWindow());
    SendMessageW(advert.DontShowBox(), BM_SETCHECK, BST_CHECKED, 0);
    Capture(advert, "advert");
    TExitForm& feedback = ExitWindow(FeedbackWindow());
    Capture(feedback, "feedback");
    TInformationForm information(Owner());
    information.Create(GetModuleHandleW(nullptr));
    Capture(information, "information", [&] { information.ShowInfo(TInfoMessage::HelpMissing); });
}

}  // namespace
}  // namespace tapistro::testing
