// The program in a real window: the GLUT thread shows the screen image and
// takes the keys, while the program's own logic runs on a thread of its own.
// This executable's back end: RunProgram is where main() enters.
// The display uses OpenGL 1.1 calls alone, which the GL library exports
// itself: nothing has to load entry points.
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/XKBlib.h>

#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/core/write_file.h"
#include "platform/entry.h"
#include "platform/platform.h"
#include "platform/window/alert_tone.h"
#include "platform/window/window_backend.h"
#include "platform/window/text_viewer.h"
#include "platform/window/window_icon.h"
#include "platform/window/window_watch.h"

namespace {

using qorv::kScreenHeight;
using qorv::kScreenWidth;

// About 30 frames a second; the texture is only refreshed when the image changed.
constexpr unsigned kTickMilliseconds = 33;
// The texture is a power of two on each side so any GL can hold it.
constexpr int kTextureSize = 1024;

qorv::window::WindowBackend backend;

struct Display {
  GLuint texture = 0;
  uint64_t image_version = 0;
  uint64_t overlay_version = 0;
  std::vector<uint32_t> image;     // the screen as the program drew it
  std::optional<qorv::window::Overlay> overlay;
  std::vector<uint32_t> composed;  // image with the overlay laid over it
};
Display display;

void Upload() {
  const std::vector<uint32_t>* pixels = &display.image;
  if (display.overlay) {
    display.composed = display.image;
    const qorv::window::Overlay& box = *display.overlay;
    for (int y = 0; y < box.height; ++y) {
      for (int x = 0; x < box.width; ++x) {
        const int sx = box.x + x;
        const int sy = box.y + y;
        if (sx < 0 || sy < 0 || sx >= kScreenWidth || sy >= kScreenHeight) continue;
        display.composed[static_cast<size_t>(sy) * kScreenWidth + sx] =
            box.pixels[static_cast<size_t>(y) * box.width + x];
      }
    }
    pixels = &display.composed;
  }
  if (pixels->size() != static_cast<size_t>(kScreenWidth) * kScreenHeight) return;
  glBindTexture(GL_TEXTURE_2D, display.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kScreenWidth, kScreenHeight, GL_RGBA,
                  GL_UNSIGNED_BYTE, pixels->data());
}

void Draw() {
  glClearColor(0.0F, 0.0F, 0.0F, 1.0F);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, display.texture);
  const float right = float(kScreenWidth) / kTextureSize;
  const float bottom = float(kScreenHeight) / kTextureSize;
  // Image row 0 is the top of the window.
  glBegin(GL_QUADS);
  glTexCoord2f(0.0F, bottom);
  glVertex2f(-1.0F, -1.0F);
  glTexCoord2f(right, bottom);
  glVertex2f(1.0F, -1.0F);
  glTexCoord2f(right, 0.0F);
  glVertex2f(1.0F, 1.0F);
  glTexCoord2f(0.0F, 0.0F);
  glVertex2f(-1.0F, 1.0F);
  glEnd();
  glutSwapBuffers();
}

void Reshape(int width, int height) { glViewport(0, 0, width, height); }

std::chrono::steady_clock::time_point Now() { return std::chrono::steady_clock::now(); }

void Keyboard(unsigned char key, int, int) {
  backend.KeyDown(qorv::window::KeyFromCharacter(key), qorv::window::KeyIdOfCharacter(key), Now());
}

void Special(int key, int, int) {
  backend.KeyDown(qorv::window::KeyFromSpecial(key), qorv::window::KeyIdOfSpecial(key), Now());
}

void KeyboardUp(unsigned char key, int, int) { backend.KeyUp(qorv::window::KeyIdOfCharacter(key)); }

void SpecialUp(int key, int, int) { backend.KeyUp(qorv::window::KeyIdOfSpecial(key)); }

