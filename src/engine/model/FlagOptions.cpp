/*
 * Answers what the on/off options do from one constant table, whose rows tie an option to its bool
 * in TEngineOptions, its settings key and a test of the context. FindFlagOption looks a row up,
 * and OptionUsable and FlagInEffect build on it. ReadFlagOptions walks the whole table instead.
 */
#include "engine/model/FlagOptions.h"

#include <algorithm>

#include "engine/settings/SettingsStore.h"

namespace tapistro {

namespace {

bool Always(const TOptionContext&)
{
    return true;
}
// Fill and Fit draw each monitor apart; Span draws one picture across them all.
bool DrawsEachMonitor(const TOptionContext& context)
{
    return context.placement == TPlacement::Fill || context.placement == TPlacement::Fit;
}
// Only the placements the program draws have a monitor's shape to match.
bool DrawsForMonitors(const TOptionContext& context)
{
    return IsRenderedPlacement(context.placement);
}
bool CutsThePicture(const TOptionContext& context)
{
    return CutsPicture(context.placement);
}
bool LockScreenSettable(const TOptionContext& context)
{
    return context.lockScreenAvailable;
}

constexpr TFlagOption kFlagOptions[] = {
    {TEngineOption::Random, &TEngineOptions::random, &setting::Random, Always},
    {TEngineOption::PicturePerMonitor, &TEngineOptions::picturePerMonitor, &setting::PicturePerMonitor,
     DrawsEachMonitor},
    {TEngineOption::LockScreen, &TEngineOptions::lockScreen, &setting::LockScreen, LockScreenSettable},
    {TEngineOption::MatchShapes, &TEngineOptions::matchShapes, &setting::MatchShapes, DrawsForMonitors},
    {TEngineOption::KeepSubject, &TEngineOptions::keepSubject, &setting::KeepSubject, CutsThePicture},
};

}  // namespace

std::span<const TFlagOption> FlagOptions()
{
    return kFlagOptions;
}

const TFlagOption* FindFlagOption(TEngineOption option)
{
    // The search compares each row's option member; an option without a row, such as Minutes or
    // All, gives null.
    const auto row = std::ranges::find(kFlagOptions, option, &TFlagOption::option);
    return row == std::end(kFlagOptions) ? nullptr : &*row;
}

bool OptionUsable(TEngineOption option, const TOptionContext& context)
{
    const TFlagOption* row = FindFlagOption(option);
    // An option without a row counts as usable here, while FlagInEffect gives false for it.
    return row == nullptr || row->usable(context);
}

bool FlagInEffect(const TEngineOptions& options, TEngineOption option, const TOptionContext& context)
{
    const TFlagOption* row = FindFlagOption(option);
    // The null test must come first, as the other two read through the row. A ticked lockScreen
    // with lockScreenAvailable false gives false, and the tick itself stays.
    return row != nullptr && options.*(row->field) && row->usable(context);
}

void ReadFlagOptions(const TIniDocument& stored, TEngineOptions& options)
{
    // Only the fields named in the table are written; placement, minutes and the others keep their
    // values.
    for (const TFlagOption& row : kFlagOptions)
        options.*(row.field) = ReadFlag(stored, *row.key);
}

}  // namespace tapistro
