// Closing: the exit windows after a real quit only, as the settings allow, and the stored
// window position on every close.
#include "MainFormFixture.h"

namespace tapistro::testing {
namespace {

TEST_F(MainFormTest, TrayCloseWithTheAdvertSwitchedOffShowsOnlyTheFeedbackWindow)
{
    WriteSettings({u"ShowAdvert=0", u"ShowFeedback=1", u"X=40", u"Y=50"});
    CreateForm();
    Form->Quit();
    EXPECT_TRUE(Form->Quitting());
    EXPECT_EQ(Windows.Calls, std::vector<std::string>{"feedback"});
    EXPECT_EQ(ReadSetting(u"Main", u"X"), u"40");
    EXPECT_EQ(ReadSetting(u"Main", u"Y"), u"50");
}

TEST_F(MainFormTest, AnOtherCloseStoresThePositionWithoutExitWindows)
{
    CreateForm();
    SetWindowPos(Form->Handle(), nullptr, -123, 456, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(Form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(Form->Handle()));
    EXPECT_TRUE(Windows.Calls.empty());
    EXPECT_EQ(ReadSetting(u"Main", u"X"), u"-123");
    EXPECT_EQ(ReadSetting(u"Main", u"Y"), u"456");
}

TEST_F(MainFormTest, HideToTrayAndShowFromTrayMoveTheWindowToAndFromTheTray)
{
    CreateForm();
    Form->ShowFromTray();
    EXPECT_TRUE(IsWindowVisible(Form->Handle()));
    Form->HideToTray();
    EXPECT_FALSE(IsWindowVisible(Form->Handle()));
    EXPECT_TRUE(IsWindow(Form->Handle()));
    SendMessageW(Form->Handle(), WM_APP + 1, 1, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(IsWindowVisible(Form->Handle()));
}

}  // namespace
}  // namespace tapistro::testing
