/*
 * Each request is traced, then checked by find where it names a file to load or play, and only
 * then recorded and passed to the backend. Effects are tracked by id in a map and music by two
 * flags, so the questions about music are answered without the backend, while those about playing
 * effects need both.
 */
#include "engine/audio.h"

#include <array>
#include <fstream>

#include "engine/file_search.h"
#include "engine/trace.h"

namespace engine {

// Only the first 10 bytes are read, and each test checks how many arrived, so a file that cannot
// be opened or is too short yields nothing. For example, FF FB 90 00 has its sync bits set,
// version 3, layer 1, bit rate 9 and sample rate 0, so it counts as MP3.
std::optional<SoundFormat> readSoundFormat(const std::filesystem::path& file) {
  std::array<unsigned char, 10> h{};
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(h.data()), h.size());
  const auto got = in.gcount();
  if (got >= 4 && h[0] == 'O' && h[1] == 'g' && h[2] == 'g' && h[3] == 'S') return SoundFormat::ogg;
  // An ID3v2 tag before the frames: version and flags, then a size of four 7-bit bytes.
  if (got >= 10 && h[0] == 'I' && h[1] == 'D' && h[2] == '3' && h[3] != 0xFF && h[4] != 0xFF &&
      ((h[6] | h[7] | h[8] | h[9]) & 0x80) == 0)
    return SoundFormat::mp3;
  // An MPEG audio frame header: 11 sync bits, a version, a layer, a bit rate and a sample rate
  // that exist.
  if (got >= 4 && h[0] == 0xFF && (h[1] & 0xE0) == 0xE0 && ((h[1] >> 3) & 3) != 1 &&
      ((h[1] >> 1) & 3) != 0 && (h[2] >> 4) != 15 && ((h[2] >> 2) & 3) != 3)
    return SoundFormat::mp3;
  return std::nullopt;
}

AudioEngine::AudioEngine(const FileSearch& files, Trace& trace,
                         std::unique_ptr<AudioBackend> backend)
    : files_(files), trace_(trace), backend_(std::move(backend)) {
  // A null backend becomes the base class with its empty methods, so later calls need no null
  // check.
  if (!backend_) backend_ = std::make_unique<AudioBackend>();
}

AudioEngine::~AudioEngine() = default;

// An unresolved name and a refused file both emit "missing", but only the refused one carries a
// reason.
std::optional<std::filesystem::path> AudioEngine::find(const std::string& file) {
  auto path = files_.resolve(file);
  if (!path) {
    trace_.emit("missing", {{"file", file}});
  } else if (!readSoundFormat(*path)) {
    trace_.emit("missing", {{"file", file}, {"reason", notASound}});
    return std::nullopt;
  }
  return path;
}

void AudioEngine::setEffectsVolume(float volume) {
  effectsVolume_ = volume;
  backend_->setEffectsVolume(volume);
  trace_.emit("effect.volume", {{"volume", volume}});
}

void AudioEngine::preloadEffect(const std::string& file) {
  trace_.emit("effect.preload", {{"file", file}});
  if (auto path = find(file)) {
    loadedEffects_.insert(file);
    backend_->preloadEffect(*path);
  }
}

void AudioEngine::unloadEffect(const std::string& file) {
  trace_.emit("effect.unload", {{"file", file}});
  // Unloading stops the effect's voices.
  for (auto it = effects_.begin(); it != effects_.end();) {
    if (it->second == file) {
      backend_->stopEffect(it->first);
      // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
      it = effects_.erase(it);
    } else {
      ++it;
    }
  }
  // Only a file that was preloaded reaches the backend's unload, and its voices have been stopped
  // by then. The name is resolved directly, without the format check and "missing" event of find.
  if (loadedEffects_.erase(file))
    if (auto path = files_.resolve(file)) backend_->unloadEffect(*path);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                 float gain) {
  auto path = find(file);
  // Ids start at 1 and are used up only by files that pass, which leaves 0 to mean failure, in the
  // trace as well.
  const unsigned id = path ? nextId_++ : 0;
  trace_.emit("effect.play", {{"file", file}, {"id", id}, {"loop", loop}});
  if (!path) return 0;
  effects_.emplace(id, file);
  backend_->playEffect(id, *path, loop, pitch, pan, gain);
  return id;
}

void AudioEngine::stopEffect(unsigned id) {
  trace_.emit("effect.stop", {{"id", id}});
  if (effects_.erase(id)) backend_->stopEffect(id);
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
  // An effect that ends by itself stays in the map until it is stopped or its file unloaded, so
  // the backend is asked too.
  return effects_.contains(id) && backend_->isEffectPlaying(id);
}

std::size_t AudioEngine::playingEffectCount() const {
  std::size_t n = 0;
  for (const auto& [id, file] : effects_) n += backend_->isEffectPlaying(id) ? 1 : 0;
  return n;
}

void AudioEngine::setMusicVolume(float volume) {
  // Clamped before it is kept, sent or traced: 1.5 becomes 1.
  musicVolume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
  backend_->setMusicVolume(musicVolume_);
  trace_.emit("music.volume", {{"volume", musicVolume_}});
}

void AudioEngine::preloadMusic(const std::string& file) {
  trace_.emit("music.preload", {{"file", file}});
  if (auto path = find(file)) {
    loadedMusic_.insert(file);
    backend_->preloadMusic(*path);
  }
}

void AudioEngine::playMusic(const std::string& file, bool loop) {
  trace_.emit("music.play", {{"file", file}, {"loop", loop}});
  auto path = find(file);
  music_ = file;
  musicPaused_ = false;
  musicPlaying_ = path.has_value();
  if (path) backend_->playMusic(*path, loop);
}

void AudioEngine::stopMusic() {
  trace_.emit("music.stop", {});
  // Clearing both flags makes a later pause or resume leave the backend alone.
  musicPlaying_ = false;
  musicPaused_ = false;
  backend_->stopMusic();
}

void AudioEngine::pauseMusic() {
  trace_.emit("music.pause", {});
  if (!musicPlaying_) return;
  // musicPlaying_ stays true during a pause, which is why isMusicPlaying tests both flags.
  musicPaused_ = true;
  backend_->pauseMusic();
}

void AudioEngine::resumeMusic() {
  trace_.emit("music.resume", {});
  if (!musicPaused_) return;
  musicPaused_ = false;
  backend_->resumeMusic();
}

}  // namespace engine
