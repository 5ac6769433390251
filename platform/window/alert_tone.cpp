#include "platform/window/alert_tone.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <numbers>
#include <vector>

namespace qorv::window {
namespace {

constexpr double kFrequency = 783.99;

// ALSA's error handler type: file, line, function, error number, format, ...
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::vector<int16_t> ToneSamples() {
  const auto count = static_cast<int>(kToneSampleRate * kToneLength.count() / 1000);
  // A few milliseconds of fade at both ends keep the tone free of clicks.
  const int fade = kToneSampleRate * 5 / 1000;
  std::vector<int16_t> samples(count);
  for (int i = 0; i < count; ++i) {
    const double edge = std::min({1.0, double(i) / fade, double(count - 1 - i) / fade});
    const double phase = 2.0 * std::numbers::pi * kFrequency * i / kToneSampleRate;
    samples[i] = static_cast<int16_t>(std::lround(12000.0 * edge * std::sin(phase)));
  }
  return samples;
}

void QuietAudioLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    // OpenAL Soft reads its log level when it first opens a device.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // OpenAL Soft loads ALSA itself when it looks for a device; loaded here
    // first (and never unloaded) it is the same library, with our handler.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return;
    if (auto set_handler = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
      set_handler(IgnoreAlsaError);
    }
  });
}

AlertTone::~AlertTone() {
  if (context_ != nullptr) {
    alDeleteSources(1, &source_);
    alDeleteBuffers(1, &buffer_);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_ != nullptr) alcCloseDevice(device_);
}

bool AlertTone::Ready() {
  if (tried_) return context_ != nullptr;
  tried_ = true;
  QuietAudioLibraries();
  device_ = alcOpenDevice(nullptr);
  if (device_ == nullptr) return false;
  context_ = alcCreateContext(device_, nullptr);
  if (context_ == nullptr || alcMakeContextCurrent(context_) == ALC_FALSE) {
    if (context_ != nullptr) alcDestroyContext(context_);
    context_ = nullptr;
    return false;
  }
  alGetError();
  alGenBuffers(1, &buffer_);
  alGenSources(1, &source_);
  const std::vector<int16_t> samples = ToneSamples();
  alBufferData(buffer_, AL_FORMAT_MONO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(int16_t)), kToneSampleRate);
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
  if (alGetError() != AL_NO_ERROR) {
    alDeleteSources(1, &source_);
    alDeleteBuffers(1, &buffer_);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    context_ = nullptr;
    return false;
  }
  return true;
}

void AlertTone::Play() {
  const bool audible = Ready();
  const auto start = clock_.Now();
  if (audible) alSourcePlay(source_);
  clock_.SleepUntil(start + kToneLength);
  if (audible) alSourceStop(source_);
  clock_.SleepUntil(start + kToneLength + kToneSilence);
}

}  // namespace qorv::window
