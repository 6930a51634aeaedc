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
        ASSERT_EQ(ListView_GetItemCount(form->FileList()), 3);
    }
};

TEST_F(MainFormKeysTest, CtrlASelectsEveryRowButCtrlShiftADoesNothing)
{
    ListView_SetItemState(form->FileList(), -1, 0, LVIS_SELECTED);
    {
        HeldKeys keys(true, true, false);
        PressKey(form->FileList(), 'A');
    }
    EXPECT_EQ(SelectedCount(form->FileList()), 0);
    {
        HeldKeys keys(false, true, false);
        PressKey(form->FileList(), 'A');
    }
    EXPECT_EQ(SelectedCount(form->FileList()), 3);
}

TEST_F(MainFormKeysTest, DeleteRemovesTheSelectedPicturesWhateverModifiersAreHeld)
{
    ListView_SetItemState(form->FileList(), 1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    ASSERT_EQ(SelectedCount(form->FileList()), 2);
    {
        HeldKeys keys(true, true, false);
        PressKey(form->FileList(), VK_DELETE);
    }
    EXPECT_EQ(ListView_GetItemCount(form->FileList()), 1);
    EXPECT_EQ(ReadSetting(u"Files", u"1"), u"<missing>");
    EXPECT_EQ(ReadSetting(u"Files", u"2"), u"<missing>");
    EXPECT_EQ(ReadSetting(u"Main", u"LastID"), u"3");
    // Delete outside the list removes nothing.
    PressKey(form->OptionBox(TEngineOption::Random), VK_DELETE);
    EXPECT_EQ(ListView_GetItemCount(form->FileList()), 1);
}

TEST_F(MainFormKeysTest, EscHidesToTheTrayFromTheMinutesBoxAndTheList)
{
    for (HWND control : {form->MinutesBox(), form->FileList(), form->PlacementBox(), form->Handle()}) {
        ShowWindow(form->Handle(), SW_SHOWNA);
        ASSERT_TRUE(IsWindowVisible(form->Handle()));
        PressKey(control, VK_ESCAPE);
        EXPECT_FALSE(IsWindowVisible(form->Handle()));
    }
}

TEST_F(MainFormKeysTest, F1WithoutAHelpFileSaysTheHelpIsMissing)
{
    PressKey(form->ChangeOnTimerBox(), VK_F1);
    ASSERT_EQ(windows.calls.size(), 1u);
    EXPECT_EQ(windows.calls[0], "info 3");
}

TEST_F(MainFormKeysTest, AltF4SetsTheQuitFlagAndTheCloseShowsTheExitWindows)
{
    PressKey(form->PlacementBox(), VK_F4, false);
    EXPECT_FALSE(form->Quitting());
    {
        HeldKeys keys(true, false, true);
        PressKey(form->PlacementBox(), VK_F4, true);
    }
    EXPECT_FALSE(form->Quitting()) << "Alt+Shift+F4 is not Alt alone";
    {
        HeldKeys keys(false, false, true);
        PressKey(form->PlacementBox(), VK_F4, true);
    }
    EXPECT_TRUE(form->Quitting());
    PumpMessages();
    EXPECT_FALSE(IsWindow(form->Handle())) << "the system's Alt+F4 closed the window";
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"advert", "feedback"}));
}

}  // namespace
}  // namespace tapistro::testing
