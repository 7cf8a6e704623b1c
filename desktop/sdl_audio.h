// sdl_audio: the audio backend that makes real sound with SDL2_mixer. It owns the mixer (the
// device, the decoders, the channels), the decoded effects keyed by file, the loaded music,
// and which effect id plays on which channel. It may call SDL and SDL2_mixer and implements
// engine::AudioBackend; the facade in engine/audio keeps the logical state and the trace.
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
#include <utility>

#include "engine/audio.h"

namespace desktop {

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

  // Opens the default audio device (44100 Hz, stereo, 1024-frame buffer) and the Ogg Vorbis
  // and MP3 decoders. Without a usable device: nullptr and `error` says why; the caller then
  // runs silent. `log` receives one line per file that cannot be played.
  static std::unique_ptr<MixerAudio> open(Log log, std::string& error);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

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
  int channelCount() const { return Mix_AllocateChannels(-1); }
  float effectsVolume() const { return effectsVolume_; }

  // 0…1 (clamped) to 0…MIX_MAX_VOLUME.
  static int mixerVolume(float volume);
  // Left and right gains (0…255) for pan −1 (left) … 1 (right); the centre keeps both full.
  static std::pair<Uint8, Uint8> panning(float pan);

 private:
  struct ChunkFree {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
  };
  struct MusicFree {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
  };

  explicit MixerAudio(Log log);
  Mix_Chunk* chunk(const std::filesystem::path& file);
  Mix_Music* music(const std::filesystem::path& file);
  void fail(const std::filesystem::path& file, const std::string& why);
  int freeChannel();
  void haltMusic();

  Log log_;
  float effectsVolume_ = 1.0f;
  bool channelsFullReported_ = false;
  std::map<std::filesystem::path, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;
  std::map<std::filesystem::path, std::unique_ptr<Mix_Music, MusicFree>> music_;
  std::set<std::filesystem::path> failed_;  // reported once, then silent
  std::map<unsigned, Voice> voices_;        // by effect id
  std::map<int, unsigned> channelOwner_;    // the id last started on each channel
};

}  // namespace desktop
