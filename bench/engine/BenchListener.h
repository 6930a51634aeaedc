// The engine's listener and timer for the benchmark: no window, only the row count.
#pragma once

#include <cstdio>
#include <exception>
#include <string>

#include "engine/EngineListener.h"

namespace tapistro::bench {

class TBenchListener : public TEngineListener, public TChangeTimer {
public:
    explicit TBenchListener(std::u16string folder) : folder_(std::move(folder)) {}

    std::u16string DataFolderPath() const { return folder_; }
    void ListChanged() override {}
    void SelectRow(std::size_t) override {}
    void CurrentPictureChanged() override {}
    void OptionChanged(TEngineOption) override {}
    void BusyChanged(bool) override {}
    void SettingsNotWritten(const std::exception_ptr&) override { std::printf("  a settings write failed!\n"); }
    void Start(std::uint32_t) override {}
    void Stop() override {}

private:
    std::u16string folder_;
};

}  // namespace tapistro::bench
