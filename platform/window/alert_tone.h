// The alert tone through OpenAL Soft, with the same timing when the machine
// has no audio device.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

namespace qorv::window {

// Keeps the sound libraries from printing on the terminal: without an audio
// device ALSA and OpenAL Soft each report the failed open there. Only their
// messages change; a user's own ALSOFT_LOGLEVEL is kept. Call before any
// other thread runs; the tone calls it again (then it does nothing).
void QuietAudioLibraries();

class AlertTone {
 public:
  AlertTone() = default;
  AlertTone(const AlertTone&) = delete;
  AlertTone& operator=(const AlertTone&) = delete;
  ~AlertTone();

  // 0.2 s of 783.99 Hz, then 0.25 s of silence; returns after both.
  void Play();

 private:
  // Opens the device on first use, so a machine without sound starts as fast.
  bool Ready();

  bool tried_ = false;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  ALuint buffer_ = 0;
  ALuint source_ = 0;
};

}  // namespace qorv::window
