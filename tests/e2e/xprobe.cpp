// X11 helper of the end-to-end tests and the window benchmarks.
//
//   e2e-xprobe close WINDOW_ID
//       Asks the window to close the way a window manager does, with a
//       WM_DELETE_WINDOW message (the tests run without a window manager, and
//       xdotool's windowclose destroys the window instead of asking).
//   e2e-xprobe startup PROGRAM
//       Starts PROGRAM and reports, in milliseconds from the start, when its
//       window "Sudoku Qorv" appeared, when it showed the cleared screen and
//       when it showed the main menu; then closes it and exits with its exit
//       code. Polls every 2 ms, far finer than screenshots from a script.
//   e2e-xprobe bind KEYSYM
//       Gives KEYSYM (e.g. eacute) a keycode of its own for as long as the X
//       server runs. xdotool types a keysym missing from the keyboard map by
//       binding it to a spare keycode for a moment and then undoing that; a
//       program slowed by a busy machine can read the key after the undo and
//       find no character. Bound before the program starts, the key is an
//       ordinary key of the map.
//   e2e-xprobe key WINDOW_ID KEYSYM
//       Presses and lets go of the key that KEYSYM is bound to (by bind) in
//       the window. xdotool would still type KEYSYM through its spare keycode
//       (the one bind takes) and then unbind that keycode, so a program that
//       reads the key late would find no character; this leaves the map as
//       it is.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <span>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};
// An empty spot of the cleared screen, and the frame round the introduction's
// note, which the first menu draws.
constexpr int kEmptyX = 600, kEmptyY = 450;
constexpr Rgb kScreenColour{240, 240, 240};
constexpr int kFrameX = 41, kFrameY = 615;
constexpr Rgb kFrameColour{0, 0, 210};

bool SendDelete(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  return sent != 0;
}

std::optional<Window> FindWindow(Display* display, const char* title) {
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, root, &root, &parent, &children, &count) == 0) return std::nullopt;
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
      if (std::strcmp(name, title) == 0) found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

Rgb PixelOfRoot(Display* display, int x, int y) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return {-1, -1, -1};
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return {int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)};
}

int Startup(Display* display, char* program) {
  char* argv[] = {program, nullptr};
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "e2e-xprobe: cannot start %s\n", program);
    return 2;
  }
  auto elapsed = [&] {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  std::optional<Window> window;
  std::optional<double> window_ms, cleared_ms, menu_ms;
  while (!menu_ms && elapsed() < 20000) {
    if (!window) {
      window = FindWindow(display, "Sudoku Qorv");
      if (window) window_ms = elapsed();
    }
    if (window && !cleared_ms && PixelOfRoot(display, kEmptyX, kEmptyY) == kScreenColour) {
      cleared_ms = elapsed();
    }
    if (cleared_ms && PixelOfRoot(display, kFrameX, kFrameY) == kFrameColour) menu_ms = elapsed();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  auto report = [](const char* what, const std::optional<double>& ms) {
    if (ms) std::printf("%s_ms=%.0f\n", what, *ms);
    else std::printf("%s_ms=never\n", what);
  };
  report("window", window_ms);
  report("cleared", cleared_ms);
  report("menu", menu_ms);
  if (window) SendDelete(display, *window);
  else kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  return (menu_ms && WIFEXITED(status)) ? WEXITSTATUS(status) : 1;
}

// The first keycode of the core map (where bind puts a keysym, while
// XKeysymToKeycode goes by XKB's) whose keysyms `fit`, or 0.
template <typename Fit>
int FirstKeycode(Display* display, Fit fit) {
  int first = 0;
  int last = 0;
  XDisplayKeycodes(display, &first, &last);
  int per_keycode = 0;
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &per_keycode);
  if (map == nullptr) return 0;
  int found = 0;
  for (int code = first; code <= last && found == 0; ++code) {
    if (fit(std::span<const KeySym>(map + (code - first) * per_keycode, static_cast<std::size_t>(per_keycode)))) {
      found = code;
    }
  }
  XFree(map);
  return found;
}

// Binds `name` to the first keycode that has no keysym; false when the name
// is no keysym or every keycode is taken.
bool BindKeysym(Display* display, const char* name) {
  KeySym keysym = XStringToKeysym(name);
  if (keysym == NoSymbol) return false;
  const int spare = FirstKeycode(display, [](std::span<const KeySym> row) {
    return std::all_of(row.begin(), row.end(), [](KeySym k) { return k == NoSymbol; });
  });
  if (spare == 0) return false;
  // The same keysym unshifted and shifted, as xdotool binds it.
  KeySym both[2] = {keysym, keysym};
  XChangeKeyboardMapping(display, spare, 2, both, 1);
  XSync(display, False);
  return true;
}

// The key of `name` pressed and let go in `window`; false when no keycode
// gives that keysym.
bool SendKey(Display* display, Window window, const char* name) {
  const KeySym keysym = XStringToKeysym(name);
  if (keysym == NoSymbol) return false;
  const int code = FirstKeycode(display, [keysym](std::span<const KeySym> row) { return row[0] == keysym; });
  if (code == 0) return false;
  for (const int type : {KeyPress, KeyRelease}) {
    XEvent event{};
    event.xkey.type = type;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.time = CurrentTime;
    event.xkey.keycode = static_cast<unsigned int>(code);
    event.xkey.same_screen = True;
    XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }
  XSync(display, False);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (argc != (command == "key" ? 4 : 3)) {
    std::fprintf(stderr,
                 "usage: e2e-xprobe close WINDOW_ID | e2e-xprobe startup PROGRAM | e2e-xprobe bind KEYSYM |"
                 " e2e-xprobe key WINDOW_ID KEYSYM\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "e2e-xprobe: no display\n");
    return 2;
  }
  int result = 2;
  if (command == "close") {
    const Window window = std::strtoul(argv[2], nullptr, 0);
    result = (window != 0 && SendDelete(display, window)) ? 0 : 1;
  } else if (command == "startup") {
    result = Startup(display, argv[2]);
  } else if (command == "bind") {
    result = BindKeysym(display, argv[2]) ? 0 : 1;
  } else if (command == "key") {
    const Window window = std::strtoul(argv[2], nullptr, 0);
    result = (window != 0 && SendKey(display, window, argv[3])) ? 0 : 1;
  }
  XCloseDisplay(display);
  return result;
}
