// TMainForm, the program's working window: the picture list with its preview, the
// buttons that add and remove pictures, the options, the help and tray menus and the
// tray icon. It is a view: it holds its controls, forwards each command to one operation
// of the wallpaper engine it is given and shows what the engine tells it (TEngineListener).
// The work behind the commands, its queues and its threads, are the engine's, the
// preview's decode and the writes behind included; the window gives the engine its
// TUiThread, through which that work comes back.
// Of the preview the window keeps only what shows: the picture as a bitmap, its painting,
// and the cleared preview that bridges a key's move to the next row (ClearPreview).
//
// The window's code is split by concern: MainForm.cpp (class, messages, painting; the
// skinned window it is built on does the rest of both),
// MainFormLayout.cpp (controls and texts), MainFormList.cpp (the list and the preview),
// MainFormKeys.cpp (keyboard), MainFormMenus.cpp (help, tray and list menus),
// MainFormCommandTable.cpp (what each command of the menus, keys, hotkeys and buttons does),
// MainFormCommands.cpp (buttons, options, drops), MainFormControl.cpp (next, previous,
// pause, the current picture, the hotkeys), MainFormClose.cpp (closing and the
// window position), MainFormHost.cpp (showing the engine's model, the timer) and
// MainFormOptionBoxes.cpp (the on/off options' boxes, from the table of app/OptionBoxes.h).
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/KeyCommands.h"
#include "app/SecondaryWindows.h"
#include "app/TrayIcon.h"
#include "engine/EngineListener.h"
#include "engine/WallpaperEngine.h"
#include "skin/MyButton.h"
#include "skin/SkinnedWindow.h"
#include "storage/IniFile.h"
#include "win/ErrorReport.h"
#include "win/LoopWaits.h"
#include "win/UiThread.h"
#include "win/Win32Handles.h"

namespace tapistro {

struct TMainFormSetup {
    // Where language.ini and Tapistro.chm are looked for; empty: the program file's folder.
    std::u16string programFolder;
    // "/m": the window is not shown after its creation, only the tray icon.
    bool startHidden = false;
    // "/c": one change of wallpaper once the window is created and the list is built.
    bool changeAtStart = false;
    // The shell's notification-area call; empty: Shell_NotifyIconW (tests give a fake).
    TTrayIcon::TNotify trayNotify;
    UINT trayRetryMilliseconds = TTrayIcon::kRetryMilliseconds;
    // Whether the window's close ends the message loop (the program's window does).
    bool endsProgram = true;
    // The general error report; empty: a message box with the error's text.
    TErrorReport reportError;
    // Asks the user a question; true for yes. Empty: a Yes/No message box (tests answer).
    std::function<bool(const std::u16string& question)> askYesNo;
    // The waits of this thread's message loop, which serve the watched folders; required
    // once the window is created, and kept until it is destroyed.
    TLoopWaits* loopWaits = nullptr;
};

class TMainForm final : public TSkinnedWindow, public TEngineListener, public TChangeTimer {
public:
    // Shows `engine`, which outlives the window, and times its changes from now on.
    TMainForm(TWallpaperEngine& engine, TMainFormSetup setup);
    ~TMainForm() override;
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    // Creates the window, which runs FormCreate, and the tray icon; shows the window
    // unless it starts hidden. Raises the error that stopped FormCreate, or EOSError,
    // when the window cannot be created; then no window and no tray icon are left.
    void Create(HINSTANCE instance);

    // Given by the entry point once the secondary windows exist.
    void SetSecondaryWindows(TSecondaryWindows* windows) noexcept { secondaryWindows_ = windows; }
    // The 112 x 27 button images (at 96 dpi) of the list's buttons, at the window's DPI.
    HIMAGELIST ButtonImages() const noexcept { return buttonImages_.Get(); }
    const TPanelFrames& PanelFrames() const noexcept { return panelFrames_; }

