// The buttons, options and dropped files of the main window: each reads what the user
// chose and hands it to the wallpaper engine.
#include "app/MainForm.h"

#include <commdlg.h>
#include <windowsx.h>

#include <algorithm>

#include "app/MainFormIds.h"
#include "app/PickFolder.h"
#include "i18n/LanguageFile.h"
#include "storage/FileHelpers.h"
#include "storage/TextConv.h"

namespace tapistro {

using namespace main_form;

namespace {

// Room for the names of many files chosen at once in the open dialog.
constexpr std::size_t kChosenNamesRoom = 1 << 20;

// The dialog's filter: "|" separates the parts, the list ends with two nulls.
std::wstring DialogFilter(const std::u16string& filter) {
    std::wstring parts = ToWide(filter);
    std::replace(parts.begin(), parts.end(), L'|', L'\0');
    parts.push_back(L'\0');
    parts.push_back(L'\0');
    return parts;
}

// One full path, or the folder followed by the chosen names, each ended by a null.
std::vector<std::u16string> ChosenFiles(const std::vector<wchar_t>& names) {
    std::vector<std::wstring> parts;
    for (const wchar_t* part = names.data(); *part; part += parts.back().size() + 1) parts.emplace_back(part);
    std::vector<std::u16string> files;
    if (parts.size() == 1) {
        files.push_back(FromWide(parts.front()));
        return files;
    }
    std::wstring folder = parts.front();
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    for (std::size_t index = 1; index < parts.size(); ++index) files.push_back(FromWide(folder + parts[index]));
    return files;
}

// Gives the drop back to the shell on every way out.
class DropHandle {
public:
    explicit DropHandle(HDROP drop) : FDrop(drop) {}
    ~DropHandle() { DragFinish(FDrop); }
    DropHandle(const DropHandle&) = delete;
    DropHandle& operator=(const DropHandle&) = delete;

    std::vector<std::u16string> Paths() const {
        std::vector<std::u16string> paths;
        const UINT count = DragQueryFileW(FDrop, 0xFFFFFFFF, nullptr, 0);
        for (UINT index = 0; index < count; ++index) {
            std::vector<wchar_t> path(DragQueryFileW(FDrop, index, nullptr, 0) + 1, L'\0');
            DragQueryFileW(FDrop, index, path.data(), static_cast<UINT>(path.size()));
            paths.push_back(FromWide(path.data()));
        }
        return paths;
    }

private:
    HDROP FDrop;
};

}  // namespace

void TMainForm::Command(WORD id, WORD code) {
    switch (id) {
        case idCheckRandom: if (code == BN_CLICKED) CheckRandomClick(); break;
        case idCheckRunOnStartup: if (code == BN_CLICKED) CheckRunOnStartupClick(); break;
        case idCheckChgOnStartup: if (code == BN_CLICKED) CheckChgOnStartupClick(); break;
        case idCheckChgOnTimer: if (code == BN_CLICKED) CheckChgOnTimerClick(); break;
        case idEditMinutes: if (code == EN_CHANGE && !FSettingMinutes) EditMinutesChange(); break;
        case idEditPos: if (code == CBN_SELCHANGE) EditPosChange(); break;
        default: if (code == 0) RunMenuCommand(id); break;
    }
}

void TMainForm::ChangeAtStart() { FEngine->ChangeWallpaper(); }

// A tick while one of the program's error boxes is open would only pile a second box on
// the first when the failure repeats: the change waits for the box, then runs once.
void TMainForm::ChgTimerTimer() {
    if (!ErrorBoxIsOpen()) {
        FEngine->ChgTimerTimer();
        return;
    }
    if (FChangeWaiting) return;
    FChangeWaiting = true;
    SetTimer(FHandle, kWaitingChangeTimerId, kWaitingChangeMilliseconds, nullptr);
}

void TMainForm::WaitingChangeTimer() {
    if (ErrorBoxIsOpen()) return;
    KillTimer(FHandle, kWaitingChangeTimerId);
    FChangeWaiting = false;
    if (FChgTimerOn) FEngine->ChgTimerTimer();
}

void TMainForm::ChangeNowBtnClick() { FEngine->ChangeWallpaper(); }

void TMainForm::CheckRandomClick() { FEngine->CheckRandomClick(); }
void TMainForm::CheckRunOnStartupClick() { FEngine->CheckRunOnStartupClick(); }
void TMainForm::CheckChgOnStartupClick() { FEngine->CheckChgOnStartupClick(); }
void TMainForm::CheckChgOnTimerClick() { FEngine->CheckChgOnTimerClick(); }
void TMainForm::EditMinutesChange() { FEngine->EditMinutesChange(); }
void TMainForm::EditPosChange() { FEngine->EditPosChange(); }

// A label click inverts its box, which then acts as if clicked itself.
void TMainForm::ToggleBox(HWND box, void (TMainForm::*handler)()) {
    const bool checked = Button_GetCheck(box) == BST_CHECKED;
    Button_SetCheck(box, checked ? BST_UNCHECKED : BST_CHECKED);
    (this->*handler)();
}

void TMainForm::RandomLabelClick() { ToggleBox(FCheckRandom, &TMainForm::CheckRandomClick); }
void TMainForm::RunOnStartupLabelClick() { ToggleBox(FCheckRunOnStartup, &TMainForm::CheckRunOnStartupClick); }
void TMainForm::ChgOnStartupLabelClick() { ToggleBox(FCheckChgOnStartup, &TMainForm::CheckChgOnStartupClick); }
void TMainForm::ChgOnTimerLabel1Click() { ToggleBox(FCheckChgOnTimer, &TMainForm::CheckChgOnTimerClick); }

std::vector<std::u16string> TMainForm::AskForPictures(const std::u16string& startFolder) const {
    const std::wstring filter = DialogFilter(FFilter);
    const std::wstring folder = ToWide(startFolder);
    std::vector<wchar_t> names(kChosenNamesRoom, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = FHandle;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = names.data();
    dialog.nMaxFile = static_cast<DWORD>(names.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (!GetOpenFileNameW(&dialog)) return {};
    return ChosenFiles(names);
}

void TMainForm::AddFileBtnClick() {
    const std::vector<std::u16string> files = AskForPictures(FEngine->DialogStartFolder());
    if (files.empty()) return;
    FEngine->AddChosenFiles(files);
}

void TMainForm::AddFolderBtnClick() {
    std::u16string folder = FEngine->DialogStartFolder();
    if (!PickFolder(LanguageText(TextId::Dialogs1Txt), u"", folder, FHandle)) return;
    FEngine->AddChosenFolder(folder);
}

// Removes the selected rows; the focused row, if one is left, becomes the selection.
void TMainForm::DelBtnClick() {
    const std::vector<std::int32_t> ids = SelectedIDs();
    if (FocusedRow() < 0 || ids.empty()) return;
    FEngine->RemoveWallpapers(ids);
    ClearSelection();
    const int focused = FocusedRow();
    if (focused >= 0 && static_cast<std::size_t>(focused) < FEngine->FFiles.size()) {
        ListView_SetItemState(FFileList, focused, LVIS_SELECTED, LVIS_SELECTED);
    } else {
        ClearPreview();
    }
}

void TMainForm::FilesDropped(HDROP drop) {
    std::vector<std::u16string> paths;
    {
        const DropHandle dropped(drop);
        paths = dropped.Paths();
    }
    FEngine->AddDroppedPaths(paths);
}

}  // namespace tapistro
