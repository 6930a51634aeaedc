// The placement box's items: which placement each names and its text, in the box's order.
#pragma once

#include <array>

#include "engine/model/Placement.h"
#include "i18n/Catalogue.h"

namespace tapistro {

struct TPlacementItem {
    TPlacement placement;
    TTextId text;
};

inline constexpr std::array<TPlacementItem, 7> kPlacementItems{{
    {TPlacement::Automatic, TTextId::MainAuto},
    {TPlacement::Center, TTextId::MainCenter},
    {TPlacement::Tile, TTextId::MainTile},
    {TPlacement::Stretch, TTextId::MainStretch},
    {TPlacement::Fill, TTextId::MainFill},
    {TPlacement::Fit, TTextId::MainFit},
    {TPlacement::Span, TTextId::MainSpan},
}};

// The placement the box's item names; no item (-1) names Automatic.
TPlacement PlacementOfItem(int item);
// The item that names the placement.
int ItemOfPlacement(TPlacement placement);

}  // namespace tapistro