    TWallpaperEngine& Engine() noexcept { return *engine_; }
    bool Quitting() const noexcept { return quitting_; }
    // The hidden window through which the work off the thread comes back (tests run only its
    // messages); null before the window's creation and after its destruction.
    HWND UiThreadWindow() const noexcept { return ui_ ? ui_->Window() : nullptr; }
    bool HasPreview() const noexcept { return static_cast<bool>(preview_); }
    HBITMAP PreviewBitmap() const noexcept { return preview_.Get(); }
    // A preview was asked for and its answer (picture or failure) has not come yet.
    bool PreviewPending() const noexcept { return engine_->PreviewPending(); }
    const TTrayIcon* Tray() const noexcept { return tray_.get(); }

    // Controls, for the secondary windows' placing and for tests.
    HWND FileList() const noexcept { return fileList_; }
    HWND RunOnStartupBox() const noexcept { return runOnStartupBox_; }
    HWND ChangeOnStartupBox() const noexcept { return changeOnStartupBox_; }
    HWND ChangeOnTimerBox() const noexcept { return changeOnTimerBox_; }
    HWND MinutesBox() const noexcept { return minutesBox_; }
    HWND PlacementBox() const noexcept { return placementBox_; }
    // The box of an on/off option (app/OptionBoxes.h) and its label.
    HWND OptionBox(TEngineOption option) const;
    const TWindowLabel& OptionLabel(TEngineOption option) const;
    // The tooltips that say why a box is greyed: a tool for each such box while it is greyed
    // (null until one is needed).
    HWND GreyedTips() const noexcept { return greyedTips_.Get(); }
    const TWindowLabel& Label(int labelIndex) const { return labels_.at(static_cast<std::size_t>(labelIndex)); }
    const TMyButton& Button(int buttonIndex) const { return *buttons_.at(static_cast<std::size_t>(buttonIndex)); }
    const std::u16string& OpenDialogFilter() const noexcept { return filter_; }
    HMENU TrayPopup() const noexcept { return trayPopup_.Get(); }
    HMENU FileListPopup() const noexcept { return fileListPopup_.Get(); }
    HMENU HelpPopup() const noexcept { return helpPopup_.Get(); }
    HFONT BoldFont() const noexcept { return boldFont_.Get(); }
    HFONT BodyFont() const noexcept { return bodyFont_.Get(); }

    // Labels and buttons by index. The option boxes' labels follow these, in the rows' order.
    enum LabelIndex {
        TitleLabel,
        PlacementLabel,
        PreviewLabel,
        RunOnStartupLabel,
        ChangeOnStartupLabel,
        ChangeEveryLabel,
        MinutesLabel,
        LabelCount
    };
    enum ButtonIndex { HelpBtn, CloseBtn, AddFileBtn, AddFolderBtn, RemoveBtn, ChangeNowBtn, ButtonCount };

