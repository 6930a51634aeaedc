// The main window's creation: its controls at their places, its menus and its texts.
#include <windowsx.h>

#include "app/DataFolder.h"
#include "app/MainForm.h"
#include "app/MainFormIds.h"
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
constexpr int kFileListColumnWidth = 162;
// The placement box's closed height; its drop-down list hangs below it.
constexpr int kPlacementBoxHeight = 21;
constexpr int kPlacementBoxDropHeight = 120;

RECT Bounds(int left, int top, int width, int height) { return RECT{left, top, left + width, top + height}; }

void SetMenuText(HMENU menu, UINT item, const std::u16string& text) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    std::wstring copy(ToWide(text));
    info.dwTypeData = copy.data();
    SetMenuItemInfoW(menu, item, FALSE, &info);
}

// A drop-down list's closed height follows the item height of its selection field. The
// value read back is not always the one set, so the one set is carried along.
void FitClosedHeight(HWND combo, int height) {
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

bool TMainForm::StartsHidden() { return ProgramHasSwitch(kStartHiddenSwitch); }

// The tray icon comes first: a program started hidden is reachable only through it, so
// it must be there before anything that can fail.
void TMainForm::FormCreate() {
    AddTrayIcon();
    CreateControls();
    FQuitting = false;
    SetUpDataFolder(FSetup.DataFolder);
    const std::u16string programFolder =
        FSetup.ProgramFolder.empty() ? FolderOf(ProgramArgument(0)) : FSetup.ProgramFolder;
    OpenLanguageFile(programFolder + u"\\language.ini");
    DragAcceptFiles(FHandle, TRUE);
    SetTexts();
    // Settings that cannot be written back are reported; the window comes up all the same.
    RunReportingErrors(FHandle, FSetup.ReportError, [&] { FEngine->LoadSettings(); });
    PlaceWindow();
    FEngine->ReloadWallpaperList();
    FEngine->SelectCurrentRow();
    FCreated = true;
    if (FSetup.ChangeAtStart) PostMessageW(FHandle, kChangeAtStartMessage, 0, 0);
}

void TMainForm::AddTrayIcon() {
    if (!FSmallIcon) FSmallIcon = LoadProgramIcon(16);
    FTray = std::make_unique<TrayIcon>(FHandle, kTrayMessage, FSmallIcon.Get(), FSetup.TrayNotify,
                                       FSetup.TrayRetryMilliseconds);
    FTray->SetHint(L"Tapistro");
    FTray->Add();
}

HWND TMainForm::CreateControl(const wchar_t* className, DWORD style, DWORD exStyle, RECT bounds, int id) {
    const HWND control = CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_VISIBLE | style, bounds.left, bounds.top,
                                         bounds.right - bounds.left, bounds.bottom - bounds.top, FHandle,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                         nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FBodyFont.Get()), FALSE);
    HookControlKeys(control);
    return control;
}

