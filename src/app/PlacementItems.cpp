/*
 * Maps the placement box's item indexes to placements and back by way of kPlacementItems.
 */
#include "app/PlacementItems.h"

namespace tapistro {

TPlacement PlacementOfItem(int item)
{
    if (item < 0 || static_cast<std::size_t>(item) >= kPlacementItems.size()) return TPlacement::Automatic;
    return kPlacementItems[static_cast<std::size_t>(item)].placement;
}

int ItemOfPlacement(TPlacement placement)
{
    for (std::size_t item = 0; item < kPlacementItems.size(); ++item)
        if (kPlacementItems[item].placement == placement) return static_cast<int>(item);
    // A placement without a row falls back to item 0, Automatic.
    return 0;
}

}  // namespace tapistro
