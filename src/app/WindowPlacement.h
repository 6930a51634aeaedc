// Where the main window opens: a stored edge of -1 centres it on the work area.
#pragma once

namespace tapistro {

inline constexpr int kCentredEdge = -1;

// The left (or top) edge for a stored "X" (or "Y"): -1 gives (work-area size minus window
// size) / 2, rounded toward zero, without the work area's own offset; any other value is
// used as it stands, even off the screen.
int StartEdge(int storedEdge, int workAreaSize, int windowSize);

}  // namespace tapistro