    // --- Handlers.
    // Before the window exists: true when "/m" is argument 1 or 2.
    static bool StartsHidden();
    void FormCreate();
    // The one change that "/c" asks for, posted by FormCreate.
    void ChangeAtStart();
    void FormClose();
    void FormDestroy();
    void SessionEnding() noexcept;
    void CreationFailed() noexcept override;
    // True when the key was a command of the window (and is used up).
    bool FormKeyDown(unsigned virtualKey, TKeyModifiers modifiers);
    bool FileListKeyDown(unsigned virtualKey, TKeyModifiers modifiers);
    void DragByTitle();
    // The help menu, below the help button.
    void ShowHelpMenu();
    // Minimises the program into the tray: the window and its task-bar button go.
    void HideToTray();
    // Brings the window back from the tray, in front.
    void ShowFromTray();
    // Ends the program: the window closes for good instead of going to the tray.
    void Quit();
    void AddFiles();
    void AddFolder();
    void RemoveSelected();
    // The tray's and the hotkeys' everyday control (MainFormControl.cpp).
    void ShowPreviousPicture();
    void TogglePause();
    void OpenCurrentPicture();
    void ShowCurrentPictureInFolder();
    void RemoveCurrentPicture();
    void ChangeNow();
    void SelectAll();
    void OpenHelp();
    void ShowAbout();
    // A click on an option's text flips its box, as a click on the box does.
    void ToggleRunOnStartup();
    void ToggleChangeOnStartup();
    void ToggleChangeOnTimer();
    // An on/off option's box (its row of app/OptionBoxes.h): a click on its text, while it is
    // usable, and the box clicked.
    void ToggleOptionBox(std::size_t row);
    void OptionBoxClicked(std::size_t row);
    // The options after the user changed them.
    void RunOnStartupChanged();
    void ChangeOnStartupChanged();
    void ChangeOnTimerChanged();
    void MinutesChanged();
    void PlacementChanged();
    // A monitor was added, removed, turned or set to another resolution.
    void DisplayChanged();
    void DisplaySettled();
    void FileListData(NMLVDISPINFOW& request);
    LRESULT FileListCustomDrawItem(NMLVCUSTOMDRAW& draw);
    void FileListSelectItem(int row);
    // The focused row's picture on the desktop when that row is selected (a double-click).
    void ApplyFocusedRow();
    // A tick while an error box is open waits for the box; the change then runs once.
    void ChangeTimerTick();
    void WaitingChangeTick();
    void FilesDropped(HDROP drop);

    // --- TEngineListener.
    void ListChanged() override;
    void SelectRow(std::size_t row) override;
    void CurrentPictureChanged() override;
    void OptionChanged(TEngineOption which) override;
    void BusyChanged(bool busy) override;
    void FirstListCame() override;
    // Shows the picture; a failure leaves the former preview and is reported.
    void PreviewReady(TPreviewResult&& preview) override;
    // A balloon over the tray icon, shown hidden too: the icon is there either way.
    void SystemSlideshowRuns() override;
    void SettingsNotWritten(const std::exception_ptr& failure) override;

    // --- TChangeTimer.
    void Start(std::uint32_t milliseconds) override;
    void Stop() override;

    // The change timer's interval as last started.
    std::uint32_t ChangeTimerInterval() const noexcept { return changeTimerInterval_; }

private:
    static LRESULT CALLBACK ControlKeyProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR subclassId, DWORD_PTR form);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;
    void StartUiThread();

    // MainForm.cpp
    void PaintBackground(HDC dc) const override;
    void PaintPreview(HDC dc) const;
    LRESULT ControlColour(HDC dc, HWND control) const;

    // MainFormLayout.cpp
    void AddTrayIcon();
    void CreateControls();
    HWND CreateControl(const wchar_t* className, DWORD style, DWORD exStyle, int id);
    std::vector<std::pair<HWND, RECT>> ControlPlaces() const;
    void LayOut() override;
    void LayOutButtons();
    void SetIcons();
    void CreateButtons();
    void CreateMenus();
    void SetTexts();
    void CreateOptionBoxes(DWORD boxStyle);

    // MainFormList.cpp
    LRESULT FileListNotify(NMHDR& header);
    int FocusedRow() const;
    bool IsRowSelected(int row) const;
    std::vector<std::int32_t> SelectedIDs() const;
    void ClearSelection();
    void ShowPreviewOf(int row);
    void ClearPreview();

