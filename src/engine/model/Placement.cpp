/*
 * Turns a stored number into a placement, resolves Automatic against the picture and screen sizes,
 * and maps the result to the two registry texts.
 */
#include "engine/model/Placement.h"

namespace tapistro {

TPlacement PlacementOfStored(std::int32_t storedPos)
{
    // The range test relies on the enumerators running without gaps from Center to Span; 0, 7 and
    // -1 all give Automatic.
    const bool named =
        storedPos >= static_cast<int>(TPlacement::Center) && storedPos <= static_cast<int>(TPlacement::Span);
    return named ? static_cast<TPlacement>(storedPos) : TPlacement::Automatic;
}

bool IsRenderedPlacement(TPlacement placement)
{
    return placement == TPlacement::Fill || placement == TPlacement::Fit || placement == TPlacement::Span;
}

bool CutsPicture(TPlacement placement)
{
    return placement == TPlacement::Fill || placement == TPlacement::Span;
}

TPlacement ResolvePlacement(TPlacement chosen, std::int64_t width, std::int64_t height, std::int64_t screenWidth,
                            std::int64_t screenHeight)
{
    if (chosen != TPlacement::Automatic) return chosen;
    // The order of the tests matters: 600 x 400 tiles here, while 800 x 400 fails on width and is
    // centred by the next line.
    if (height < 480 && width < 640) return TPlacement::Tile;
    if (height == screenHeight || width == screenWidth || height < 480) return TPlacement::Center;
    // On a 1920 x 1080 screen 800 x 600 is stretched, and 500 x 900 is centred.
    return width >= 640 ? TPlacement::Stretch : TPlacement::Center;
}

TDesktopStyle DesktopStyleOf(TPlacement placement)
{
    switch (placement) {
    case TPlacement::Tile:
        return {u"1", u"1"};
    case TPlacement::Stretch:
        return {u"2", u"0"};
    case TPlacement::Fill:
    case TPlacement::Fit:
    case TPlacement::Span:
        return {u"0", u"1"};
    default:
        return {u"0", u"0"};
    }
}

}  // namespace tapistro
