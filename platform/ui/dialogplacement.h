#pragma once

namespace platform {

// From the call on, every dialog the program shows without placing it
// itself opens centred on the window it belongs to (or on the screen) with
// its whole frame, title bar included, inside the free area of that
// window's screen, however near an edge, or past it, that window is.
void keepDialogsOnScreen();

} // namespace platform