    // MainFormKeys.cpp
    void HookControlKeys(HWND control);
    LRESULT ControlKey(HWND control, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    static TKeyModifiers HeldModifiers(UINT message, LPARAM lParam);
    void QuitByKey();
    void MoveFocus(HWND from, bool backwards);

    // MainFormMenus.cpp
    void ShowTrayMenu();
    void ShowFileListMenu(POINT screenPoint);
    void RunMenuCommand(UINT command);
    LRESULT TrayMessage(LPARAM mouseMessage);
    std::u16string HelpFilePath() const;

    // MainFormCommandTable.cpp
    // What the command asks for, whichever way it came.
    void RunCommand(TWindowCommand command);

    // MainFormCommands.cpp
    void Command(WORD id, WORD code);
    void ToggleBox(HWND box, const std::function<void()>& clicked);
    std::vector<std::u16string> AskForPictures(const std::u16string& startFolder) const;

    // MainFormHost.cpp
    void PlaceWindow();
    POINT StoredWindowPosition() const;
    void ShowOption(TEngineOption which);
    void ShowPlacement();
    // A box and its label, usable or greyed.
    void ShowUsable(HWND box, std::size_t labelIndex, bool usable);
    void ShowMinutesText(const std::u16string& text);
    void ShowStartupBoxes();

    // MainFormOptionBoxes.cpp
    bool IsOptionBox(HWND control) const;
    void ShowOptionBox(std::size_t row);
    void ShowOptionBoxUsable(std::size_t row);
    void ShowGreyedTip(std::size_t row, bool greyed);
    TTTOOLINFOW GreyedTipTool(std::size_t row) const;
    void PlaceGreyedTips();

    // MainFormCommands.cpp
    void RemovePictures(const std::vector<std::int32_t>& ids);

    // MainFormControl.cpp
    std::u16string CurrentPicturePath() const;
    void UpdateTrayMenu();
    void RegisterHotkeys();
    void UnregisterHotkeys();
    void HotkeyPressed(WPARAM id);

    // MainFormFolders.cpp
    void OfferToForgetFolders(const std::vector<std::u16string>& folders);
    bool AskYesNo(const std::u16string& question);

    // MainFormClose.cpp
    void StoreWindowPosition() const;
    void ShowExitWindows() const;

    TMainFormSetup setup_;
    TSecondaryWindows* secondaryWindows_ = nullptr;
    TWallpaperEngine* engine_;
    // Where every thread's work comes back to the window: from its creation to FormDestroy,
    // which takes what is still running itself.
    std::unique_ptr<TUiThread> ui_;

    bool quitting_ = false;
    bool closing_ = false;         // FormClose runs: a quit from the exit windows' loop waits for it
    bool settingMinutes_ = false;  // EN_CHANGE of a text the program sets is not the user's
    bool changeWaiting_ = false;   // a tick came while an error box was open
    bool created_ = false;         // FormCreate ran to its end
    std::uint32_t changeTimerInterval_ = 60000;

    TPanelFrames panelFrames_;
    TOwnedFont bodyFont_;
    TOwnedFont boldFont_;
    TOwnedImageList buttonImages_;
    TOwnedIcon bigIcon_;    // the class's, at 96 dpi
    TOwnedIcon smallIcon_;  // the class's, at 96 dpi
    TOwnedIcon windowBigIcon_;
    TOwnedIcon windowSmallIcon_;
    TOwnedIcon trayIcon_;
    TOwnedBitmap preview_;
    TOwnedBitmap clearedPreview_;  // see ClearPreview
    std::u16string filter_;

    HWND fileList_ = nullptr;
    HWND runOnStartupBox_ = nullptr;
    HWND changeOnStartupBox_ = nullptr;
    HWND changeOnTimerBox_ = nullptr;
    HWND minutesBox_ = nullptr;
    HWND placementBox_ = nullptr;
    std::vector<HWND> optionBoxes_;  // by row of app/OptionBoxes.h
    TOwnedWindow greyedTips_;
    HWND lastFocus_ = nullptr;
    std::vector<HWND> tabOrder_;

    std::vector<TWindowLabel> labels_;
    std::array<std::unique_ptr<TMyButton>, ButtonCount> buttons_;

    TOwnedMenu trayPopup_;
    TOwnedMenu fileListPopup_;
    TOwnedMenu helpPopup_;
    std::unique_ptr<TTrayIcon> tray_;
};

}  // namespace tapistro
