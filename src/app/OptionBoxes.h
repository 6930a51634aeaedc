// The main window's boxes of the on/off options (engine/FlagOptions.h), one row each: the
// option, the box's place, its label's place and whether the label wraps onto two lines,
// the label's text, and the tooltip that says why the box is greyed, where one is needed.
// The window makes, lays out, names, colours, shows and forwards every row alike; the
// rows' order is the boxes' tab order.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <span>

#include "engine/model/EngineOptions.h"
#include "i18n/Catalogue.h"

namespace tapistro {

struct TOptionBox {
    TEngineOption option;
    RECT boxPlace;  // at 96 dpi
    POINT labelAt;  // the label's top-left corner at 96 dpi
    bool twoLines;  // the label wraps in a box of 94 x 40 beside its box; else it fits its text
    TTextId text;
    std::optional<TTextId> greyedTip;  // shown over the box and its label while it is greyed
};

std::span<const TOptionBox> OptionBoxes();
// The row of the option's box; nothing for an option that has no such box.
std::optional<std::size_t> OptionBoxRow(TEngineOption option);

}  // namespace tapistro
