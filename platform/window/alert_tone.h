// The alert tone through OpenAL Soft, with the same timing when the machine
// has no audio device.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/window/wait_clock.h"

namespace qorv::window {

// Keeps the sound libraries from printing on the terminal: without an audio
// device ALSA and OpenAL Soft each report the failed open there. Only their
// messages change; a user's own ALSOFT_LOGLEVEL is kept. Call before any
// other thread runs; the tone calls it again (then it does nothing).
void QuietAudioLibraries();

// The tone as handed to the audio device: 0.2 s of 783.99 Hz, 16-bit mono.
constexpr int kToneSampleRate = 44100;
std::vector<int16_t> ToneSamples();
// How long Play waits: the tone's samples, then the silence after them.
constexpr std::chrono::milliseconds kToneLength{200};
constexpr std::chrono::milliseconds kToneSilence{250};

class AlertTone {
 public:
  explicit AlertTone(WaitClock& clock = RealWaitClock()) : clock_(clock) {}
  AlertTone(const AlertTone&) = delete;
  AlertTone& operator=(const AlertTone&) = delete;
  ~AlertTone();

  // 0.2 s of 783.99 Hz, then 0.25 s of silence; returns after both.
  void Play();

 private:
  // Opens the device on first use, so a machine without sound starts as fast.
  bool Ready();

  WaitClock& clock_;
  bool tried_ = false;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  ALuint buffer_ = 0;
  ALuint source_ = 0;
};

}  // namespace qorv::window
