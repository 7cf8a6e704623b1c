#include "desktop/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {
// The mixer is one per process: a second instance would share and then close its device.
bool instanceOpen = false;
}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(Log log, std::string& error) {
  if (instanceOpen) {
    error = "audio output is already open";
    return nullptr;
  }
  // Reference-counted by SDL, so a window session that also inits audio is not disturbed.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio device (") + SDL_GetError() + "); the game runs silent";
    return nullptr;
  }
  const int wanted = MIX_INIT_OGG | MIX_INIT_MP3;
  const int decoders = Mix_Init(wanted);
  // A small buffer so a cue starts within a frame of being asked for.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = std::string("no audio device (") + Mix_GetError() + "); the game runs silent";
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<MixerAudio> audio(new MixerAudio(std::move(log)));
  // Without a decoder the files of that kind fail one by one, each reported once.
  if ((decoders & MIX_INIT_OGG) == 0 && audio->log_)
    audio->log_(std::string("audio: no Ogg Vorbis decoder: ") + Mix_GetError());
  if ((decoders & MIX_INIT_MP3) == 0 && audio->log_)
    audio->log_(std::string("audio: no MP3 decoder: ") + Mix_GetError());
  return audio;
}

MixerAudio::MixerAudio(Log log) : log_(std::move(log)) {
  instanceOpen = true;
  Mix_AllocateChannels(initialChannels);
  Mix_Volume(-1, MIX_MAX_VOLUME);
  Mix_VolumeMusic(MIX_MAX_VOLUME);
}

MixerAudio::~MixerAudio() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  voices_.clear();
  channelOwner_.clear();
  chunks_.clear();
  music_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  instanceOpen = false;
}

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

Mix_Chunk* MixerAudio::chunk(const std::filesystem::path& file) {
  if (auto it = chunks_.find(file); it != chunks_.end()) return it->second.get();
  if (failed_.contains(file)) return nullptr;
  if (!std::filesystem::is_regular_file(file)) {
    fail(file, "no such file");
    return nullptr;
  }
  Mix_Chunk* c = Mix_LoadWAV(file.c_str());
  if (!c) {
    fail(file, Mix_GetError());
    return nullptr;
  }
  chunks_.emplace(file, c);
  return c;
}

Mix_Music* MixerAudio::music(const std::filesystem::path& file) {
  if (auto it = music_.find(file); it != music_.end()) return it->second.get();
  if (failed_.contains(file)) return nullptr;
  if (!std::filesystem::is_regular_file(file)) {
    fail(file, "no such file");
    return nullptr;
  }
  Mix_Music* m = Mix_LoadMUS(file.c_str());
  if (!m) {
    fail(file, Mix_GetError());
    return nullptr;
  }
  music_.emplace(file, m);
  return m;
}

int MixerAudio::freeChannel() {
  const int count = Mix_AllocateChannels(-1);
  for (int ch = 0; ch < count; ++ch)
    if (!Mix_Playing(ch)) return ch;
  if (count >= maxChannels) return -1;
  // Growing keeps the playing channels as they are; the new ones start free.
  Mix_AllocateChannels(std::min(std::max(count * 2, initialChannels), maxChannels));
  return count;
}

void MixerAudio::preloadEffect(const std::filesystem::path& file) { chunk(file); }

void MixerAudio::unloadEffect(const std::filesystem::path& file) {
  auto it = chunks_.find(file);
  if (it == chunks_.end()) return;
  for (auto v = voices_.begin(); v != voices_.end();) {
    if (Mix_GetChunk(v->second.channel) == it->second.get()) {
      Mix_HaltChannel(v->second.channel);
      channelOwner_.erase(v->second.channel);
      v = voices_.erase(v);
    } else {
      ++v;
    }
  }
  chunks_.erase(it);  // Mix_FreeChunk also halts any channel still holding it
}

void MixerAudio::playEffect(unsigned id, const std::filesystem::path& file, bool loop,
                            float /*pitch*/, float pan, float gain) {
  // The mixer plays a chunk at its decoded rate and has no pitch shift, so pitch is ignored;
  // the game only ever asks for 1.0.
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
  Mix_Volume(ch, mixerVolume(gain * effectsVolume_));
  const auto [left, right] = panning(pan);
  Mix_SetPanning(ch, left, right);  // fails only on a mono device, where pan means nothing
  const int loops = loop ? -1 : 0;
  if (Mix_PlayChannel(ch, c, loops) < 0) {
    if (log_) log_("audio: cannot play " + file.string() + ": " + Mix_GetError());
    return;
  }
  // The channel's previous effect has ended: its id no longer reaches this channel.
  if (auto old = channelOwner_.find(ch); old != channelOwner_.end()) voices_.erase(old->second);
  channelOwner_[ch] = id;
  voices_[id] = Voice{ch, gain, loops};
}

void MixerAudio::stopEffect(unsigned id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;  // unknown, or its channel went to a newer effect
  Mix_HaltChannel(it->second.channel);
  channelOwner_.erase(it->second.channel);
  voices_.erase(it);
}

bool MixerAudio::isEffectPlaying(unsigned id) const {
  auto it = voices_.find(id);
  return it != voices_.end() && Mix_Playing(it->second.channel) != 0;
}

void MixerAudio::setEffectsVolume(float volume) {
  effectsVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  for (const auto& [id, v] : voices_) Mix_Volume(v.channel, mixerVolume(v.gain * effectsVolume_));
}

std::optional<MixerAudio::Voice> MixerAudio::voice(unsigned id) const {
  auto it = voices_.find(id);
  if (it == voices_.end()) return std::nullopt;
  return it->second;
}

void MixerAudio::preloadMusic(const std::filesystem::path& file) { music(file); }

void MixerAudio::playMusic(const std::filesystem::path& file, bool loop) {
  // New music replaces the old even when the new file cannot be played.
  haltMusic();
  Mix_Music* m = music(file);
  if (!m) return;
  if (Mix_PlayMusic(m, loop ? -1 : 0) < 0 && log_)
    log_("audio: cannot play " + file.string() + ": " + Mix_GetError());
}

void MixerAudio::haltMusic() {
  Mix_HaltMusic();
  // Halting leaves the mixer's pause flag set; stopped music is not paused music.
  Mix_ResumeMusic();
}

void MixerAudio::stopMusic() { haltMusic(); }

void MixerAudio::pauseMusic() { Mix_PauseMusic(); }

void MixerAudio::resumeMusic() { Mix_ResumeMusic(); }

void MixerAudio::setMusicVolume(float volume) { Mix_VolumeMusic(mixerVolume(volume)); }

}  // namespace desktop
