// The main window's creation: its controls, its menus and its texts, and the layout that
// puts controls and buttons at their places for the window's DPI.
#include <windowsx.h>

#include "app/MainForm.h"
#include "app/MainFormIds.h"
#include "app/OptionBoxes.h"
#include "app/PlacementItems.h"
#include "app/Switches.h"
#include "i18n/LanguageFile.h"
#include "storage/FileHelpers.h"
#include "storage/PathParts.h"
#include "storage/TextConv.h"

namespace tapistro {

using namespace main_form;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kPreviewTextColour = RGB(128, 128, 128);
// The title holds the title strip's text; the others are single lines.
constexpr TLabelLook kTitleLook{kBlack, TLabelFont::Bold, DT_CENTER, true, false};
constexpr TLabelLook kPlacementLook{kBlack, TLabelFont::Regular, DT_LEFT, true, false};
constexpr TLabelLook kPreviewLook{kPreviewTextColour, TLabelFont::Regular, DT_CENTER, true, false};
// The check boxes' captions, sized to their text.
constexpr TLabelLook kBoxLabelLook{kBlack, TLabelFont::Regular, DT_LEFT, false, false};
// Too long for one line of the options' column: it wraps beside its box, in 94 x 40.
constexpr TLabelLook kTwoLineLook{kBlack, TLabelFont::Regular, DT_LEFT, false, true};
constexpr int kTwoLineLabelWidth = 94;
constexpr int kTwoLineLabelHeight = 40;
// Sizes and places below are the design's, in pixels at 96 dpi.
constexpr int kFileListColumnWidth = 162;
// The placement box's closed height; its drop-down list hangs below it.
constexpr int kPlacementBoxHeight = 21;
constexpr int kPlacementBoxDropHeight = 140;

constexpr RECT Bounds(int left, int top, int width, int height)
{
    return RECT{left, top, left + width, top + height};
}

// The buttons' places, by TMainForm::ButtonIndex.
constexpr RECT kButtonPlaces[TMainForm::ButtonCount] = {
    Bounds(323, 4, 15, 15),     // help
    Bounds(340, 4, 15, 15),     // close
    Bounds(232, 56, 112, 27),   // add files
    Bounds(232, 88, 112, 27),   // add folder
    Bounds(232, 120, 112, 27),  // remove
    Bounds(94, 568, 182, 27),   // change now
};

void SetMenuText(HMENU menu, UINT item, const std::u16string& text)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    std::wstring copy(ToWide(text));
    info.dwTypeData = copy.data();
    SetMenuItemInfoW(menu, item, FALSE, &info);
}

// A drop-down list's closed height follows the item height of its selection field. The
// value read back is not always the one set, so the one set is carried along.
void FitClosedHeight(HWND combo, int height)
{
    LRESULT itemHeight = SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT field{};
        GetWindowRect(combo, &field);
        const int difference = height - (field.bottom - field.top);
        if (difference == 0) return;
        itemHeight += difference;
        SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), itemHeight);
    }
}

}  // namespace

bool TMainForm::StartsHidden()
{
    return ProgramHasSwitch(kStartHiddenSwitch);
}

// The tray icon comes first: a program started hidden is reachable only through it, so
// it must be there before anything that can fail.
void TMainForm::FormCreate()
{
    AddTrayIcon();
    CreateControls();
    quitting_ = false;
    const std::u16string programFolder =
        setup_.programFolder.empty() ? FolderOf(ProgramArgument(0)) : setup_.programFolder;
    OpenLanguageFile(programFolder + u"\\language.ini");
    DragAcceptFiles(handle_, TRUE);
    SetTexts();
    // Settings that cannot be written back are reported; the window comes up all the same.
    RunReportingErrors(handle_, setup_.reportError, [&] { engine_->LoadSettings(); });
    PlaceWindow();
    // The window comes before the list: the engine builds it off the window's thread (the
    // first list selects the current row and brings the change at start), and looks
    // through the watched folders for pictures added while the program did not run.
    // A big list makes the settings file many megabytes: it is read for the folders once.
    std::vector<TWatchedFolder> folders;
    RunReportingErrors(handle_, setup_.reportError, [&] { folders = engine_->WatchedFolders(); });
    engine_->BeginWork(folders);
    RegisterHotkeys();
    created_ = true;
}

void TMainForm::AddTrayIcon()
{
    // The notification area shows small icons at the DPI of the screen the window opens on.
    trayIcon_ = LoadProgramIcon(Scaled(16));
    tray_ = std::make_unique<TTrayIcon>(handle_, kTrayMessage, trayIcon_.Get(), setup_.trayNotify,
                                        setup_.trayRetryMilliseconds);
    tray_->SetHint(L"Tapistro");
    tray_->Add();
}

