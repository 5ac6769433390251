// The small interface a back end gives the platform core. The core owns the
// indexed image, the text cursor, fonts, files and errors; a back end only
// shows the image, delivers keys, sounds the tone and runs the window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qorv::platform {

class Backend {
 public:
  virtual ~Backend() = default;
  // "" when no key is waiting; one byte; or byte 0 and a scan code.
  virtual std::string PollKey() = 0;
  virtual void FlushKeys() = 0;
  // Only a back end whose keys repeat while held needs to do anything.
  virtual void IgnoreKeyRepeat(bool) {}
  // Called by loops that wait; a loop calling it runs at most `rate` times a second.
  virtual void PaceLoop(int rate) = 0;
  virtual void PlayAlertTone() = 0;
  virtual void SetWindowTitle(std::string_view title) = 0;
  virtual void SetWindowIcon() = 0;
  [[noreturn]] virtual void EndProgram() = 0;
  // The platform's own Yes/No box for an error raised while no error routine
  // can take it. True means "Yes, continue".
  virtual bool AskToContinue(std::string_view message) = 0;
  // Opens a text file in a viewer and returns without waiting for it.
  virtual void ShowInViewer(const std::string& path) = 0;
  // The viewer ShowInViewer uses, by the name the user knows it by; "" when
  // there is none.
  virtual std::string ViewerName() = 0;
};

void SetBackend(Backend* backend);
Backend& CurrentBackend();

// For the window back end's display thread: the image as 0xAABBGGRR pixels,
// copied only when it changed since `version` (which is then updated).
bool CopyScreenIfChanged(uint64_t& version, std::vector<uint32_t>& rgba);

// Removes the new file of a save that has not been put in place yet, for a
// program that ends at once; any thread may call it.
void RemoveUnfinishedFile();

// Starts a fresh platform state: blank 820 x 700 image, default palette,
// built-in font, cursor at 1,1, no open file, no error routine installed.
void ResetPlatformState();

}  // namespace qorv::platform
