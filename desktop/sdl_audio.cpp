#include "desktop/sdl_audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace desktop {

// Every SDL2_mixer function the backend calls, each by its own name and type.
#define KAIKI_MIXER_FUNCTIONS(X)                                                            \
  X(Mix_Init)                                                                               \
  X(Mix_Quit) X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_QuerySpec) X(Mix_AllocateChannels)   \
      X(Mix_Volume) X(Mix_VolumeMusic) X(Mix_LoadWAV_RW) X(Mix_LoadMUS) X(Mix_FreeChunk)    \
          X(Mix_FreeMusic) X(Mix_GetChunk) X(Mix_SetPanning) X(Mix_PlayChannelTimed)        \
              X(Mix_HaltChannel) X(Mix_Playing) X(Mix_PlayMusic) X(Mix_FadeInMusicPos)      \
                  X(Mix_HaltMusic) X(Mix_PauseMusic) X(Mix_ResumeMusic) X(Mix_PlayingMusic) \
                      X(Mix_PausedMusic) X(Mix_GetMusicPosition)

struct Mixer {
#define KAIKI_MIXER_POINTER(name) decltype(&::name) name = nullptr;
  KAIKI_MIXER_FUNCTIONS(KAIKI_MIXER_POINTER)
#undef KAIKI_MIXER_POINTER
};

namespace {

// The mixer is one per process: a second instance would share and then close its device.
bool instanceOpen = false;

// SDL2_mixer, loaded once and kept for the life of the process; nullptr and why when it
// cannot be.
const Mixer* loadMixer(std::string& error) {
  static Mixer mixer;
  static std::string failure;
  static const bool loaded = [] {
    void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      failure = dlerror();
      return false;
    }
    bool all = true;
#define KAIKI_MIXER_LOOKUP(name)                                           \
  mixer.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
  if (!mixer.name && all) {                                                \
    failure = std::string("SDL2_mixer has no ") + #name;                   \
    all = false;                                                           \
  }
    KAIKI_MIXER_FUNCTIONS(KAIKI_MIXER_LOOKUP)
#undef KAIKI_MIXER_LOOKUP
    return all;
  }();
  if (!loaded) error = "cannot load SDL2_mixer (" + failure + "); the game runs silent";
  return loaded ? &mixer : nullptr;
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::create(Log log, std::string& error) {
  if (instanceOpen) {
    error = "audio output is already open";
    return nullptr;
  }
  return std::unique_ptr<MixerAudio>(new MixerAudio(std::move(log)));
}

std::unique_ptr<MixerAudio> MixerAudio::open(Log log, std::string& error) {
  auto audio = create(std::move(log), error);
  if (audio && !audio->openNow(error)) return nullptr;
  return audio;
}

MixerAudio::MixerAudio(Log log) : log_(std::move(log)) { instanceOpen = true; }

MixerAudio::~MixerAudio() {
  settle();
  if (open_) {
    mix_->Mix_HaltChannel(-1);
    mix_->Mix_HaltMusic();
  }
  voices_.clear();
  channelOwner_.clear();
  dropDecoded();
  if (open_) mix_->Mix_CloseAudio();
  if (mix_) mix_->Mix_Quit();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  instanceOpen = false;
}

void MixerAudio::dropDecoded() {
  for (auto& [file, c] : chunks_) mix_->Mix_FreeChunk(c);
  for (auto& [file, m] : music_) mix_->Mix_FreeMusic(m);
  chunks_.clear();
  music_.clear();
  countEffects();
}

// ---- the device

bool MixerAudio::openNow(std::string& error) {
  settle();
  if (open_) return true;
  if (!mix_) {
    mix_ = loadMixer(error);
    if (!mix_) return false;
    const int decoders = mix_->Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // Without a decoder the files of that kind fail one by one, each reported once.
    if ((decoders & MIX_INIT_OGG) == 0 && log_)
      log_(std::string("audio: no Ogg Vorbis decoder: ") + Mix_GetError());
    if ((decoders & MIX_INIT_MP3) == 0 && log_)
      log_(std::string("audio: no MP3 decoder: ") + Mix_GetError());
  }
  // Reference-counted by SDL, so a window session that also inits audio is not disturbed.
  if (!subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("no audio device (") + SDL_GetError() + "); the game runs silent";
      return false;
    }
    subsystem_ = true;
  }
  // A small buffer so a cue starts within a frame of being asked for.
  if (mix_->Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, bufferFrames) != 0) {
    error = std::string("no audio device (") + Mix_GetError() + "); the game runs silent";
    if (opens_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      subsystem_ = false;
    }
    return false;
  }
  open_ = true;
  ++opens_;
  Spec spec;
  mix_->Mix_QuerySpec(&spec.frequency, &spec.format, &spec.channels);
  // Chunks are decoded into the device's format: another one (a different default output)
  // needs them decoded again.
  if (spec_ && *spec_ != spec) dropDecoded();
  spec_ = spec;
  mix_->Mix_AllocateChannels(channels_);
  mix_->Mix_Volume(-1, MIX_MAX_VOLUME);
  mix_->Mix_VolumeMusic(musicVolume_);
  quietSince_.reset();
  return true;
}

