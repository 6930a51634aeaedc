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

WindowCommand CommandOfKey(unsigned virtualKey, KeyModifiers modifiers, KeyPlace place)
{
    switch (virtualKey) {
    case kKeyEscape:
        return WindowCommand::HideToTray;
    case kKeyF1:
        return WindowCommand::OpenHelp;
    case kKeyF4:
        return AltAlone(modifiers) ? WindowCommand::QuitByKey : WindowCommand::None;
    case kKeyDelete:
        return place == KeyPlace::List ? WindowCommand::RemoveSelected : WindowCommand::None;
    case kKeyA:
        return place == KeyPlace::List && CtrlAlone(modifiers) ? WindowCommand::SelectAll : WindowCommand::None;
    default:
        return WindowCommand::None;
    }
}

}  // namespace tapistro
