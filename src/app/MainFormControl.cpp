// Everyday control from the tray menu and the keyboard anywhere: the next and the previous
// picture, pause, the current picture's file, and the global hotkeys; what stands in its
// way is told in a balloon over the tray icon.
#include "app/MainForm.h"

#include <string>
#include <vector>

#include "app/MainFormIds.h"
#include "engine/settings/HotkeyText.h"
#include "i18n/LanguageFile.h"
#include "storage/TextConv.h"

namespace tapistro {

using namespace main_form;

namespace {

constexpr UINT kNoRepeat = 0x4000;  // MOD_NOREPEAT: a held key gives one command

}  // namespace

void TMainForm::ShowPreviousPicture()
{
    engine_->Apply({TApplyRequest::Kind::Previous});
}

void TMainForm::TogglePause()
{
    engine_->SetPaused(!engine_->Options().paused);
}

std::u16string TMainForm::CurrentPicturePath() const
{
    const std::optional<std::size_t> row = engine_->CurrentRow();
    return row ? engine_->Files()[*row].FullPath() : std::u16string();
}

// Opening the picture is the job: the shell's default viewer gets its path as it is listed.
void TMainForm::OpenCurrentPicture()
{
    const std::u16string path = CurrentPicturePath();
    if (path.empty()) return;
    ShellExecuteW(handle_, L"open", AsWide(path), nullptr, nullptr, SW_SHOWNORMAL);
}

// Explorer opens the picture's folder with the file selected. A Windows path holds no
// quotation mark, so the quoted path is one argument.
void TMainForm::ShowCurrentPictureInFolder()
{
    const std::u16string path = CurrentPicturePath();
    if (path.empty()) return;
    const std::wstring arguments = L"/select,\"" + ToWide(path) + L"\"";
    ShellExecuteW(handle_, L"open", L"explorer.exe", arguments.c_str(), nullptr, SW_SHOWNORMAL);
}

void TMainForm::RemoveCurrentPicture()
{
    if (engine_->CurrentRow()) RemovePictures({engine_->CurrentID()});
}

// Each hotkey of [Hotkeys] that names one; those another program holds already are told
// once, in a balloon over the tray icon, and the others work.
void TMainForm::RegisterHotkeys()
{
    const std::vector<std::u16string>& texts = engine_->Options().hotkeys;
    std::u16string taken;
    for (std::size_t index = 0; index < texts.size() && index < std::size(kHotkeySettings); ++index) {
        const std::optional<THotkey> hotkey = ParseHotkey(texts[index]);
        if (!hotkey) continue;
        if (RegisterHotKey(handle_, kHotkeyIdBase + static_cast<int>(index), hotkey->modifiers | kNoRepeat,
                           hotkey->virtualKey))
            continue;
        if (!taken.empty()) taken += u", ";
        taken += texts[index];
    }
    if (!taken.empty() && tray_) {
        tray_->ShowBalloon(ToWide(LanguageText(TTextId::MainTitle)),
                           ToWide(LanguageTextWith(TTextId::MainHotkeyTaken, taken)));
    }
}

// A drawing taken while the window closes tells nothing: the icon goes with the window.
void TMainForm::SystemSlideshowRuns()
{
    if (!ui_ || !tray_) return;
    tray_->ShowBalloon(ToWide(LanguageText(TTextId::MainSlideshowTitle)),
                       ToWide(LanguageText(TTextId::MainSlideshowRuns)));
}

void TMainForm::UnregisterHotkeys()
{
    for (std::size_t index = 0; index < std::size(kHotkeySettings); ++index)
        UnregisterHotKey(handle_, kHotkeyIdBase + static_cast<int>(index));
}

// A hotkey's id is kHotkeyIdBase plus its place in kHotkeySettings.
void TMainForm::HotkeyPressed(WPARAM id)
{
    RunCommand(CommandOfHotkey(id - kHotkeyIdBase));
}

}  // namespace tapistro