bool MixerAudio::ready() {
  if (open_) return true;
  if (unavailable_) return false;
  std::string error;
  if (openNow(error)) return true;
  unavailable_ = true;
  if (log_) log_("no sound: " + error);
  return false;
}

bool MixerAudio::openDevice() { return ready(); }

void MixerAudio::settle() {
  if (closer_.joinable()) closer_.join();
}

void MixerAudio::closeDevice() {
  // The close halts paused music: where it stood is kept, to resume from there.
  if (current_ && mix_->Mix_PlayingMusic() && mix_->Mix_PausedMusic()) {
    double position = 0;
    if (auto it = music_.find(current_->first); it != music_.end())
      position = std::max(0.0, mix_->Mix_GetMusicPosition(it->second));
    parked_ = Parked{current_->first, current_->second, position};
  }
  current_.reset();
  voices_.clear();
  channelOwner_.clear();
  // Nothing sounds: what was decoded goes with the device (several MB for an episode's
  // effects), and is decoded again by the play that opens it, before the first buffer.
  dropDecoded();
  open_ = false;
  ++closes_;
  quietSince_.reset();
  // SDL waits for its thread to drain two buffers (about 50 ms); the game goes on meanwhile
  // and no call reaches the mixer until settle().
  closer_ = std::thread([close = mix_->Mix_CloseAudio] { close(); });
}

bool MixerAudio::sounding() const {
  if (!open_) return false;
  return mix_->Mix_Playing(-1) > 0 || (mix_->Mix_PlayingMusic() && !mix_->Mix_PausedMusic());
}

void MixerAudio::update(double now) {
  if (!open_) return;
  if (sounding()) {
    quietSince_.reset();
    return;
  }
  if (!quietSince_) {
    quietSince_ = now;
    return;
  }
  if (now - *quietSince_ >= quietSeconds) closeDevice();
}

double MixerAudio::nextUpdate(double now) const {
  if (!open_) return std::numeric_limits<double>::infinity();
  if (quietSince_) return *quietSince_ + quietSeconds;
  return sounding() ? now + checkSeconds : now;
}

// ---- helpers

