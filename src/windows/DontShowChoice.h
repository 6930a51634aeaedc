// The "Don't show this window again" pair of the exit windows: a bare check box and its
// text beside it, centred together, and the setting it switches off for good.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/settings/SettingsFile.h"
#include "engine/settings/SettingsStore.h"
#include "skin/WindowParts.h"
#include "win/Win32Handles.h"

namespace tapistro {

class TDontShowChoice {
public:
    // `settingKey` is the flag of the settings that a ticked box sets to 0; the box sits
    // one pixel below the top of its text.
    TDontShowChoice(TSettingsStore settings, const TSettingKey* settingKey, int labelTop);
    ~TDontShowChoice();
    TDontShowChoice(const TDontShowChoice&) = delete;
    TDontShowChoice& operator=(const TDontShowChoice&) = delete;

    // Makes the unticked box on the window; Enter or Escape in it runs `closeWindow`.
    void CreateBox(HWND window, std::function<void()> closeWindow);
    // The box's size and the pair's places at the window's DPI, box and text centred as a
    // pair for the text the label holds now (the label is laid out for `dpi` already).
    void LayOut(int clientWidth, int dpi);

    HWND Box() const noexcept { return box_; }
    bool Ticked() const;
    // A click on the text toggles the box.
    void Toggle();

    // FormClose: a ticked box stores the flag as 0; an unticked box writes nothing, so an
    // earlier choice is never undone from here. A write the store makes behind is waited
    // for, so that its failure is reported here.
    void StoreChoice() const;

    // The box's background, RGB(237, 241, 252).
    HBRUSH BoxBrush() const noexcept { return boxBrush_.Get(); }

    TWindowLabel label;

private:
    static LRESULT CALLBACK BoxKeyProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR choice);

    TSettingsStore settings_;
    const TSettingKey* settingKey_;
    int labelTop_;
    HWND box_ = nullptr;
    TOwnedBrush boxBrush_;
    std::function<void()> closeWindow_;
};

}  // namespace tapistro
