#include "app/KeyCommands.h"

namespace tapistro {

namespace {

constexpr unsigned kKeyEscape = 0x1B;
constexpr unsigned kKeyDelete = 0x2E;
constexpr unsigned kKeyA = 0x41;
constexpr unsigned kKeyF1 = 0x70;
constexpr unsigned kKeyF4 = 0x73;

bool AltAlone(KeyModifiers modifiers)
{
    return modifiers.alt && !modifiers.ctrl && !modifiers.shift;
}
bool CtrlAlone(KeyModifiers modifiers)
{
    return modifiers.ctrl && !modifiers.alt && !modifiers.shift;
}

}  // namespace

KeyCommand CommandOfKey(unsigned virtualKey, KeyModifiers modifiers, KeyPlace place)
{
    switch (virtualKey) {
    case kKeyEscape:
        return KeyCommand::HideToTray;
    case kKeyF1:
        return KeyCommand::Help;
    case kKeyF4:
        return AltAlone(modifiers) ? KeyCommand::Quit : KeyCommand::None;
    case kKeyDelete:
        return place == KeyPlace::List ? KeyCommand::RemoveSelected : KeyCommand::None;
    case kKeyA:
        return place == KeyPlace::List && CtrlAlone(modifiers) ? KeyCommand::SelectAll : KeyCommand::None;
    default:
        return KeyCommand::None;
    }
}

}  // namespace tapistro