int MixerAudio::mixerVolume(float volume) {
  if (!(volume > 0)) return 0;  // NaN too
  if (volume >= 1) return MIX_MAX_VOLUME;
  return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

std::pair<Uint8, Uint8> MixerAudio::panning(float pan) {
  if (std::isnan(pan)) pan = 0;
  pan = std::clamp(pan, -1.0f, 1.0f);
  // Only the far side is turned down, so a centred effect plays at its full volume.
  const auto side = [](float keep) { return static_cast<Uint8>(std::lround(255 * keep)); };
  return {pan > 0 ? side(1 - pan) : Uint8{255}, pan < 0 ? side(1 + pan) : Uint8{255}};
}

void MixerAudio::fail(const std::filesystem::path& file, const std::string& why) {
  if (failed_.insert(file).second && log_) log_("audio: cannot play " + file.string() + ": " + why);
}

// Decoding needs the open device: the mixer decodes into its format.
Mix_Chunk* MixerAudio::chunk(const std::filesystem::path& file) {
  if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
  if (failed_.contains(file)) return nullptr;
  if (!std::filesystem::is_regular_file(file)) {
    fail(file, "no such file");
    return nullptr;
  }
  Mix_Chunk* c = mix_->Mix_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
  if (!c) {
    fail(file, Mix_GetError());
    return nullptr;
  }
  chunks_.emplace(file, c);
  countEffects();
  return c;
}

void MixerAudio::countEffects() {
  effectBytes_ = 0;
  for (const auto& [file, c] : chunks_) effectBytes_ += c->alen;
  peakEffectBytes_ = std::max(peakEffectBytes_, effectBytes_);
}

Mix_Music* MixerAudio::music(const std::filesystem::path& file) {
  if (auto it = music_.find(file); it != music_.end()) return it->second;
  if (failed_.contains(file)) return nullptr;
  if (!std::filesystem::is_regular_file(file)) {
    fail(file, "no such file");
    return nullptr;
  }
  Mix_Music* m = mix_->Mix_LoadMUS(file.c_str());
  if (!m) {
    fail(file, Mix_GetError());
    return nullptr;
  }
  music_.emplace(file, m);
  return m;
}

int MixerAudio::freeChannel() {
  for (int ch = 0; ch < channels_; ++ch)
    if (!mix_->Mix_Playing(ch)) return ch;
  if (channels_ >= maxChannels) return -1;
  // Growing keeps the playing channels as they are; the new ones start free.
  const int count = channels_;
  channels_ =
      mix_->Mix_AllocateChannels(std::min(std::max(count * 2, initialChannels), maxChannels));
  return count;
}

// ---- effects

void MixerAudio::preloadEffect(const std::filesystem::path& file) {
  if (ready()) chunk(file);
}

void MixerAudio::unloadEffect(const std::filesystem::path& file) {
  settle();
  auto it = chunks_.find(file);
  if (it == chunks_.end()) return;
  // A closed device has no voices.
  for (auto v = voices_.begin(); v != voices_.end();) {
    if (mix_->Mix_GetChunk(v->second.channel) == it->second) {
      mix_->Mix_HaltChannel(v->second.channel);
      channelOwner_.erase(v->second.channel);
      v = voices_.erase(v);
    } else {
      ++v;
    }
  }
  mix_->Mix_FreeChunk(it->second);  // it also halts any channel still holding it
  chunks_.erase(it);
  countEffects();
}

void MixerAudio::playEffect(unsigned id, const std::filesystem::path& file, bool loop,
                            float /*pitch*/, float pan, float gain) {
  // The mixer plays a chunk at its decoded rate and has no pitch shift, so pitch is ignored;
  // the game only ever asks for 1.0.
  if (!ready()) return;
  Mix_Chunk* c = chunk(file);
  if (!c) return;
  const int ch = freeChannel();
  if (ch < 0) {
    if (!channelsFullReported_ && log_)
      log_("audio: all " + std::to_string(maxChannels) + " channels are busy; effect dropped");
    channelsFullReported_ = true;
    return;
  }
  // Volume and panning before the start, so the first mixed buffer already has them.
  mix_->Mix_Volume(ch, mixerVolume(gain * effectsVolume_));
  const auto [left, right] = panning(pan);
  mix_->Mix_SetPanning(ch, left, right);  // fails only on a mono device, where pan means nothing
  const int loops = loop ? -1 : 0;
  if (mix_->Mix_PlayChannelTimed(ch, c, loops, -1) < 0) {
    if (log_) log_("audio: cannot play " + file.string() + ": " + Mix_GetError());
    return;
  }
  heard();
  // The channel's previous effect has ended: its id no longer reaches this channel.
  if (auto old = channelOwner_.find(ch); old != channelOwner_.end()) voices_.erase(old->second);
  channelOwner_[ch] = id;
  voices_[id] = Voice{ch, gain, loops};
}

void MixerAudio::stopEffect(unsigned id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;  // unknown, its channel went to a newer effect, or closed
  mix_->Mix_HaltChannel(it->second.channel);
  channelOwner_.erase(it->second.channel);
  voices_.erase(it);
}

bool MixerAudio::isEffectPlaying(unsigned id) const {
  auto it = voices_.find(id);
  return it != voices_.end() && mix_->Mix_Playing(it->second.channel) != 0;
}

void MixerAudio::setEffectsVolume(float volume) {
  effectsVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  for (const auto& [id, v] : voices_)
    mix_->Mix_Volume(v.channel, mixerVolume(v.gain * effectsVolume_));
}

std::optional<MixerAudio::Voice> MixerAudio::voice(unsigned id) const {
  auto it = voices_.find(id);
  if (it == voices_.end()) return std::nullopt;
  return it->second;
}

// ---- music

// Music loads into the format of the device last open, so a closed device stays closed.
void MixerAudio::preloadMusic(const std::filesystem::path& file) {
  settle();
  if (spec_ || ready()) music(file);
}

void MixerAudio::playMusic(const std::filesystem::path& file, bool loop) {
  // New music replaces the old even when the new file cannot be played.
  parked_.reset();
  current_.reset();
  if (!ready()) return;
  haltMusic();
  Mix_Music* m = music(file);
  if (!m) return;
  const int loops = loop ? -1 : 0;
  if (mix_->Mix_PlayMusic(m, loops) < 0) {
    if (log_) log_("audio: cannot play " + file.string() + ": " + Mix_GetError());
    return;
  }
  current_.emplace(file, loops);
  heard();
}

void MixerAudio::haltMusic() {
  mix_->Mix_HaltMusic();
  // Halting leaves the mixer's pause flag set; stopped music is not paused music.
  mix_->Mix_ResumeMusic();
}

void MixerAudio::stopMusic() {
  parked_.reset();
  current_.reset();
  if (open_) haltMusic();
}

void MixerAudio::pauseMusic() {
  if (open_) mix_->Mix_PauseMusic();
}

void MixerAudio::resumeMusic() {
  if (!parked_) {
    if (!open_) return;
    mix_->Mix_ResumeMusic();
    if (mix_->Mix_PlayingMusic()) heard();
    return;
  }
  const Parked p = *parked_;
  parked_.reset();
  if (!ready()) return;
  Mix_Music* m = music(p.file);
  if (!m) return;
  // Back in where it stood, faded in over a few milliseconds so the cut does not click.
  if (mix_->Mix_FadeInMusicPos(m, p.loops, resumeFadeMs, p.position) < 0) {
    if (log_) log_("audio: cannot play " + p.file.string() + ": " + Mix_GetError());
    return;
  }
  current_.emplace(p.file, p.loops);
  heard();
}

void MixerAudio::setMusicVolume(float volume) {
  musicVolume_ = mixerVolume(volume);
  if (open_) mix_->Mix_VolumeMusic(musicVolume_);
}

}  // namespace desktop
