#include "app/KeyCommands.h"

namespace tapistro {

namespace {

constexpr unsigned kKeyEscape = 0x1B;
constexpr unsigned kKeyDelete = 0x2E;
constexpr unsigned kKeyA = 0x41;
constexpr unsigned kKeyF1 = 0x70;
constexpr unsigned kKeyF4 = 0x73;

bool AltAlone(TKeyModifiers modifiers)
{
    return modifiers.alt && !modifiers.ctrl && !modifiers.shift;
}
bool CtrlAlone(TKeyModifiers modifiers)
{
    return modifiers.ctrl && !modifiers.alt && !modifiers.shift;
}

}  // namespace

TWindowCommand CommandOfKey(unsigned virtualKey, TKeyModifiers modifiers, TKeyPlace place)
{
    switch (virtualKey) {
    case kKeyEscape:
        return TWindowCommand::HideToTray;
    case kKeyF1:
        return TWindowCommand::OpenHelp;
    case kKeyF4:
        return AltAlone(modifiers) ? TWindowCommand::QuitByKey : TWindowCommand::None;
    case kKeyDelete:
        return place == TKeyPlace::List ? TWindowCommand::RemoveSelected : TWindowCommand::None;
    case kKeyA:
        return place == TKeyPlace::List && CtrlAlone(modifiers) ? TWindowCommand::SelectAll : TWindowCommand::None;
    default:
        return TWindowCommand::None;
    }
}

}  // namespace tapistro