// Made where the design places it at 96 dpi; LayOut moves it for the window's DPI.
HWND TMainForm::CreateControl(const wchar_t* className, DWORD style, DWORD exStyle, int id)
{
    const HWND control =
        CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, handle_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    HookControlKeys(control);
    return control;
}

// Every control's place in the design, at 96 dpi: the one table LayOut scales. A new
// control of the window gets its row here; an on/off option's box has its row in
// app/OptionBoxes.h.
std::vector<std::pair<HWND, RECT>> TMainForm::ControlPlaces() const
{
    std::vector<std::pair<HWND, RECT>> places = {
        {fileList_, Bounds(20, 44, 185, 201)},       {changeOnTimerBox_, Bounds(28, 530, 13, 13)},
        {minutesBox_, Bounds(170, 527, 25, 21)},     {changeOnStartupBox_, Bounds(44, 506, 13, 13)},
        {runOnStartupBox_, Bounds(28, 482, 13, 13)}, {placementBox_, Bounds(236, 296, 97, kPlacementBoxDropHeight)},
    };
    for (std::size_t row = 0; row < optionBoxes_.size(); ++row)
        places.emplace_back(optionBoxes_[row], OptionBoxes()[row].boxPlace);
    return places;
}

// At creation and at every change of DPI: fonts, pictures, controls and buttons for Dpi().
void TMainForm::LayOut()
{
    bodyFont_ = CreateBodyFont(false, Dpi());
    boldFont_ = CreateBodyFont(true, Dpi());
    panelFrames_ = TPanelFrames(Dpi());
    for (const auto& [control, place] : ControlPlaces()) {
        const RECT bounds = Scaled(place);
        SetWindowPos(control, nullptr, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(bodyFont_.Get()), TRUE);
    }
    ListView_SetColumnWidth(fileList_, 0, Scaled(kFileListColumnWidth));
    FitClosedHeight(placementBox_, Scaled(kPlacementBoxHeight));
    // The title and the preview's text are painted by the window itself, not as parts.
    labels_[TitleLabel].ApplyDpi(handle_, Fonts(), Dpi());
    labels_[PreviewLabel].ApplyDpi(handle_, Fonts(), Dpi());
    LayOutButtons();
    PlaceGreyedTips();
    SetIcons();
    // The preview is decoded anew for the box's new size.
    if (preview_) Guarded([this] { ShowPreviewOf(FocusedRow()); });
}

// A moved button repaints at once, so it takes the new images before its new place, and the
// old images go only when no button draws them any more.
void TMainForm::LayOutButtons()
{
    TOwnedImageList images = LoadButtonImages(Dpi());
    for (int index = 0; index < ButtonCount; ++index) {
        TMyButton& button = *buttons_[static_cast<std::size_t>(index)];
        if (button.ImageList()) button.SetImageList(images.Get());
        const RECT place = Scaled(kButtonPlaces[index]);
        button.SetBounds(place.left, place.top, place.right - place.left, place.bottom - place.top);
    }
    buttonImages_ = std::move(images);
    LoadButtonPictures(*buttons_[HelpBtn], TSkinButton::Help, Dpi());
    LoadButtonPictures(*buttons_[CloseBtn], TSkinButton::Close, Dpi());
    LoadButtonPictures(*buttons_[ChangeNowBtn], TSkinButton::ChangeNow, Dpi());
}

// The window's icons at the sizes the system shows them at this DPI; the old ones go once
// the window has let go of them.
void TMainForm::SetIcons()
{
    TOwnedIcon bigIcon = LoadProgramIcon(Scaled(32));
    TOwnedIcon smallIcon = LoadProgramIcon(Scaled(16));
    SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon.Get()));
    SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.Get()));
    windowBigIcon_ = std::move(bigIcon);
    windowSmallIcon_ = std::move(smallIcon);
}

