// sdl_audio: the audio backend that makes real sound with SDL2_mixer. It owns the mixer (the
// device, the decoders, the channels), the decoded effects keyed by file, the loaded music,
// and which effect id plays on which channel. It may call SDL and SDL2_mixer and implements
// engine::AudioBackend; the facade in engine/audio keeps the logical state and the trace.
//
// The device is open only while something can sound. SDL2 keeps a paused device's thread
// waking once per buffer, so a quiet mixer is closed instead: once no effect has played and no
// music has sounded for quietSeconds (update() tells), the device is closed on a short-lived
// thread (closing waits for SDL to drain two buffers), and the next call that needs it opens it
// again at once, so a cue is mixed into the first or second buffer after it. Paused music is
// parked across a close (its position kept) and resumes there with a few milliseconds' fade-in.
// The decoded effects and the loaded music are let go with the device; the play that opens it
// decodes its file again (a few milliseconds) before the device's first buffer.
//
// SDL2_mixer itself (and the many libraries it brings, a third of the program's start) is
// loaded when the device is first opened, not when the program starts: nothing before the
// first frame needs it. Without it the game runs silent, as without a device.
//
// Main loop only; one instance at a time, destroyed before SDL_Quit.
#pragma once

#include <SDL_mixer.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "engine/audio.h"

namespace desktop {

// SDL2_mixer's functions, looked up in the library when it is loaded (sdl_audio.cpp).
struct Mixer;

class MixerAudio : public engine::AudioBackend {
 public:
  using Log = std::function<void(const std::string&)>;

  // What the mixer was asked to do for one effect id.
  struct Voice {
    int channel = -1;
    float gain = 1.0f;  // before the effects volume
    int loops = 0;      // as passed to the mixer: -1 forever, 0 once
  };

  static constexpr int initialChannels = 32;
  static constexpr int maxChannels = 256;
  static constexpr int frequency = 44100;
  static constexpr int bufferFrames = 1024;  // 23.2 ms at 44100 Hz
  // Seconds with nothing sounding before the device is closed.
  static constexpr double quietSeconds = 1.0;
  // Seconds between checks of whether what sounds has ended by itself.
  static constexpr double checkSeconds = 0.25;
  // Milliseconds of fade-in for music resumed from where a closed device parked it.
  static constexpr int resumeFadeMs = 8;

  // The backend with its decoders, the device not yet open: it opens on first need or on
  // openDevice(). nullptr (and `error` says why) only when another instance exists. `log`
  // receives one line per file that cannot be played, and "no sound: …" once if the device
  // cannot be opened (then everything stays silent).
  static std::unique_ptr<MixerAudio> create(Log log, std::string& error);
  // Created and opened at once (44100 Hz, stereo, 1024-frame buffer). Without a usable device:
  // nullptr and `error` says why; the caller then runs silent.
  static std::unique_ptr<MixerAudio> open(Log log, std::string& error);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // Opens the device if it is closed; false when there is none (said once through the log).
  bool openDevice();
  // Closes the device when nothing has sounded for quietSeconds by `now` (seconds on any
  // steady clock, the same one every call). Call it after the calls of each frame.
  void update(double now);
  // When update() has something to check next, or +inf while the device is closed.
  double nextUpdate(double now) const;
  // Whether the device is open (its thread mixing buffers); false also while it closes.
  bool deviceOpen() const { return open_; }
  // Whether an effect plays or music sounds (paused music does not).
  bool sounding() const;
  // How many times the device was opened and closed.
  int opens() const { return opens_; }
  int closes() const { return closes_; }

  void preloadEffect(const std::filesystem::path& file) override;
  void unloadEffect(const std::filesystem::path& file) override;
  void playEffect(unsigned id, const std::filesystem::path& file, bool loop, float pitch, float pan,
                  float gain) override;
  void stopEffect(unsigned id) override;
  void setEffectsVolume(float volume) override;
  bool isEffectPlaying(unsigned id) const override;

  void preloadMusic(const std::filesystem::path& file) override;
  void playMusic(const std::filesystem::path& file, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void setMusicVolume(float volume) override;

  // Observable state, for the tests and for debugging.
  std::optional<Voice> voice(unsigned id) const;
  bool hasEffect(const std::filesystem::path& file) const { return chunks_.contains(file); }
  bool hasMusic(const std::filesystem::path& file) const { return music_.contains(file); }
  int channelCount() const { return channels_; }
  float effectsVolume() const { return effectsVolume_; }
  // Music paused while the device closed, to be resumed where it stood.
  bool musicParked() const { return parked_.has_value(); }
  // Bytes of decoded effects held now, and the most held at any time.
  std::size_t effectBytes() const { return effectBytes_; }
  std::size_t peakEffectBytes() const { return peakEffectBytes_; }

  // 0…1 (clamped) to 0…MIX_MAX_VOLUME.
  static int mixerVolume(float volume);
  // Left and right gains (0…255) for pan −1 (left) … 1 (right); the centre keeps both full.
  static std::pair<Uint8, Uint8> panning(float pan);

 private:
  struct Spec {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    bool operator==(const Spec&) const = default;
  };
  struct Parked {
    std::filesystem::path file;
    int loops = 0;
    double position = 0;  // seconds
  };

  explicit MixerAudio(Log log);
  // Opens the device if needed; false when it cannot be (and then silent for good).
  bool ready();
  bool openNow(std::string& error);
  void closeDevice();
  // Waits for a close in progress; the mixer may be called again afterwards.
  void settle();
  Mix_Chunk* chunk(const std::filesystem::path& file);
  Mix_Music* music(const std::filesystem::path& file);
  void fail(const std::filesystem::path& file, const std::string& why);
  int freeChannel();
  void haltMusic();
  void heard() { quietSince_.reset(); }
  void countEffects();
  // Frees every decoded effect and loaded music.
  void dropDecoded();

  Log log_;
  const Mixer* mix_ = nullptr;  // SDL2_mixer's functions, once loaded
  bool subsystem_ = false;      // SDL's audio subsystem is initialised by us
  bool open_ = false;           // the device is open
  bool unavailable_ = false;    // opening failed: silent from then on
  std::thread closer_;          // closing the device, if joinable
  std::optional<Spec> spec_;    // what the decoded chunks and loaded music were made for
  std::optional<double> quietSince_;
  int opens_ = 0;
  int closes_ = 0;
  int channels_ = initialChannels;
  float effectsVolume_ = 1.0f;
  int musicVolume_ = MIX_MAX_VOLUME;
  bool channelsFullReported_ = false;
  std::size_t effectBytes_ = 0;
  std::size_t peakEffectBytes_ = 0;
  std::map<std::filesystem::path, Mix_Chunk*> chunks_;  // owned: freed through mix_
  std::map<std::filesystem::path, Mix_Music*> music_;
  std::set<std::filesystem::path> failed_;  // reported once, then silent
  std::map<unsigned, Voice> voices_;        // by effect id
  std::map<int, unsigned> channelOwner_;    // the id last started on each channel
  std::optional<std::pair<std::filesystem::path, int>> current_;  // music started, and its loops
  std::optional<Parked> parked_;
};

}  // namespace desktop