// Created in the tab order: list, timer box, minutes, change box, run box, placement, order.
void TMainForm::CreateControls() {
    FBodyFont = CreateBodyFont(false);
    FBoldFont = CreateBodyFont(true);
    FButtonImages = LoadButtonImages();

    const DWORD box = WS_TABSTOP | BS_AUTOCHECKBOX | BS_FLAT;
    FFileList = CreateControl(WC_LISTVIEWW,
                              WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS, 0,
                              Bounds(20, 44, 185, 201), idFileList);
    ListView_SetExtendedListViewStyle(FFileList, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = kFileListColumnWidth;
    ListView_InsertColumn(FFileList, 0, &column);

    FChangeOnTimerBox = CreateControl(WC_BUTTONW, box, 0, Bounds(28, 530, 13, 13), idChangeOnTimerBox);
    FMinutesBox = CreateControl(WC_EDITW, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, Bounds(170, 527, 25, 21),
                                 idMinutesBox);
    Edit_LimitText(FMinutesBox, 5);
    FSettingMinutes = true;
    SetWindowTextW(FMinutesBox, L"0");
    FSettingMinutes = false;
    FChangeOnStartupBox = CreateControl(WC_BUTTONW, box, 0, Bounds(44, 506, 13, 13), idChangeOnStartupBox);
    FRunOnStartupBox = CreateControl(WC_BUTTONW, box, 0, Bounds(28, 482, 13, 13), idRunOnStartupBox);
    FPlacementBox = CreateControl(WC_COMBOBOXW, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0,
                             Bounds(236, 296, 97, kPlacementBoxDropHeight), idPlacementBox);
    for (int item = 0; item < 4; ++item) ComboBox_AddString(FPlacementBox, L"");
    FitClosedHeight(FPlacementBox, kPlacementBoxHeight);
    FRandomBox = CreateControl(WC_BUTTONW, box, 0, Bounds(236, 346, 13, 13), idRandomBox);
    FTabOrder = {FFileList, FChangeOnTimerBox, FMinutesBox, FChangeOnStartupBox,
                 FRunOnStartupBox, FPlacementBox, FRandomBox};

    FLabels.clear();
    FLabels.emplace_back(Bounds(0, 0, MainWindowSize.cx, TitleLabelHeight), kTitleLook);
    FLabels.emplace_back(Bounds(236, 272, 97, 21), kPlacementLook);
    FLabels.push_back(TWindowLabel::AutoSized(254, 345, kBoxLabelLook));
    FLabels.emplace_back(Bounds(20, 276, 185, 148), kPreviewLook);
    FLabels.push_back(TWindowLabel::AutoSized(46, 481, kBoxLabelLook));
    FLabels.push_back(TWindowLabel::AutoSized(62, 505, kBoxLabelLook));
    FLabels.push_back(TWindowLabel::AutoSized(46, 529, kBoxLabelLook));
    FLabels.push_back(TWindowLabel::AutoSized(202, 529, kBoxLabelLook));
    // The title strip paints the title, and the preview paints its own label.
    for (std::size_t index = 0; index < FLabels.size(); ++index) {
        if (index != TitleLabel && index != PreviewLabel) AddPart(FLabels[index]);
    }
    FLabels[RandomLabel].OnClick = [this] { ToggleRandom(); };
    FLabels[RunOnStartupLabel].OnClick = [this] { ToggleRunOnStartup(); };
    FLabels[ChangeOnStartupLabel].OnClick = [this] { ToggleChangeOnStartup(); };
    FLabels[ChangeEveryLabel].OnClick = [this] { ToggleChangeOnTimer(); };
    FLabels[MinutesLabel].OnClick = [this] { ToggleChangeOnTimer(); };

    CreateButtons();
    CreateMenus();
}

void TMainForm::CreateButtons() {
    for (auto& button : FButtons) {
        button = std::make_unique<TMyButton>();
        AddButton(*button);
    }
    FButtons[HelpBtn]->SetBounds(323, 4, 15, 15);
    LoadButtonPictures(*FButtons[HelpBtn], TSkinButton::Help);
    FButtons[CloseBtn]->SetBounds(340, 4, 15, 15);
    LoadButtonPictures(*FButtons[CloseBtn], TSkinButton::Close);
    FButtons[ChangeNowBtn]->SetBounds(94, 568, 182, 27);
    LoadButtonPictures(*FButtons[ChangeNowBtn], TSkinButton::ChangeNow);

    TFontSpec bold;
    bold.Bold = true;
    const int listButtonTops[] = {56, 88, 120};
    for (int index = AddFileBtn; index <= RemoveBtn; ++index) {
        TMyButton& button = *FButtons[static_cast<std::size_t>(index)];
        button.SetBounds(232, listButtonTops[index - AddFileBtn], 112, 27);
        button.SetImageList(FButtonImages.Get());
        button.SetIndexASimple(0);
        button.SetIndexHiLited(1);
        button.SetIndexPressed(2);
        button.SetFont(bold);
    }
    FButtons[ChangeNowBtn]->SetFont(bold);

    FButtons[HelpBtn]->OnClick = [this](TMyButton&, int, int) { ShowHelpMenu(); };
    FButtons[CloseBtn]->OnClick = [this](TMyButton&, int, int) { HideToTray(); };
    FButtons[AddFileBtn]->OnClick = [this](TMyButton&, int, int) { AddFiles(); };
    FButtons[AddFolderBtn]->OnClick = [this](TMyButton&, int, int) { AddFolder(); };
    FButtons[RemoveBtn]->OnClick = [this](TMyButton&, int, int) { RemoveSelected(); };
    FButtons[ChangeNowBtn]->OnClick = [this](TMyButton&, int, int) { ChangeNow(); };
}

void TMainForm::CreateMenus() {
    FTrayPopup.Reset(CreatePopupMenu());
    AppendMenuW(FTrayPopup.Get(), MF_STRING, idShowFromTray, L"_ShowTray");
    AppendMenuW(FTrayPopup.Get(), MF_STRING, idChangeNow, L"_ChgNow");
    AppendMenuW(FTrayPopup.Get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(FTrayPopup.Get(), MF_STRING, idQuit, L"_Close");
    SetMenuDefaultItem(FTrayPopup.Get(), idShowFromTray, FALSE);

    FFileListPopup.Reset(CreatePopupMenu());
    AppendMenuW(FFileListPopup.Get(), MF_STRING, idSelectAll, L"_SelAll");

    FHelpPopup.Reset(CreatePopupMenu());
    AppendMenuW(FHelpPopup.Get(), MF_STRING, idOpenHelp, L"_Help");
    AppendMenuW(FHelpPopup.Get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(FHelpPopup.Get(), MF_STRING, idShowAbout, L"_About");
}

// Every text from the language file. The title goes whole (any script) to the title
// strip, the window caption (the task-bar text) and the tray hint.
void TMainForm::SetTexts() {
    SetTitle(LanguageText(TextId::MainTitle));
    SetLabelText(FLabels[TitleLabel], Title());
    FTray->SetHint(ToWide(Title()));

    FButtons[AddFileBtn]->SetCaption(LanguageText(TextId::MainAddFile));
    FButtons[AddFolderBtn]->SetCaption(LanguageText(TextId::MainAddFolder));
    FButtons[RemoveBtn]->SetCaption(LanguageText(TextId::MainDel));
    FButtons[ChangeNowBtn]->SetCaption(LanguageText(TextId::MainChgNow));

    const std::pair<LabelIndex, TextId> labels[] = {
        {PlacementLabel, TextId::MainPos},
        {RandomLabel, TextId::MainRandom},
        {PreviewLabel, TextId::MainNoSelect},
        {RunOnStartupLabel, TextId::MainRunOnStartup},
        {ChangeOnStartupLabel, TextId::MainChgOnStartup},
        {ChangeEveryLabel, TextId::MainChgOnTimer1},
        {MinutesLabel, TextId::MainChgOnTimer2},
    };
    for (const auto& [label, text] : labels) SetLabelText(FLabels[label], LanguageText(text));

    // The items are replaced in place, so the item index stays the placement number.
    const TextId placements[] = {TextId::MainAuto, TextId::MainCenter, TextId::MainTile, TextId::MainStretch};
    const int selected = ComboBox_GetCurSel(FPlacementBox);
    for (int item = 0; item < 4; ++item) {
        ComboBox_DeleteString(FPlacementBox, item);
        ComboBox_InsertString(FPlacementBox, item, AsWide(LanguageText(placements[item])));
    }
    ComboBox_SetCurSel(FPlacementBox, selected);

    FFilter = LanguageText(TextId::MainFilter);

    SetMenuText(FTrayPopup.Get(), idShowFromTray, LanguageText(TextId::MainShowTray));
    SetMenuText(FTrayPopup.Get(), idChangeNow, LanguageText(TextId::MainChgNow));
    SetMenuText(FTrayPopup.Get(), idQuit, LanguageText(TextId::MainClose));
    SetMenuText(FFileListPopup.Get(), idSelectAll, LanguageText(TextId::MainSelAll));
    SetMenuText(FHelpPopup.Get(), idOpenHelp, LanguageText(TextId::MainHelp) + u"\tF1");
    SetMenuText(FHelpPopup.Get(), idShowAbout, LanguageText(TextId::MainAbout));
}

}  // namespace tapistro
