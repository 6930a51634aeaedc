/*
 * Reads a hotkey text into modifier bits and a virtual-key code. ParseHotkey folds the text once,
 * cuts it at each "+" and offers every word first to ModifierOf and then to KeyOf, which both
 * expect folded, trimmed words. One word that neither knows makes the whole text invalid.
 */
#include "engine/settings/HotkeyText.h"

#include "storage/TextConv.h"

namespace tapistro {

namespace {

struct TNamedKey {
    std::u16string_view name;  // folded, as FoldCase gives it
    unsigned virtualKey;
};

// Names must be in upper case, because KeyOf compares them exactly with the folded word.
constexpr TNamedKey kNamedKeys[] = {
    {u"LEFT", 0x25},    {u"UP", 0x26},       {u"RIGHT", 0x27},   {u"DOWN", 0x28},    {u"SPACE", 0x20},
    {u"PAGEUP", 0x21},  {u"PAGEDOWN", 0x22}, {u"END", 0x23},     {u"HOME", 0x24},    {u"INSERT", 0x2D},
    {u"DELETE", 0x2E},  {u"PAUSE", 0x13},    {u"TAB", 0x09},     {u"ENTER", 0x0D},   {u"BACKSPACE", 0x08},
    {u"ESCAPE", 0x1B},  {u"ESC", 0x1B},      {u"NUMPAD0", 0x60}, {u"NUMPAD1", 0x61}, {u"NUMPAD2", 0x62},
    {u"NUMPAD3", 0x63}, {u"NUMPAD4", 0x64},  {u"NUMPAD5", 0x65}, {u"NUMPAD6", 0x66}, {u"NUMPAD7", 0x67},
    {u"NUMPAD8", 0x68}, {u"NUMPAD9", 0x69},
};

std::optional<unsigned> ModifierOf(std::u16string_view word)
{
    if (word == u"CTRL" || word == u"CONTROL") return THotkey::kCtrl;
    if (word == u"ALT") return THotkey::kAlt;
    if (word == u"SHIFT") return THotkey::kShift;
    if (word == u"WIN" || word == u"WINDOWS") return THotkey::kWin;
    return std::nullopt;
}

std::optional<unsigned> KeyOf(std::u16string_view word)
{
    // Letters and digits are their own virtual-key codes.
    if (word.size() == 1 && ((word[0] >= u'A' && word[0] <= u'Z') || (word[0] >= u'0' && word[0] <= u'9')))
        return static_cast<unsigned>(word[0]);
    // "F" alone was already taken as the letter above. The limit of three characters keeps the
    // number below 100.
    if (word.size() >= 2 && word.size() <= 3 && word[0] == u'F') {
        unsigned number = 0;
        for (char16_t digit : word.substr(1)) {
            if (digit < u'0' || digit > u'9') return std::nullopt;
            number = number * 10 + static_cast<unsigned>(digit - u'0');
        }
        // The function keys' codes run on from 0x70: F9 is 0x70 + 9 - 1 = 0x78, and F25 is
        // refused.
        if (number >= 1 && number <= 24) return 0x70 + number - 1;
        return std::nullopt;
    }
    for (const TNamedKey& key : kNamedKeys)
        if (key.name == word) return key.virtualKey;
    return std::nullopt;
}

}  // namespace

std::optional<THotkey> ParseHotkey(std::u16string_view text)
{
    const std::u16string folded = FoldCase(text);
    std::u16string_view rest = folded;
    THotkey hotkey;
    bool haveKey = false;
    while (true) {
        const std::size_t plus = rest.find(u'+');
        const std::u16string_view word = Trimmed(rest.substr(0, plus));
        // Testing haveKey before the word is read makes the key the last word: "Ctrl+Right+Alt"
        // fails at "Alt". An empty word comes from an empty text, a doubled "+" or one at either
        // end.
        if (word.empty() || haveKey) return std::nullopt;
        if (const std::optional<unsigned> modifier = ModifierOf(word)) {
            // A modifier given twice is refused, also under its other name, as in
            // "Ctrl+Control+A".
            if ((hotkey.modifiers & *modifier) != 0) return std::nullopt;
            hotkey.modifiers |= *modifier;
        } else if (const std::optional<unsigned> key = KeyOf(word)) {
            hotkey.virtualKey = *key;
            haveKey = true;
        } else {
            return std::nullopt;
        }
        if (plus == std::u16string_view::npos) break;
        rest.remove_prefix(plus + 1);
    }
    // A bare key would take it from every program; a modifier alone is no key.
    if (!haveKey || hotkey.modifiers == 0) return std::nullopt;
    return hotkey;
}

}  // namespace tapistro
