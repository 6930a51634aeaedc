#include "app/OptionBoxes.h"

#include <algorithm>

namespace tapistro {

namespace {

constexpr RECT BoxAt(int left, int top)
{
    return RECT{left, top, left + 13, top + 13};
}

// The options' column right of the list: the order and the fitting options under the
// buttons, the monitors' and the lock screen's under the placement.
constexpr TOptionBox kOptionBoxes[] = {
    {TEngineOption::Random, BoxAt(236, 346), {254, 345}, false, TTextId::MainRandom, std::nullopt},
    {TEngineOption::PicturePerMonitor, BoxAt(236, 370), {254, 369}, true, TTextId::MainPerMonitor, std::nullopt},
    // Where the system lets no program set the lock screen's picture (before Windows 10, and
    // under Wine), a greyed box alone would leave the user guessing.
    {TEngineOption::LockScreen,
     BoxAt(236, 414),
     {254, 413},
     true,
     TTextId::MainLockScreen,
     TTextId::MainLockScreenMissing},
    {TEngineOption::MatchShapes, BoxAt(236, 162), {254, 161}, true, TTextId::MainMatchShapes, std::nullopt},
    {TEngineOption::KeepSubject, BoxAt(236, 206), {254, 205}, true, TTextId::MainKeepSubject, std::nullopt},
};

}  // namespace

std::span<const TOptionBox> OptionBoxes()
{
    return kOptionBoxes;
}

std::optional<std::size_t> OptionBoxRow(TEngineOption option)
{
    const auto row = std::ranges::find(kOptionBoxes, option, &TOptionBox::option);
    if (row == std::end(kOptionBoxes)) return std::nullopt;
    return static_cast<std::size_t>(row - std::begin(kOptionBoxes));
}

}  // namespace tapistro
