// Notices that the program's window was destroyed from outside (a window
// manager or a tool destroying it, the X server dropping the program's
// connection), so the program can end instead of running on without it.
#pragma once

namespace qorv::window {

// What the program does once its window is gone; it does not return.
using WindowGoneAction = void (*)();

// Watches the window of the GLX drawable current on this thread, through a
// connection of its own. Also installs X error handlers that take an error
// about that window, or a lost connection, as the window being gone. Call on
// the GLUT thread after the window exists; false when it cannot watch.
bool WatchCurrentWindow(WindowGoneAction gone);

// Carries out the action when the window was destroyed since the last call.
// Called on the GLUT thread, on every tick.
void CheckWindowStillThere();

}  // namespace qorv::window
