/*
 * Gives a stored edge back unchanged or works out a centred one.
 */
#include "app/WindowPlacement.h"

namespace tapistro {

int StartEdge(int storedEdge, int workAreaSize, int windowSize)
{
    if (storedEdge != kCentredEdge) return storedEdge;
    // A work area of 1920 and a window of 800 give 560.
    return (workAreaSize - windowSize) / 2;
}

}  // namespace tapistro
