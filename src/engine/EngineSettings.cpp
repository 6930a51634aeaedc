// Seeding settings.ini and restoring the options from it at start.
#include <exception>
#include <optional>

#include "engine/model/Collection.h"
#include "engine/model/FlagOptions.h"
#include "engine/settings/HotkeyText.h"
#include "engine/model/Placement.h"
#include "engine/WallpaperEngine.h"
#include "engine/settings/SettingsFile.h"
#include "storage/NumberText.h"
#include "storage/StorageErrors.h"

namespace tapistro {

namespace {

// The load's steps that switch the timer on leave NextChange in the file as it is, for as
// long as this lives.
class TStoredNextChangeKept {
public:
    explicit TStoredNextChangeKept(bool& kept) : kept_(kept) { kept_ = true; }
    ~TStoredNextChangeKept() { kept_ = false; }
    TStoredNextChangeKept(const TStoredNextChangeKept&) = delete;
    TStoredNextChangeKept& operator=(const TStoredNextChangeKept&) = delete;

private:
    bool& kept_;
};

}  // namespace

void TWallpaperEngine::LoadSettings()
{
    const TSettingsStore settings = Settings();
    settings.SeedIfMissing();

    // One copy of the file for the whole load: what the timer's steps write meanwhile does
    // not change what is read. Names match case-blind ("RunOnStartUp" is found too).
    const std::shared_ptr<const TIniDocument> kept = settings.Read();
    const TIniDocument& stored = *kept;
    options_.runOnStartup = ReadFlag(stored, setting::RunOnStartup);
    options_.changeOnStartup = options_.runOnStartup && ReadFlag(stored, setting::ChgOnStartup);
    options_.placement = PlacementOfStored(ReadNumber(stored, setting::Pos));
    ReadFlagOptions(stored, options_);
    options_.paused = ReadFlag(stored, setting::Paused);
    options_.waitOnBatterySaver = ReadFlag(stored, setting::WaitOnBatterySaver);
    options_.hotkeys.clear();
    for (const THotkeySetting& hotkey : kHotkeySettings)
        options_.hotkeys.push_back(ReadText(stored, kHotkeysSection, hotkey.key, hotkey.defaultText));
    currentID_ = ReadNumber(stored, setting::CurrentID);
    // The history goes on from the picture on the desktop now.
    history_ = TPictureHistory::FromText(ReadText(stored, setting::History), ReadNumber(stored, setting::HistoryAt));
    if (currentID_ != 0 && history_.Present() != currentID_) history_.Record(currentID_);
    monitorPictures_ = ParseIDList(ReadText(stored, setting::MonitorPictures));
    LoadDeck();
    listener_->OptionChanged(TEngineOption::All);

    // The timer is switched on as the user would: at 30 minutes, then at the stored number
    // when that differs, each step's ChgTime written back ("720" for a larger number). A
    // write that fails (a read-only file) stops neither the timer nor the load; the first
    // failure is raised at the end.
    if (ReadNumber(stored, setting::ChgTime) < 1) return;
    std::exception_ptr firstFailure;
    const auto keepFirstFailure = [&](auto step) {
        try {
            step();
        } catch (const EWideError&) {
            if (!firstFailure) firstFailure = std::current_exception();
        }
    };
    const TMinutesDecision storedMinutes = DecideMinutes(ReadText(stored, setting::ChgTime));
    {
        // The steps count from now; the stored next time is what the start goes on from.
        const TStoredNextChangeKept nextChangeKept(keepStoredNextChange_);
        keepFirstFailure([&] { SetChangeOnTimer(true); });
        if (storedMinutes.minutes != options_.minutes) keepFirstFailure([&] { SetMinutes(storedMinutes.minutes); });
    }
    // A stored time made for another interval (a number above the largest, now 720) is
    // not gone on from.
    std::optional<std::int64_t> storedNext = ParseClockTime(ReadText(stored, setting::NextChange));
    if (storedMinutes.textReplaced) storedNext.reset();
    if (timerOn_) keepFirstFailure([&] { ContinueCountdown(storedNext); });
    if (firstFailure) std::rethrow_exception(firstFailure);
}

}  // namespace tapistro
