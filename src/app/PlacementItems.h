// The placement box's items: which placement each names and its text, in the box's order.
#pragma once

#include <array>

#include "engine/Placement.h"
#include "i18n/Catalogue.h"

namespace tapistro {

struct TPlacementItem {
    TPlacement placement;
    TextId text;
};

inline constexpr std::array<TPlacementItem, 7> kPlacementItems{{
    {TPlacement::Automatic, TextId::MainAuto},
    {TPlacement::Center, TextId::MainCenter},
    {TPlacement::Tile, TextId::MainTile},
    {TPlacement::Stretch, TextId::MainStretch},
    {TPlacement::Fill, TextId::MainFill},
    {TPlacement::Fit, TextId::MainFit},
    {TPlacement::Span, TextId::MainSpan},
}};

// The placement the box's item names; no item (-1) names Automatic.
TPlacement PlacementOfItem(int item);
// The item that names the placement.
int ItemOfPlacement(TPlacement placement);

}  // namespace tapistro