// Created in the tab order: list, timer box, minutes, change box, run box, placement, order.
void TMainForm::CreateControls()
{
    const DWORD box = WS_TABSTOP | BS_AUTOCHECKBOX | BS_FLAT;
    fileList_ = CreateControl(
        WC_LISTVIEWW, WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS, 0, idFileList);
    ListView_SetExtendedListViewStyle(fileList_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = kFileListColumnWidth;
    ListView_InsertColumn(fileList_, 0, &column);

    changeOnTimerBox_ = CreateControl(WC_BUTTONW, box, 0, idChangeOnTimerBox);
    minutesBox_ = CreateControl(WC_EDITW, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, idMinutesBox);
    Edit_LimitText(minutesBox_, 5);
    settingMinutes_ = true;
    SetWindowTextW(minutesBox_, L"0");
    settingMinutes_ = false;
    changeOnStartupBox_ = CreateControl(WC_BUTTONW, box, 0, idChangeOnStartupBox);
    runOnStartupBox_ = CreateControl(WC_BUTTONW, box, 0, idRunOnStartupBox);
    placementBox_ = CreateControl(WC_COMBOBOXW, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, idPlacementBox);
    for (std::size_t item = 0; item < kPlacementItems.size(); ++item)
        ComboBox_AddString(placementBox_, L"");

    labels_.clear();
    // The labels' design places, by LabelIndex; the skinned window lays them out for its DPI.
    labels_.emplace_back(Bounds(0, 0, MainWindowSize.cx, TitleLabelHeight), kTitleLook);
    labels_.emplace_back(Bounds(236, 272, 97, 21), kPlacementLook);
    labels_.emplace_back(Bounds(20, 276, 185, 148), kPreviewLook);
    labels_.push_back(TWindowLabel::AutoSized(46, 481, kBoxLabelLook));
    labels_.push_back(TWindowLabel::AutoSized(62, 505, kBoxLabelLook));
    labels_.push_back(TWindowLabel::AutoSized(46, 529, kBoxLabelLook));
    labels_.push_back(TWindowLabel::AutoSized(202, 529, kBoxLabelLook));
    CreateOptionBoxes(box);
    tabOrder_ = {fileList_, changeOnTimerBox_, minutesBox_, changeOnStartupBox_, runOnStartupBox_, placementBox_};
    tabOrder_.insert(tabOrder_.end(), optionBoxes_.begin(), optionBoxes_.end());
    // The title strip paints the title, and the preview paints its own label.
    for (std::size_t index = 0; index < labels_.size(); ++index) {
        if (index != TitleLabel && index != PreviewLabel) AddPart(labels_[index]);
    }
    labels_[RunOnStartupLabel].onClick = [this] { ToggleRunOnStartup(); };
    labels_[ChangeOnStartupLabel].onClick = [this] { ToggleChangeOnStartup(); };
    labels_[ChangeEveryLabel].onClick = [this] { ToggleChangeOnTimer(); };
    labels_[MinutesLabel].onClick = [this] { ToggleChangeOnTimer(); };
    for (std::size_t row = 0; row < optionBoxes_.size(); ++row)
        labels_[LabelCount + row].onClick = [this, row] { ToggleOptionBox(row); };

    CreateButtons();
    CreateMenus();
}

// The on/off options' boxes and, after the window's own labels, their labels.
void TMainForm::CreateOptionBoxes(DWORD boxStyle)
{
    optionBoxes_.clear();
    for (std::size_t row = 0; row < OptionBoxes().size(); ++row) {
        const TOptionBox& option = OptionBoxes()[row];
        optionBoxes_.push_back(CreateControl(WC_BUTTONW, boxStyle, 0, idFirstOptionBox + static_cast<int>(row)));
        const auto [left, top] = option.labelAt;
        if (option.twoLines) {
            labels_.emplace_back(Bounds(left, top, kTwoLineLabelWidth, kTwoLineLabelHeight), kTwoLineLook);
        } else {
            labels_.push_back(TWindowLabel::AutoSized(left, top, kBoxLabelLook));
        }
    }
}

void TMainForm::CreateButtons()
{
    for (auto& button : buttons_) {
        button = std::make_unique<TMyButton>();
        AddButton(*button);
    }
    // Places and pictures come with the layout (LayOutButtons).
    TFontSpec bold;
    bold.bold = true;
    buttonImages_ = LoadButtonImages(Dpi());
    for (int index = AddFileBtn; index <= RemoveBtn; ++index) {
        TMyButton& button = *buttons_[static_cast<std::size_t>(index)];
        button.SetImageList(buttonImages_.Get());
        button.SetIndexASimple(0);
        button.SetIndexHiLited(1);
        button.SetIndexPressed(2);
        button.SetFont(bold);
    }
    buttons_[ChangeNowBtn]->SetFont(bold);

    // In the order of ButtonIndex.
    constexpr TWindowCommand kButtonCommands[ButtonCount] = {
        TWindowCommand::ShowHelpMenu, TWindowCommand::HideToTray,     TWindowCommand::AddFiles,
        TWindowCommand::AddFolder,    TWindowCommand::RemoveSelected, TWindowCommand::ChangeNow,
    };
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        const TWindowCommand command = kButtonCommands[index];
        buttons_[index]->onClick = [this, command](TMyButton&, int, int) { RunCommand(command); };
    }
}