// Pulls the latest image and carries out what the logic thread asked for.
bool Refresh() {
  bool changed = qorv::platform::CopyScreenIfChanged(display.image_version, display.image);
  qorv::window::WindowRequests requests = backend.TakeRequests(display.overlay_version);
  if (requests.overlay_version != display.overlay_version) {
    display.overlay_version = requests.overlay_version;
    display.overlay = std::move(requests.overlay);
    changed = true;
  }
  if (requests.title) glutSetWindowTitle(requests.title->c_str());
  if (requests.icon) qorv::window::SetIconOfCurrentWindow();
  if (requests.end) glutLeaveMainLoop();
  if (changed) Upload();
  return changed;
}

void Tick(int) {
  qorv::window::CheckWindowStillThere();
  if (Refresh()) glutPostRedisplay();
  glutTimerFunc(kTickMilliseconds, Tick, 0);
}

void RunLogic(qorv::platform::MainRoutine main_routine) {
  main_routine();
  // The main routine ends the program itself; should it ever come back, the
  // program still ends normally.
  backend.RequestEnd();
}

// Ends the process without running destructors: the logic thread may still
// be using the program's state. Listings copied for a viewer and the new
// file of a save not yet in place go first.
[[noreturn]] void QuitAtOnce(int code) {
  qorv::window::RemoveViewerCopies();
  qorv::platform::RemoveUnfinishedFile();
  std::fflush(nullptr);
  std::_Exit(code);
}

// freeglut's fatal errors (no display, no GLX) would otherwise call exit().
void FatalGlutError(const char* format, va_list arguments) {
  std::fputs("sudoku-qorv: ", stderr);
  std::vfprintf(stderr, format, arguments);
  std::fputc('\n', stderr);
  QuitAtOnce(1);
}

void StartWindow(int& argc, char** argv) {
  glutInitErrorFunc(FatalGlutError);
  glutInit(&argc, argv);
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA);
  glutInitWindowSize(kScreenWidth, kScreenHeight);
  // Without a window manager freeglut would otherwise place the window at -1,-1.
  glutInitWindowPosition(0, 0);
  glutCreateWindow("");
  glGenTextures(1, &display.texture);
  glBindTexture(GL_TEXTURE_2D, display.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  glutDisplayFunc(Draw);
  glutReshapeFunc(Reshape);
  glutKeyboardFunc(Keyboard);
  glutSpecialFunc(Special);
  glutKeyboardUpFunc(KeyboardUp);
  glutSpecialUpFunc(SpecialUp);
  // A held key then repeats as presses alone, without a release before each,
  // which is how the back end tells a repeat from a key typed again.
  if (::Display* x_display = glXGetCurrentDisplay(); x_display != nullptr) {
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(x_display, True, &detectable);
  }
  // Closing the window only makes glutMainLoop return; the exit follows it.
  glutCloseFunc([] {});
  // A window destroyed from outside ends the program like a closed one.
  qorv::window::WatchCurrentWindow([] { QuitAtOnce(0); });
  glutTimerFunc(kTickMilliseconds, Tick, 0);
}

}  // namespace

namespace qorv::platform {

void RunProgram(int argc, char** argv, MainRoutine main_routine) {
  // A file-size limit is met first by the GL library's cache, while the
  // window starts: there too it must fail a write, not end the program.
  qorv::platform::internal::KeepRunningPastFileSizeLimits();
  // Sud_Data and the description file live beside the executable.
  qorv::UseExecutableFolderAsWorkingFolder();
  qorv::window::QuietAudioLibraries();
  // The program's start-up (fonts, first screen) runs while GL starts, which
  // under software GL is most of the time to the first frame.
  qorv::platform::SetBackend(&backend);
  std::thread(RunLogic, main_routine).detach();
  StartWindow(argc, argv);
  Refresh();
  glutMainLoop();
  // Closed window or EndProgram: the logic thread is dropped where it stands
  // and nothing is torn down; the program has no shutdown work of its own.
  QuitAtOnce(0);
}

}  // namespace qorv::platform
