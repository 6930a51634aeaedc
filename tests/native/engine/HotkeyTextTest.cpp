// The hotkeys' text in [Hotkeys]: what the user may write and what switches a key off.
#include <gtest/gtest.h>

#include "engine/settings/HotkeyText.h"

namespace tapistro {
namespace {

// Modifiers are combined as bits, so their order in the text does not matter, and "Control" counts
// as "Ctrl".
TEST(HotkeyText, ReadsModifiersAndAKeyInAnyCaseAndSpacing)
{
    // Keys are Windows virtual-key codes: F1 is 0x70, so F9 is 0x70 + 8 = 0x78 and F24 is 0x87.
    // Letters use the upper-case code, so "n" must give 'N'.
    const struct {
        const char16_t* text;
        THotkey hotkey;
    } cases[] = {
        {u"Ctrl+Alt+Right", {THotkey::kCtrl | THotkey::kAlt, 0x27}},
        {u"ctrl + alt + left", {THotkey::kCtrl | THotkey::kAlt, 0x25}},
        {u"CONTROL+ALT+DOWN", {THotkey::kCtrl | THotkey::kAlt, 0x28}},
        {u"Win+Shift+F9", {THotkey::kWin | THotkey::kShift, 0x78}},
        {u"Alt+F24", {THotkey::kAlt, 0x87}},
        {u"Ctrl+n", {THotkey::kCtrl, 'N'}},
        {u"Shift+Alt+7", {THotkey::kShift | THotkey::kAlt, '7'}},
        {u"Ctrl+PageDown", {THotkey::kCtrl, 0x22}},
    };
    for (const auto& c : cases) {
        const std::optional<THotkey> read = ParseHotkey(c.text);
        // Stops here on a refusal, since the next line dereferences the result.
        ASSERT_TRUE(read) << "case " << (&c - cases);
        EXPECT_EQ(*read, c.hotkey) << "case " << (&c - cases);
    }
    for (const auto& setting : kHotkeySettings)
        EXPECT_TRUE(ParseHotkey(setting.defaultText));
}

TEST(HotkeyText, RefusesWhatNamesNoHotkey)
{
    // A hotkey needs at least one modifier and exactly one key; empty parts, a repeated modifier
    // and F numbers outside 1 to 24 are refused.
    for (const char16_t* text : {u"", u"  ", u"Right", u"Ctrl+Alt", u"Ctrl+Alt+Right+Left", u"Ctrl++Right",
                                 u"Ctrl+Ctrl+X", u"Hyper+X", u"Ctrl+F25", u"Ctrl+F0", u"Ctrl+Fx", u"Ctrl+Right+"})
        EXPECT_FALSE(ParseHotkey(text));
}

}  // namespace
}  // namespace tapistro
