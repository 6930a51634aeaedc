// The least main window the engine can run on.
#pragma once

#include "engine/EngineHost.h"

namespace tapistro::bench {

class BenchHost : public EngineHost {
public:
    explicit BenchHost(std::u16string folder) : folder_(std::move(folder)) {}

    std::u16string DataFolderPath() const override { return folder_; }
    void SetFileListRows(std::size_t rowCount) override { rows = rowCount; }
    void SelectRow(std::size_t) override {}
    void CurrentPictureChanged() override {}
    void SetBusyCursor(bool) override {}
    bool ChangeTimerEnabled() const override { return false; }
    void SetChangeTimerEnabled(bool) override {}
    void SetChangeTimerInterval(std::uint32_t) override {}
    int PlacementIndex() const override { return 0; }
    void SetPlacementIndex(int) override {}
    bool RandomChecked() const override { return false; }
    void SetRandomChecked(bool) override {}
    bool ChangeOnTimerChecked() const override { return false; }
    void SetChangeOnTimerChecked(bool) override {}
    std::u16string MinutesText() const override { return u"0"; }
    void SetMinutesText(const std::u16string&) override {}
    void SetMinutesEnabled(bool) override {}
    bool RunOnStartupChecked() const override { return false; }
    void SetRunOnStartupChecked(bool) override {}
    bool ChangeOnStartupChecked() const override { return false; }
    void SetChangeOnStartupChecked(bool) override {}
    void SetChangeOnStartupEnabled(bool) override {}
    void SetChangeOnStartupLabelEnabled(bool) override {}
    void PlaceWindow(std::int32_t, std::int32_t) override {}

    std::size_t rows = 0;

private:
    std::u16string folder_;
};

}  // namespace tapistro::bench
