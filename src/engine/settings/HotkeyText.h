// The global hotkeys as the user writes them in [Hotkeys] of settings.ini: modifiers and a
// key joined by "+", any case ("Ctrl+Alt+Right", "win+shift+F9"). An empty value switches
// the hotkey off.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tapistro {

// The modifier bits and virtual-key codes are those RegisterHotKey takes.
struct THotkey {
    static constexpr unsigned kAlt = 0x1, kCtrl = 0x2, kShift = 0x4, kWin = 0x8;
    unsigned modifiers = 0;
    unsigned virtualKey = 0;

    bool operator==(const THotkey&) const = default;
};

// Nothing for a text that names no hotkey: an unknown word, a key without a modifier, two
// keys, or an empty text.
std::optional<THotkey> ParseHotkey(std::u16string_view text);

// The three hotkeys, their keys in [Hotkeys] and their defaults.
enum class THotkeyCommand { Next, Previous, Pause };
struct THotkeySetting {
    THotkeyCommand command;
    std::u16string_view key;
    std::u16string_view defaultText;
};
inline constexpr THotkeySetting kHotkeySettings[] = {
    {THotkeyCommand::Next, u"Next", u"Ctrl+Alt+Right"},
    {THotkeyCommand::Previous, u"Previous", u"Ctrl+Alt+Left"},
    {THotkeyCommand::Pause, u"Pause", u"Ctrl+Alt+Down"},
};
inline constexpr std::u16string_view kHotkeysSection = u"Hotkeys";

}  // namespace tapistro
