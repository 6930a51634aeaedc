// Closing: the exit windows after a real quit only, as the settings allow, and the stored
// window position on every close.
#include "MainFormFixture.h"

namespace tapistro::testing {
namespace {

TEST_F(MainFormTest, TrayCloseWithTheAdvertSwitchedOffShowsOnlyTheFeedbackWindow)
{
    WriteSettings({u"ShowAdvert=0", u"ShowFeedback=1", u"X=40", u"Y=50"});
    CreateForm();
    form->Quit();
    EXPECT_TRUE(form->Quitting());
    EXPECT_EQ(windows.calls, std::vector<std::string>{"feedback"});
    EXPECT_EQ(ReadSetting(u"Main", u"X"), u"40");
    EXPECT_EQ(ReadSetting(u"Main", u"Y"), u"50");
}

TEST_F(MainFormTest, AnOtherCloseStoresThePositionWithoutExitWindows)
{
    CreateForm();
    SetWindowPos(form->Handle(), nullptr, -123, 456, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(form->Handle()));
    EXPECT_TRUE(windows.calls.empty());
    EXPECT_EQ(ReadSetting(u"Main", u"X"), u"-123");
    EXPECT_EQ(ReadSetting(u"Main", u"Y"), u"456");
}

// The change's end, taken by the close itself, selects the new current row; the window's
// preview, shown until then, is let go of at once, for nothing posted runs any more.
TEST_F(MainFormTest, AClosingWhileAChangeIsDrawnRecordsTheChangeAndEnds)
{
    WriteSettings({u"Random=0", u"CurrentID=1"},
                  {TestPicture("pngsuite/png/basn2c08.png"), TestPicture("bmpsuite/g/rgb24.bmp")});
    CreateForm();
    WaitForPreview();
    ASSERT_TRUE(form->HasPreview());
    form->Engine().Apply({TApplyRequest::Kind::Change});
    SendMessageW(form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(form->Handle()));
    EXPECT_EQ(ReadSetting(u"Main", u"CurrentID"), u"2");
    EXPECT_TRUE(errors.empty());
}

// The tray's menu still works while an exit window is open: a second quit from it neither
// closes the window twice nor stores the place of a window already gone.
TEST_F(MainFormTest, AQuitWhileTheExitWindowsAreOpenClosesOnceAtTheWindowsPlace)
{
    class TQuittingAgain : public TRecordingWindows {
    public:
        TMainForm* form = nullptr;
        void ShowAdvert() override
        {
            TRecordingWindows::ShowAdvert();
            if (calls.size() == 1) form->Quit();
        }
    } quittingAgain;
    WriteSettings({u"ShowAdvert=1", u"ShowFeedback=1"});
    CreateForm();
    quittingAgain.form = form.get();
    form->SetSecondaryWindows(&quittingAgain);
    SetWindowPos(form->Handle(), nullptr, -123, 456, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    form->Quit();
    EXPECT_FALSE(IsWindow(form->Handle()));
    EXPECT_EQ(quittingAgain.calls, (std::vector<std::string>{"advert", "feedback"}));
    EXPECT_EQ(ReadSetting(u"Main", u"X"), u"-123");
    EXPECT_EQ(ReadSetting(u"Main", u"Y"), u"456");
    EXPECT_TRUE(errors.empty());
}

// The session's end may end the process without its destructors: a picture being drawn
// is waited for and recorded first, so settings.ini names what the desktop shows.
TEST_F(MainFormTest, TheSessionsEndRecordsAChangeBeingDrawn)
{
    WriteSettings({u"Random=0", u"CurrentID=1"},
                  {TestPicture("pngsuite/png/basn2c08.png"), TestPicture("bmpsuite/g/rgb24.bmp")});
    CreateForm();
    form->Engine().Apply({TApplyRequest::Kind::Change});
    SendMessageW(form->Handle(), WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(ReadSetting(u"Main", u"CurrentID"), u"2");
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainFormTest, HideToTrayAndShowFromTrayMoveTheWindowToAndFromTheTray)
{
    CreateForm();
    form->ShowFromTray();
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    form->HideToTray();
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    EXPECT_TRUE(IsWindow(form->Handle()));
    SendMessageW(form->Handle(), WM_APP + 1, 1, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
}

}  // namespace
}  // namespace tapistro::testing
