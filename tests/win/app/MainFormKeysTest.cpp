// The keyboard table, driven through the controls' own key messages.
#include "MainFormFixture.h"
#include "storage/TextConv.h"

namespace tapistro::testing {
namespace {

const char* const kPicturePng = "pngsuite/png/basn2c08.png";
const char* const kPictureBmp = "bmpsuite/g/rgb24.bmp";
const char* const kPictureGrey = "pngsuite/png/basn0g08.png";

void PressKey(HWND control, unsigned key, bool alt = false)
{
    const LPARAM lParam = alt ? (1 << 29) | 1 : 1;
    SendMessageW(control, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, lParam);
}

int SelectedCount(HWND list)
{
    return static_cast<int>(ListView_GetSelectedCount(list));
}

class MainFormKeysTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        WriteSettings({u"CurrentID=1"},
                      {TestPicture(kPicturePng), TestPicture(kPictureBmp), TestPicture(kPictureGrey)});
        CreateForm();
        ASSERT_EQ(ListView_GetItemCount(Form->FileList()), 3);
    }
};

TEST_F(MainFormKeysTest, CtrlASelectsEveryRowButCtrlShiftADoesNothing)
{
    ListView_SetItemState(Form->FileList(), -1, 0, LVIS_SELECTED);
    {
        HeldKeys keys(true, true, false);
        PressKey(Form->FileList(), 'A');
    }
    EXPECT_EQ(SelectedCount(Form->FileList()), 0);
    {
        HeldKeys keys(false, true, false);
        PressKey(Form->FileList(), 'A');
    }
    EXPECT_EQ(SelectedCount(Form->FileList()), 3);
}

TEST_F(MainFormKeysTest, DeleteRemovesTheSelectedPicturesWhateverModifiersAreHeld)
{
    ListView_SetItemState(Form->FileList(), 1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    ASSERT_EQ(SelectedCount(Form->FileList()), 2);
    {
        HeldKeys keys(true, true, false);
        PressKey(Form->FileList(), VK_DELETE);
    }
    EXPECT_EQ(ListView_GetItemCount(Form->FileList()), 1);
    EXPECT_EQ(ReadSetting(u"Files", u"1"), u"<missing>");
    EXPECT_EQ(ReadSetting(u"Files", u"2"), u"<missing>");
    EXPECT_EQ(ReadSetting(u"Main", u"LastID"), u"3");
    // Delete outside the list removes nothing.
    PressKey(Form->RandomBox(), VK_DELETE);
    EXPECT_EQ(ListView_GetItemCount(Form->FileList()), 1);
}

TEST_F(MainFormKeysTest, EscHidesToTheTrayFromTheMinutesBoxAndTheList)
{
    for (HWND control : {Form->MinutesBox(), Form->FileList(), Form->PlacementBox(), Form->Handle()}) {
        ShowWindow(Form->Handle(), SW_SHOWNA);
        ASSERT_TRUE(IsWindowVisible(Form->Handle()));
        PressKey(control, VK_ESCAPE);
        EXPECT_FALSE(IsWindowVisible(Form->Handle()));
    }
}

TEST_F(MainFormKeysTest, F1WithoutAHelpFileSaysTheHelpIsMissing)
{
    PressKey(Form->ChangeOnTimerBox(), VK_F1);
    ASSERT_EQ(Windows.Calls.size(), 1u);
    EXPECT_EQ(Windows.Calls[0], "info 3");
}

TEST_F(MainFormKeysTest, AltF4SetsTheQuitFlagAndTheCloseShowsTheExitWindows)
{
    PressKey(Form->PlacementBox(), VK_F4, false);
    EXPECT_FALSE(Form->Quitting());
    {
        HeldKeys keys(true, false, true);
        PressKey(Form->PlacementBox(), VK_F4, true);
    }
    EXPECT_FALSE(Form->Quitting()) << "Alt+Shift+F4 is not Alt alone";
    {
        HeldKeys keys(false, false, true);
        PressKey(Form->PlacementBox(), VK_F4, true);
    }
    EXPECT_TRUE(Form->Quitting());
    PumpMessages();
    EXPECT_FALSE(IsWindow(Form->Handle())) << "the system's Alt+F4 closed the window";
    EXPECT_EQ(Windows.Calls, (std::vector<std::string>{"advert", "feedback"}));
}

}  // namespace
}  // namespace tapistro::testing