void TMainForm::CreateMenus()
{
    trayPopup_.Reset(CreatePopupMenu());
    for (UINT item : {idNextPicture, idPreviousPicture, idPauseChanges})
        AppendMenuW(trayPopup_.Get(), MF_STRING, item, L"");
    AppendMenuW(trayPopup_.Get(), MF_SEPARATOR, 0, nullptr);
    for (UINT item : {idOpenCurrent, idShowCurrentInFolder, idRemoveCurrent})
        AppendMenuW(trayPopup_.Get(), MF_STRING, item, L"");
    AppendMenuW(trayPopup_.Get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(trayPopup_.Get(), MF_STRING, idShowFromTray, L"_ShowTray");
    AppendMenuW(trayPopup_.Get(), MF_STRING, idChangeNow, L"_ChgNow");
    AppendMenuW(trayPopup_.Get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(trayPopup_.Get(), MF_STRING, idQuit, L"_Close");
    SetMenuDefaultItem(trayPopup_.Get(), idShowFromTray, FALSE);

    fileListPopup_.Reset(CreatePopupMenu());
    AppendMenuW(fileListPopup_.Get(), MF_STRING, idSelectAll, L"_SelAll");

    helpPopup_.Reset(CreatePopupMenu());
    AppendMenuW(helpPopup_.Get(), MF_STRING, idOpenHelp, L"_Help");
    AppendMenuW(helpPopup_.Get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(helpPopup_.Get(), MF_STRING, idShowAbout, L"_About");
}

// Every text from the language file. The title goes whole (any script) to the title
// strip, the window caption (the task-bar text) and the tray hint.
void TMainForm::SetTexts()
{
    SetTitle(LanguageText(TTextId::MainTitle));
    SetLabelText(labels_[TitleLabel], Title());
    tray_->SetHint(ToWide(Title()));

    buttons_[AddFileBtn]->SetCaption(LanguageText(TTextId::MainAddFile));
    buttons_[AddFolderBtn]->SetCaption(LanguageText(TTextId::MainAddFolder));
    buttons_[RemoveBtn]->SetCaption(LanguageText(TTextId::MainDel));
    buttons_[ChangeNowBtn]->SetCaption(LanguageText(TTextId::MainChgNow));

    const std::pair<LabelIndex, TTextId> labels[] = {
        {PlacementLabel, TTextId::MainPos},
        {PreviewLabel, TTextId::MainNoSelect},
        {RunOnStartupLabel, TTextId::MainRunOnStartup},
        {ChangeOnStartupLabel, TTextId::MainChgOnStartup},
        {ChangeEveryLabel, TTextId::MainChgOnTimer1},
        {MinutesLabel, TTextId::MainChgOnTimer2},
    };
    for (const auto& [label, text] : labels)
        SetLabelText(labels_[label], LanguageText(text));
    for (std::size_t row = 0; row < optionBoxes_.size(); ++row)
        SetLabelText(labels_[LabelCount + row], LanguageText(OptionBoxes()[row].text));

    // The items are replaced in place, so the selected item stays selected.
    const int selected = ComboBox_GetCurSel(placementBox_);
    for (int item = 0; item < static_cast<int>(kPlacementItems.size()); ++item) {
        ComboBox_DeleteString(placementBox_, item);
        ComboBox_InsertString(placementBox_, item,
                              AsWide(LanguageText(kPlacementItems[static_cast<std::size_t>(item)].text)));
    }
    ComboBox_SetCurSel(placementBox_, selected);

    filter_ = LanguageText(TTextId::MainFilter);

    SetMenuText(trayPopup_.Get(), idNextPicture, LanguageText(TTextId::MainNext));
    SetMenuText(trayPopup_.Get(), idPreviousPicture, LanguageText(TTextId::MainPrevious));
    SetMenuText(trayPopup_.Get(), idPauseChanges, LanguageText(TTextId::MainPause));
    SetMenuText(trayPopup_.Get(), idOpenCurrent, LanguageText(TTextId::MainOpenCurrent));
    SetMenuText(trayPopup_.Get(), idShowCurrentInFolder, LanguageText(TTextId::MainShowCurrent));
    SetMenuText(trayPopup_.Get(), idRemoveCurrent, LanguageText(TTextId::MainRemoveCurrent));
    SetMenuText(trayPopup_.Get(), idShowFromTray, LanguageText(TTextId::MainShowTray));
    SetMenuText(trayPopup_.Get(), idChangeNow, LanguageText(TTextId::MainChgNow));
    SetMenuText(trayPopup_.Get(), idQuit, LanguageText(TTextId::MainClose));
    SetMenuText(fileListPopup_.Get(), idSelectAll, LanguageText(TTextId::MainSelAll));
    SetMenuText(helpPopup_.Get(), idOpenHelp, LanguageText(TTextId::MainHelp) + u"\tF1");
    SetMenuText(helpPopup_.Get(), idShowAbout, LanguageText(TTextId::MainAbout));
}

}  // namespace tapistro
