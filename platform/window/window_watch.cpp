#include "platform/window/window_watch.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace qorv::window {
namespace {

struct Watch {
  Display* display = nullptr;  // the watch's own connection
  Window window = 0;
  WindowGoneAction gone = nullptr;
  XErrorHandler earlier_error_handler = nullptr;
};
Watch watch;

// An error about the program's own window means that it no longer exists
// (every request on it fails once it is destroyed), and so does any error
// on the watch's connection, which only ever asks about that window.
int OnXError(Display* display, XErrorEvent* error) {
  if (watch.gone != nullptr && (display == watch.display || error->resourceid == watch.window)) {
    watch.gone();
  }
  return watch.earlier_error_handler != nullptr ? watch.earlier_error_handler(display, error) : 0;
}

// The connection is gone (the X server dropped the program, or ended): so
// is the window. Xlib would otherwise print and exit() while the program's
// own thread still runs.
int OnXConnectionLost(Display*) {
  if (watch.gone != nullptr) watch.gone();
  return 0;
}

}  // namespace

bool WatchCurrentWindow(WindowGoneAction gone) {
  const GLXDrawable drawable = glXGetCurrentDrawable();
  if (drawable == 0 || gone == nullptr) return false;
  watch.window = static_cast<Window>(drawable);
  watch.gone = gone;
  watch.earlier_error_handler = XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXConnectionLost);
  watch.display = XOpenDisplay(nullptr);
  if (watch.display == nullptr) return false;
  // Several clients may each ask for a window's structure events.
  XSelectInput(watch.display, watch.window, StructureNotifyMask);
  XSync(watch.display, False);
  return true;
}

void CheckWindowStillThere() {
  if (watch.display == nullptr) return;
  while (XPending(watch.display) > 0) {
    XEvent event;
    XNextEvent(watch.display, &event);
    if (event.type == DestroyNotify && event.xdestroywindow.window == watch.window) watch.gone();
  }
}

}  // namespace qorv::window
