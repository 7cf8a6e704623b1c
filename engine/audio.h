// audio: the audio engine. Effects are played by file name and get an id by which they can be
// stopped; one music channel plays, pauses, resumes and stops one file at a time. Names are
// resolved through the file search (a missing one, or a file whose first bytes are not an Ogg
// or MP3 sound, is reported and stays silent); every call is reported to the trace; the state is
// kept here, so the headless backend needs to do nothing. A backend (SDL2_mixer on the desktop)
// makes the actual sound. Main loop only.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace engine {

class FileSearch;
class Trace;

enum class SoundFormat { ogg, mp3 };

// The format of a sound file from its first bytes (an Ogg page, an ID3 tag or an MPEG audio
// frame header), or nothing when it is neither: an empty, foreign or cut file.
std::optional<SoundFormat> readSoundFormat(const std::filesystem::path& file);
// The reason given in the trace for a file that readSoundFormat refuses.
inline constexpr const char* notASound = "not an Ogg or MP3 sound";

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void preloadEffect(const std::filesystem::path&) {}
  virtual void unloadEffect(const std::filesystem::path&) {}
  virtual void playEffect(unsigned /*id*/, const std::filesystem::path&, bool /*loop*/,
                          float /*pitch*/, float /*pan*/, float /*gain*/) {}
  virtual void stopEffect(unsigned /*id*/) {}
  virtual void setEffectsVolume(float) {}
  virtual void preloadMusic(const std::filesystem::path&) {}
  virtual void playMusic(const std::filesystem::path&, bool /*loop*/) {}
  virtual void stopMusic() {}
  virtual void pauseMusic() {}
  virtual void resumeMusic() {}
  virtual void setMusicVolume(float) {}
  // Whether effect `id` is still sounding; the headless backend says yes until it is stopped.
  virtual bool isEffectPlaying(unsigned) const { return true; }
};

class AudioEngine {
 public:
  AudioEngine(const FileSearch& files, Trace& trace, std::unique_ptr<AudioBackend> backend);
  ~AudioEngine();

  void setEffectsVolume(float volume);
  float effectsVolume() const { return effectsVolume_; }
  void preloadEffect(const std::string& file);
  void unloadEffect(const std::string& file);
  // The new effect's id; 0 when the file is missing.
  unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                      float pan = 0.0f, float gain = 1.0f);
  // Stopping an effect that has ended, or an unknown id, does nothing.
  void stopEffect(unsigned id);
  bool isEffectPlaying(unsigned id) const;
  std::size_t playingEffectCount() const;
  bool isEffectLoaded(const std::string& file) const { return loadedEffects_.contains(file); }

  void setMusicVolume(float volume);
  float musicVolume() const { return musicVolume_; }
  void preloadMusic(const std::string& file);
  void playMusic(const std::string& file, bool loop);
  // Stops the music; its data stays loaded.
  void stopMusic();
  void pauseMusic();
  void resumeMusic();
  bool isMusicPlaying() const { return musicPlaying_ && !musicPaused_; }
  bool isMusicPaused() const { return musicPaused_; }
  const std::string& music() const { return music_; }

  AudioBackend& backend() { return *backend_; }

 private:
  std::optional<std::filesystem::path> find(const std::string& file);
  const FileSearch& files_;
  Trace& trace_;
  std::unique_ptr<AudioBackend> backend_;
  float effectsVolume_ = 1.0f;
  float musicVolume_ = 1.0f;
  std::set<std::string> loadedEffects_;
  std::set<std::string> loadedMusic_;
  std::map<unsigned, std::string> effects_;  // playing, by id
  unsigned nextId_ = 1;
  std::string music_;
  bool musicPlaying_ = false;
  bool musicPaused_ = false;
};

}  // namespace engine
