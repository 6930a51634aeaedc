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
std::wstring DialogFilter(const std::u16string& filter)
{
    std::wstring parts = ToWide(filter);
    std::replace(parts.begin(), parts.end(), L'|', L'\0');
    parts.push_back(L'\0');
    parts.push_back(L'\0');
    return parts;
}

// comdlg32 is loaded with the first open dialog, not at start: it brings the printing
// libraries with it (under Wine winspool, CUPS and what CUPS links, about 0.5 MB of private
// memory), which a program waiting in the tray never needs. Failing to load, the dialog
// acts as one cancelled.
BOOL ShowOpenDialog(OPENFILENAMEW& dialog)
{
    using GetOpenFileNameCall = BOOL(WINAPI*)(OPENFILENAMEW*);
    static const auto getOpenFileName = []() -> GetOpenFileNameCall {
        const HMODULE library = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!library) return nullptr;
        return reinterpret_cast<GetOpenFileNameCall>(
            reinterpret_cast<void*>(GetProcAddress(library, "GetOpenFileNameW")));
    }();
    return getOpenFileName && getOpenFileName(&dialog);
}

// One full path, or the folder followed by the chosen names, each ended by a null.
std::vector<std::u16string> ChosenFiles(const std::vector<wchar_t>& names)
{
    std::vector<std::wstring> parts;
    for (const wchar_t* part = names.data(); *part; part += parts.back().size() + 1)
        parts.emplace_back(part);
    std::vector<std::u16string> files;
    if (parts.size() == 1) {
        files.push_back(FromWide(parts.front()));
        return files;
    }
    std::wstring folder = parts.front();
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    for (std::size_t index = 1; index < parts.size(); ++index)
        files.push_back(FromWide(folder + parts[index]));
    return files;
}

// Gives the drop back to the shell on every way out.
class TDropHandle {
public:
    explicit TDropHandle(HDROP drop) : drop_(drop) {}
    ~TDropHandle() { DragFinish(drop_); }
    TDropHandle(const TDropHandle&) = delete;
    TDropHandle& operator=(const TDropHandle&) = delete;

    std::vector<std::u16string> Paths() const
    {
        std::vector<std::u16string> paths;
        const UINT count = DragQueryFileW(drop_, 0xFFFFFFFF, nullptr, 0);
        for (UINT index = 0; index < count; ++index) {
            std::vector<wchar_t> path(DragQueryFileW(drop_, index, nullptr, 0) + 1, L'\0');
            DragQueryFileW(drop_, index, path.data(), static_cast<UINT>(path.size()));
            paths.push_back(FromWide(path.data()));
        }
        return paths;
    }

private:
    HDROP drop_;
};

}  // namespace

void TMainForm::Command(WORD id, WORD code)
{
    switch (id) {
    case idRunOnStartupBox:
        if (code == BN_CLICKED) RunOnStartupChanged();
        break;
    case idChangeOnStartupBox:
        if (code == BN_CLICKED) ChangeOnStartupChanged();
        break;
    case idChangeOnTimerBox:
        if (code == BN_CLICKED) ChangeOnTimerChanged();
        break;
    case idMinutesBox:
        if (code == EN_CHANGE && !settingMinutes_) MinutesChanged();
        break;
    case idPlacementBox:
        if (code == CBN_SELCHANGE) PlacementChanged();
        break;
    default:
        if (id >= idFirstOptionBox && id < idFirstOptionBox + optionBoxes_.size()) {
            if (code == BN_CLICKED) OptionBoxClicked(id - idFirstOptionBox);
        } else if (code == 0) {
            RunMenuCommand(id);
        }
        break;
    }
}

void TMainForm::ChangeAtStart()
{
    engine_->Apply({TApplyRequest::Kind::ChangeAtStart});
}

// A tick while one of the program's error boxes is open would only pile a second box on
// the first when the failure repeats: the change waits for the box, then runs once.
void TMainForm::ChangeTimerTick()
{
    if (!ErrorBoxIsOpen()) {
        engine_->Apply({TApplyRequest::Kind::TimerTick});
        return;
    }
    if (changeWaiting_) return;
    changeWaiting_ = true;
    SetTimer(handle_, kWaitingChangeTimerId, kWaitingChangeMilliseconds, nullptr);
}

void TMainForm::WaitingChangeTick()
{
    if (ErrorBoxIsOpen()) return;
    KillTimer(handle_, kWaitingChangeTimerId);
    changeWaiting_ = false;
    if (engine_->TimerRunning()) engine_->Apply({TApplyRequest::Kind::TimerTick});
}

void TMainForm::ChangeNow()
{
    engine_->Apply({TApplyRequest::Kind::Change});
}

// A label click inverts its box, which then acts as if clicked itself.
void TMainForm::ToggleBox(HWND box, const std::function<void()>& clicked)
{
    const bool checked = Button_GetCheck(box) == BST_CHECKED;
    Button_SetCheck(box, checked ? BST_UNCHECKED : BST_CHECKED);
    clicked();
}

void TMainForm::ToggleRunOnStartup()
{
    ToggleBox(runOnStartupBox_, [this] { RunOnStartupChanged(); });
}
void TMainForm::ToggleChangeOnStartup()
{
    ToggleBox(changeOnStartupBox_, [this] { ChangeOnStartupChanged(); });
}
void TMainForm::ToggleChangeOnTimer()
{
    ToggleBox(changeOnTimerBox_, [this] { ChangeOnTimerChanged(); });
}

std::vector<std::u16string> TMainForm::AskForPictures(const std::u16string& startFolder) const
{
    const std::wstring filter = DialogFilter(filter_);
    const std::wstring folder = ToWide(startFolder);
    std::vector<wchar_t> names(kChosenNamesRoom, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = handle_;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = names.data();
    dialog.nMaxFile = static_cast<DWORD>(names.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (!ShowOpenDialog(dialog)) return {};
    return ChosenFiles(names);
}

void TMainForm::AddFiles()
{
    const std::vector<std::u16string> files = AskForPictures(engine_->DialogStartFolder());
    if (files.empty()) return;
    engine_->AddChosenFiles(files);
}

void TMainForm::AddFolder()
{
    std::u16string folder = engine_->DialogStartFolder();
    TFolderBrowserBox subfolders{LanguageText(TTextId::Dialogs1Subfolders), engine_->SubfoldersChoice()};
    if (!PickFolder(LanguageText(TTextId::Dialogs1Txt), u"", folder, handle_, &subfolders)) return;
    engine_->AddChosenFolder(folder, subfolders.checked);
}

void TMainForm::RemoveSelected()
{
    const std::vector<std::int32_t> ids = SelectedIDs();
    if (FocusedRow() < 0 || ids.empty()) return;
    RemovePictures(ids);
}

// The focused row, if one is left, becomes the selection.
void TMainForm::RemovePictures(const std::vector<std::int32_t>& ids)
{
    const std::vector<std::u16string> emptied = engine_->FoldersEmptiedBy(ids);
    engine_->RemoveWallpapers(ids);
    ClearSelection();
    const int focused = FocusedRow();
    if (focused >= 0 && static_cast<std::size_t>(focused) < engine_->Files().size()) {
        ListView_SetItemState(fileList_, focused, LVIS_SELECTED, LVIS_SELECTED);
    } else {
        ClearPreview();
    }
    OfferToForgetFolders(emptied);
}

void TMainForm::FilesDropped(HDROP drop)
{
    std::vector<std::u16string> paths;
    {
        const TDropHandle dropped(drop);
        paths = dropped.Paths();
    }
    engine_->AddDroppedPaths(paths);
}

}  // namespace tapistro
