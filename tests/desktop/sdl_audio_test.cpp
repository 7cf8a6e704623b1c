// The SDL2_mixer audio backend on the dummy audio driver, with real files from assets/: opening
// and closing, effect ids and channels, volumes and panning, music state, unloading, missing
// and undecodable files, the engine's audio facade on top, and the device that sleeps while
// nothing sounds. The dummy driver plays at real speed, so nothing here waits for a long sound
// to end: an ended effect is stood for by halting its channel, and effects that are checked as
// playing loop. The device's own clock is read only as buffers mixed (a post-mix hook counts
// them): a test waits for a count, never for a time, and the quiet time before the device
// closes is given to update() as seconds of a made-up clock.
#include "desktop/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using desktop::MixerAudio;

namespace {

const fs::path assets = fs::path(KAIKI_SOURCE_DIR) / "assets";
const fs::path bomb = assets / "h01warauotoko" / "h01bomb.ogg";
const fs::path warai = assets / "h01warauotoko" / "h01warai.ogg";
const fs::path chord = assets / "h01warauotoko" / "h01chord.ogg";
const fs::path calling = assets / "GameTop" / "bgmcalling.mp3";
const fs::path titleBgm = assets / "GameTop" / "bgm.ogg";

void useAudioDriver(const char* name) {
  // Over any SDL_AUDIODRIVER in the environment, so the tests never touch a real device.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, name, SDL_HINT_OVERRIDE);
}

class MixerAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useAudioDriver("dummy");
    std::string error;
    audio = MixerAudio::open([this](const std::string& line) { logs.push_back(line); }, error);
    ASSERT_NE(audio, nullptr) << error;
  }

  int channel(unsigned id) const {
    auto v = audio->voice(id);
    return v ? v->channel : -1;
  }
  bool sounding(unsigned id) const {
    const int ch = channel(id);
    return ch >= 0 && Mix_Playing(ch) != 0;
  }

  std::vector<std::string> logs;
  std::unique_ptr<MixerAudio> audio;
};

// ---- opening and closing

using MixerAudioOpen = MixerAudioTest;

TEST_F(MixerAudioOpen, OpensStereoAt44100WithChannelsToSpare) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
  EXPECT_EQ(frequency, 44100);
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(audio->channelCount(), MixerAudio::initialChannels);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
  EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(MixerAudioOpen, OneInstanceAtATime) {
  std::string error;
  EXPECT_EQ(MixerAudio::open({}, error), nullptr);
  EXPECT_FALSE(error.empty());
  // The refused second instance must not have closed the first one's device.
  EXPECT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
  audio.reset();
  error.clear();
  auto again = MixerAudio::open({}, error);
  EXPECT_NE(again, nullptr) << error;
}

TEST_F(MixerAudioOpen, DestroyingHaltsEverythingAndClosesTheDevice) {
  audio->playEffect(1, bomb, true, 1, 0, 1);
  audio->playMusic(calling, true);
  ASSERT_TRUE(sounding(1));
  ASSERT_EQ(Mix_PlayingMusic(), 1);
  audio.reset();
  EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST(MixerAudioNoDevice, ReturnsNothingAndSaysWhySoTheGameRunsSilent) {
  useAudioDriver("kaiki-no-such-driver");
  std::string error;
  auto audio = MixerAudio::open({}, error);
  useAudioDriver("dummy");
  EXPECT_EQ(audio, nullptr);
  EXPECT_NE(error.find("silent"), std::string::npos) << error;
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  // Nothing was left half open: the next instance opens normally.
  auto next = MixerAudio::open({}, error);
  EXPECT_NE(next, nullptr) << error;
}

// ---- effects: loading, ids and channels

using MixerAudioEffects = MixerAudioTest;

TEST_F(MixerAudioEffects, PreloadDecodesOnceAndPlaysTheKeptChunk) {
  EXPECT_FALSE(audio->hasEffect(bomb));
  audio->preloadEffect(bomb);
  ASSERT_TRUE(audio->hasEffect(bomb));
  audio->playEffect(1, bomb, true, 1, 0, 1);
  audio->preloadEffect(bomb);
  audio->playEffect(2, bomb, true, 1, 0, 1);
  ASSERT_TRUE(sounding(1) && sounding(2));
  EXPECT_EQ(Mix_GetChunk(channel(1)), Mix_GetChunk(channel(2)));
}

TEST_F(MixerAudioEffects, AnUnpreloadedFileIsLoadedOnFirstPlayAndKept) {
  ASSERT_FALSE(audio->hasEffect(warai));
  audio->playEffect(1, warai, true, 1, 0, 1);
  EXPECT_TRUE(sounding(1));
  EXPECT_TRUE(audio->hasEffect(warai));
  Mix_Chunk* first = Mix_GetChunk(channel(1));
  audio->playEffect(2, warai, true, 1, 0, 1);
  EXPECT_EQ(Mix_GetChunk(channel(2)), first);
}

TEST_F(MixerAudioEffects, IdsPlayOnSeparateChannelsAndStopOneByOne) {
  for (unsigned id : {1u, 2u, 3u}) audio->playEffect(id, id == 2 ? warai : bomb, true, 1, 0, 1);
  const std::set<int> channels{channel(1), channel(2), channel(3)};
  EXPECT_EQ(channels.size(), 3u);
  EXPECT_FALSE(channels.contains(-1));
  EXPECT_EQ(Mix_Playing(-1), 3);

  audio->stopEffect(2);
  EXPECT_FALSE(audio->isEffectPlaying(2));
  EXPECT_TRUE(audio->isEffectPlaying(1));
  EXPECT_TRUE(audio->isEffectPlaying(3));
  EXPECT_EQ(Mix_Playing(-1), 2);

  audio->stopEffect(1);
  audio->stopEffect(1);   // twice: nothing more happens
  audio->stopEffect(99);  // never played
  EXPECT_TRUE(audio->isEffectPlaying(3));
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(MixerAudioEffects, StoppingAnEndedEffectLeavesTheNewerOneOnItsChannel) {
  audio->playEffect(1, bomb, true, 1, 0, 1);
  const int ch = channel(1);
  ASSERT_GE(ch, 0);
  Mix_HaltChannel(ch);  // stands for the effect's end
  EXPECT_FALSE(audio->isEffectPlaying(1));

  audio->playEffect(2, warai, true, 1, 0, 1);
  ASSERT_EQ(channel(2), ch) << "the freed channel is the first free one";
  EXPECT_FALSE(audio->voice(1));
  audio->stopEffect(1);
  EXPECT_TRUE(audio->isEffectPlaying(2));
  EXPECT_NE(Mix_Playing(ch), 0);
}

TEST_F(MixerAudioEffects, MoreChannelsWhenAllAreBusy) {
  const unsigned count = MixerAudio::initialChannels + 8;
  std::set<int> channels;
  for (unsigned id = 1; id <= count; ++id) {
    audio->playEffect(id, bomb, true, 1, 0, 1);
    channels.insert(channel(id));
  }
  EXPECT_EQ(channels.size(), count);
  EXPECT_FALSE(channels.contains(-1));
  EXPECT_GE(audio->channelCount(), static_cast<int>(count));
  EXPECT_EQ(Mix_Playing(-1), static_cast<int>(count));
  EXPECT_TRUE(logs.empty());
}

TEST_F(MixerAudioEffects, TheLoopFlagGoesToTheMixer) {
  audio->playEffect(1, chord, true, 1, 0, 1);
  audio->playEffect(2, chord, false, 1, 0, 1);
  ASSERT_TRUE(audio->voice(1) && audio->voice(2));
  EXPECT_EQ(audio->voice(1)->loops, -1);
  EXPECT_EQ(audio->voice(2)->loops, 0);
  EXPECT_TRUE(sounding(1));
}

TEST_F(MixerAudioEffects, PitchIsIgnoredAndTheEffectStillPlays) {
  audio->playEffect(1, bomb, true, 2.0f, 0, 1);
  EXPECT_TRUE(sounding(1));
}

TEST_F(MixerAudioEffects, UnloadHaltsTheChannelsPlayingItAndFreesIt) {
  audio->playEffect(1, bomb, true, 1, 0, 1);
  audio->playEffect(2, bomb, true, 1, 0, 1);
  audio->playEffect(3, warai, true, 1, 0, 1);
  const int ch1 = channel(1), ch2 = channel(2);
  audio->unloadEffect(bomb);
  EXPECT_FALSE(audio->hasEffect(bomb));
  EXPECT_EQ(Mix_Playing(ch1), 0);
  EXPECT_EQ(Mix_Playing(ch2), 0);
  EXPECT_FALSE(audio->isEffectPlaying(1));
  EXPECT_FALSE(audio->voice(2));
  EXPECT_TRUE(audio->isEffectPlaying(3));
  EXPECT_TRUE(audio->hasEffect(warai));

  audio->unloadEffect(bomb);  // already gone
  audio->playEffect(4, bomb, true, 1, 0, 1);
  EXPECT_TRUE(audio->hasEffect(bomb));
  EXPECT_TRUE(sounding(4));
  EXPECT_TRUE(logs.empty());
}

// ---- effects: volume and panning

TEST(MixerAudioMath, VolumeToMixerScale) {
  const struct {
    float volume;
    int mixer;
  } rows[] = {{0, 0},
              {0.5f, 64},
              {0.25f, 32},
              {1, 128},
              {1.5f, 128},
              {-0.1f, 0},
              {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& r : rows) EXPECT_EQ(MixerAudio::mixerVolume(r.volume), r.mixer) << r.volume;
}

TEST(MixerAudioMath, PanToLeftAndRight) {
  const struct {
    float pan;
    int left, right;
  } rows[] = {{0, 255, 255},     {-1, 255, 0},
              {1, 0, 255},       {0.5f, 128, 255},
              {-0.5f, 255, 128}, {-3, 255, 0},
              {3, 0, 255},       {std::numeric_limits<float>::quiet_NaN(), 255, 255}};
  for (const auto& r : rows) {
    const auto [left, right] = MixerAudio::panning(r.pan);
    EXPECT_EQ(left, r.left) << r.pan;
    EXPECT_EQ(right, r.right) << r.pan;
  }
}

TEST_F(MixerAudioEffects, ChannelVolumeIsGainTimesEffectsVolume) {
  const struct {
    float effects, gain;
    int mixer;
  } rows[] = {{1, 1, 128}, {1, 0.5f, 64}, {0.5f, 0.5f, 32}, {0.25f, 1, 32}, {1, 0, 0},
              {0, 1, 0},   {1, 2, 128},   {2, 0.5f, 64},    {-1, 1, 0}};
  unsigned id = 1;
  for (const auto& r : rows) {
    audio->setEffectsVolume(r.effects);
    audio->playEffect(id, bomb, true, 1, 0, r.gain);
    ASSERT_GE(channel(id), 0);
    EXPECT_EQ(Mix_Volume(channel(id), -1), r.mixer) << r.effects << " x " << r.gain;
    ++id;
  }
}

TEST_F(MixerAudioEffects, EffectsVolumeRescalesPlayingEffects) {
  audio->playEffect(1, bomb, true, 1, 0, 1.0f);
  audio->playEffect(2, warai, true, 1, -0.5f, 0.5f);
  const struct {
    float effects;
    int first, second;
  } rows[] = {{0.5f, 64, 32}, {0, 0, 0}, {1, 128, 64}};
  for (const auto& r : rows) {
    audio->setEffectsVolume(r.effects);
    EXPECT_EQ(Mix_Volume(channel(1), -1), r.first) << r.effects;
    EXPECT_EQ(Mix_Volume(channel(2), -1), r.second) << r.effects;
  }
}

TEST_F(MixerAudioEffects, AReusedChannelStartsAtTheNewEffectsVolume) {
  audio->playEffect(1, bomb, true, 1, 1, 0.25f);
  const int ch = channel(1);
  Mix_HaltChannel(ch);
  audio->playEffect(2, bomb, true, 1, 0, 1);
  ASSERT_EQ(channel(2), ch);
  EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME);
  // The ended effect's gain no longer counts when the volume changes.
  audio->setEffectsVolume(0.5f);
  EXPECT_EQ(Mix_Volume(ch, -1), 64);
}

// ---- music

using MixerAudioMusic = MixerAudioTest;

TEST_F(MixerAudioMusic, PlayPauseResumeStop) {
  for (const fs::path& file : {calling, titleBgm}) {
    SCOPED_TRACE(file.filename().string());
    audio->preloadMusic(file);
    EXPECT_TRUE(audio->hasMusic(file));
    const struct {
      void (MixerAudio::*call)();
      int playing, paused;
    } steps[] = {{&MixerAudio::pauseMusic, 1, 1},
                 {&MixerAudio::resumeMusic, 1, 0},
                 {&MixerAudio::pauseMusic, 1, 1},
                 {&MixerAudio::stopMusic, 0, 0},
                 {&MixerAudio::resumeMusic, 0, 0}};
    audio->playMusic(file, true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    int n = 0;
    for (const auto& s : steps) {
      (audio.get()->*s.call)();
      EXPECT_EQ(Mix_PlayingMusic(), s.playing) << "step " << n;
      EXPECT_EQ(Mix_PausedMusic(), s.paused) << "step " << n;
      ++n;
    }
    // Stopped, the data stays loaded and plays again.
    EXPECT_TRUE(audio->hasMusic(file));
    audio->playMusic(file, false);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    audio->stopMusic();
  }
  EXPECT_TRUE(logs.empty());
}

TEST_F(MixerAudioMusic, PlayingUnpreloadedMusicLoadsAndKeepsIt) {
  EXPECT_FALSE(audio->hasMusic(calling));
  audio->playMusic(calling, false);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_TRUE(audio->hasMusic(calling));
}

TEST_F(MixerAudioMusic, VolumeToMixerScale) {
  const struct {
    float volume;
    int mixer;
  } rows[] = {{0.5f, 64}, {0, 0}, {1, 128}, {4, 128}, {-1, 0}};
  audio->playMusic(titleBgm, true);
  for (const auto& r : rows) {
    audio->setMusicVolume(r.volume);
    EXPECT_EQ(Mix_VolumeMusic(-1), r.mixer) << r.volume;
  }
  // Kept for the next piece.
  audio->setMusicVolume(0.25f);
  audio->playMusic(calling, true);
  EXPECT_EQ(Mix_VolumeMusic(-1), 32);
}

// ---- files that cannot be played

struct BadFile {
  const char* name;
  fs::path (*make)(const fs::path& dir);
};

const BadFile badFiles[] = {
    {"missing", [](const fs::path& dir) { return dir / "nowhere.ogg"; }},
    {"garbage ogg",
     [](const fs::path& dir) {
       test_support::writeFile(dir / "garbage.ogg", std::string(4096, '\x5a'));
       return dir / "garbage.ogg";
     }},
    {"ogg header only",
     [](const fs::path& dir) {
       test_support::writeFile(dir / "cut.ogg", std::string("OggS\0\x02garbage", 13));
       return dir / "cut.ogg";
     }},
    {"empty mp3",
     [](const fs::path& dir) {
       test_support::writeFile(dir / "empty.mp3", "");
       return dir / "empty.mp3";
     }},
    {"a folder",
     [](const fs::path& dir) {
       fs::create_directories(dir / "folder.ogg");
       return dir / "folder.ogg";
     }},
};

using MixerAudioBadFiles = MixerAudioTest;

TEST_F(MixerAudioBadFiles, AnEffectIsLoggedOnceAndSilent) {
  test_support::TempDir dir;
  unsigned id = 1;
  for (const auto& bad : badFiles) {
    SCOPED_TRACE(bad.name);
    logs.clear();
    const fs::path file = bad.make(dir.path());
    audio->preloadEffect(file);
    audio->playEffect(id, file, true, 1, 0, 1);
    audio->playEffect(id + 1, file, false, 1, 0, 1);
    audio->preloadEffect(file);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find(file.string()), std::string::npos) << logs[0];
    EXPECT_FALSE(audio->hasEffect(file));
    EXPECT_FALSE(audio->isEffectPlaying(id));
    EXPECT_FALSE(audio->voice(id + 1));
    EXPECT_EQ(Mix_Playing(-1), 0);
    id += 2;
  }
}

TEST_F(MixerAudioBadFiles, MusicIsLoggedOnceAndSilent) {
  test_support::TempDir dir;
  for (const auto& bad : badFiles) {
    SCOPED_TRACE(bad.name);
    logs.clear();
    const fs::path file = bad.make(dir.path());
    audio->playMusic(titleBgm, true);
    ASSERT_EQ(Mix_PlayingMusic(), 1);
    audio->preloadMusic(file);
    audio->playMusic(file, true);
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "the new piece replaces the old even when it fails";
    audio->playMusic(file, false);
    audio->resumeMusic();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find(file.string()), std::string::npos) << logs[0];
    EXPECT_FALSE(audio->hasMusic(file));
    EXPECT_EQ(Mix_PlayingMusic(), 0);
  }
}

// ---- the engine's audio facade with this backend

TEST_F(MixerAudioTest, TheEngineFacadePlaysByName) {
  MixerAudio* mixer = audio.get();
  engine::Backends backends;
  backends.audio = std::move(audio);
  engine::Engine e(std::move(backends));
  test_support::TraceLog trace(e.trace());
  e.files().setRoot(assets);
  e.files().setSearchPaths({"h01warauotoko", "GameTop"});
  engine::AudioEngine& a = e.audio();
  ASSERT_EQ(&a.backend(), mixer);

  a.preloadEffect("h01bomb.ogg");
  a.preloadEffect("h01warai.ogg");
  EXPECT_TRUE(mixer->hasEffect(bomb));
  const unsigned first = a.playEffect("h01bomb.ogg", true);
  const unsigned second = a.playEffect("h01warai.ogg", true, 1, 0.5f, 0.5f);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 2u);
  ASSERT_TRUE(mixer->voice(first) && mixer->voice(second));
  EXPECT_NE(Mix_Playing(mixer->voice(first)->channel), 0);
  EXPECT_EQ(Mix_Volume(mixer->voice(second)->channel, -1), 64);
  EXPECT_EQ(a.playingEffectCount(), 2u);
  EXPECT_EQ(trace.named("effect.play", "file", "h01bomb.ogg").size(), 1u);

  a.stopEffect(first);
  EXPECT_FALSE(a.isEffectPlaying(first));
  EXPECT_TRUE(a.isEffectPlaying(second));
  EXPECT_EQ(Mix_Playing(-1), 1);
  a.unloadEffect("h01warai.ogg");
  EXPECT_FALSE(mixer->hasEffect(warai));
  EXPECT_EQ(Mix_Playing(-1), 0);

  // A name no folder holds reaches the trace, not the backend.
  EXPECT_EQ(a.playEffect("nowhere.ogg"), 0u);
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(trace.named("missing", "file", "nowhere.ogg").size(), 1u);

  a.setMusicVolume(0.5f);
  a.playMusic("bgmcalling.mp3", true);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_VolumeMusic(-1), 64);
  a.pauseMusic();
  EXPECT_EQ(Mix_PausedMusic(), 1);
  a.resumeMusic();
  a.stopMusic();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_TRUE(mixer->hasMusic(calling));
  EXPECT_TRUE(logs.empty()) << logs.front();
}

// ---- the device sleeps while nothing sounds

// Counts the buffers the mixer hands to the device, and notes the first after a mark that holds
// any sound. The hook stays registered across a close of the device.
class BufferWatch {
 public:
  BufferWatch() { Mix_SetPostMix(&BufferWatch::mixed, this); }
  ~BufferWatch() { Mix_SetPostMix(nullptr, nullptr); }
  BufferWatch(const BufferWatch&) = delete;
  BufferWatch& operator=(const BufferWatch&) = delete;

  // From now on buffers count from 1, and the first that sounds is noted.
  void mark() {
    std::lock_guard lock(mutex_);
    count_ = 0;
    firstSound_ = 0;
  }
  // Waits (at most a few seconds of real time, which is not asserted) until `n` buffers have
  // been mixed since the mark; false if they never were.
  bool waitFor(std::uint64_t n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return count_ >= n; });
  }
  std::uint64_t count() {
    std::lock_guard lock(mutex_);
    return count_;
  }
  // The first buffer since the mark that held a sample other than silence; 0: none yet.
  std::uint64_t firstSound() {
    std::lock_guard lock(mutex_);
    return firstSound_;
  }

 private:
  static void mixed(void* self, Uint8* stream, int length) {
    auto* watch = static_cast<BufferWatch*>(self);
    std::lock_guard lock(watch->mutex_);
    ++watch->count_;
    if (watch->firstSound_ == 0)
      for (int i = 0; i < length; ++i)
        if (stream[i] != 0) {
          watch->firstSound_ = watch->count_;
          break;
        }
    watch->changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t count_ = 0;
  std::uint64_t firstSound_ = 0;
};

// A mono 16-bit WAV of a 440 Hz tone, `frames` long at 44100 Hz.
fs::path writeTone(const fs::path& file, int frames) {
  std::string data;
  for (int i = 0; i < frames; ++i) {
    const auto v = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * i / 44100.0));
    data += static_cast<char>(v & 0xFF);
    data += static_cast<char>((v >> 8) & 0xFF);
  }
  const auto le32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  const auto le16 = [](std::uint16_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
  };
  std::ofstream out(file, std::ios::binary);
  out << "RIFF" << le32(36 + static_cast<std::uint32_t>(data.size())) << "WAVEfmt " << le32(16)
      << le16(1) << le16(1) << le32(44100) << le32(88200) << le16(2) << le16(16) << "data"
      << le32(static_cast<std::uint32_t>(data.size())) << data;
  return file;
}

// The threads of this process SDL's audio runs on.
int audioThreads() {
  int count = 0;
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name.starts_with("SDLAudio")) ++count;
  }
  return count;
}

class MixerAudioSleep : public MixerAudioTest {
 protected:
  // Quiet from `from` on, as update() sees it, until the device closes; false if it did not.
  bool quietUntilClosed(double from) {
    audio->update(from);
    if (!audio->deviceOpen()) return true;
    audio->update(from + MixerAudio::quietSeconds * 0.9);
    if (!audio->deviceOpen()) return false;  // too early
    audio->update(from + MixerAudio::quietSeconds);
    return !audio->deviceOpen();
  }
  // Lets a close in progress end: any call that needs the mixer waits for it.
  void settled() { audio->unloadEffect(assets / "nothing.ogg"); }

  BufferWatch watch;
  test_support::TempDir dir;
};

TEST_F(MixerAudioSleep, QuietForASecondTheDeviceClosesAndItsThreadEnds) {
  ASSERT_TRUE(audio->deviceOpen());
  ASSERT_TRUE(watch.waitFor(2)) << "the open device mixes buffers";
  EXPECT_GE(audioThreads(), 1);
  EXPECT_DOUBLE_EQ(audio->nextUpdate(100), 100) << "quiet, not yet seen so";
  audio->update(100);
  EXPECT_DOUBLE_EQ(audio->nextUpdate(100.2), 100 + MixerAudio::quietSeconds);
  EXPECT_TRUE(quietUntilClosed(100));
  EXPECT_EQ(audio->closes(), 1);
  EXPECT_TRUE(std::isinf(audio->nextUpdate(200))) << "nothing to check while closed";
  settled();
  EXPECT_EQ(audioThreads(), 0) << "no thread left to wake";
  watch.mark();
  // Calls that make no sound leave it closed.
  audio->setEffectsVolume(0.5f);
  audio->setMusicVolume(0.5f);
  audio->stopEffect(1);
  audio->pauseMusic();
  audio->resumeMusic();
  audio->stopMusic();
  EXPECT_FALSE(audio->isEffectPlaying(1));
  audio->update(300);
  EXPECT_FALSE(audio->deviceOpen());
  EXPECT_EQ(watch.count(), 0u);
  EXPECT_EQ(audio->opens(), 1);
}

TEST_F(MixerAudioSleep, WhatSoundsKeepsItOpenPausedMusicDoesNot) {
  audio->playEffect(1, bomb, true, 1, 0, 1);
  for (double t = 0; t < 5 * MixerAudio::quietSeconds; t += 0.25) audio->update(t);
  EXPECT_TRUE(audio->deviceOpen()) << "a looping effect sounds";
  EXPECT_DOUBLE_EQ(audio->nextUpdate(10), 10 + MixerAudio::checkSeconds);
  audio->stopEffect(1);
  audio->playMusic(titleBgm, true);
  for (double t = 10; t < 15; t += 0.25) audio->update(t);
  EXPECT_TRUE(audio->deviceOpen()) << "music sounds";
  audio->pauseMusic();
  EXPECT_TRUE(quietUntilClosed(20)) << "paused music is quiet";
  EXPECT_TRUE(audio->musicParked());
  EXPECT_FALSE(audio->hasMusic(titleBgm)) << "let go with the device";
  audio->resumeMusic();
  EXPECT_TRUE(audio->deviceOpen());
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_PausedMusic(), 0);
  EXPECT_FALSE(audio->musicParked());
  audio->stopMusic();
  EXPECT_TRUE(quietUntilClosed(30));
  audio->resumeMusic();
  EXPECT_FALSE(audio->deviceOpen()) << "stopped music is not resumed";
  EXPECT_TRUE(logs.empty()) << logs.front();
}

// A cue wakes the device at once: the effect, or music resumed where it was parked, sounds in
// the first or second buffer mixed after it (a buffer is 1024 frames, 23 ms).
TEST_F(MixerAudioSleep, TheNextCueSoundsWithinABufferOfIt) {
  const fs::path tone = writeTone(dir.path() / "tone.wav", 2048);
  struct Cue {
    const char* name;
    std::function<void()> before;  // with the device open
    std::function<void()> cue;
  };
  const Cue cues[] = {
      {"an effect", [] {}, [&] { audio->playEffect(7, tone, false, 1, 0, 1); }},
      {"an effect decoded before the close", [&] { audio->preloadEffect(tone); },
       [&] { audio->playEffect(8, tone, false, 1, 0, 1); }},
      {"music", [] {}, [&] { audio->playMusic(titleBgm, true); }},
      {"music resumed",
       [&] {
         audio->playMusic(titleBgm, true);
         ASSERT_TRUE(watch.waitFor(watch.count() + 20));
         audio->pauseMusic();
       },
       [&] { audio->resumeMusic(); }},
  };
  double clock = 0;
  for (const Cue& c : cues) {
    SCOPED_TRACE(c.name);
    c.before();
    ASSERT_TRUE(quietUntilClosed(clock += 10));
    settled();
    watch.mark();
    c.cue();
    EXPECT_TRUE(audio->deviceOpen());
    ASSERT_TRUE(watch.waitFor(4));
    EXPECT_GE(watch.firstSound(), 1u);
    EXPECT_LE(watch.firstSound(), 2u);
    audio->stopMusic();
  }
  // And with the device open, the next buffer has it.
  audio->playMusic(titleBgm, true);
  audio->setMusicVolume(0);
  ASSERT_TRUE(watch.waitFor(watch.count() + 2));
  watch.mark();
  audio->playEffect(9, tone, false, 1, 0, 1);
  ASSERT_TRUE(watch.waitFor(3));
  EXPECT_GE(watch.firstSound(), 1u);
  EXPECT_LE(watch.firstSound(), 2u);
  EXPECT_TRUE(logs.empty()) << logs.front();
}

// An effect that ends by itself leaves the device quiet: it closes, and its decoded sound goes
// with it, to be decoded again by the next play.
TEST_F(MixerAudioSleep, AnEffectThatEndsLetsItCloseAndItsSoundGo) {
  const fs::path tone = writeTone(dir.path() / "short.wav", 512);
  audio->playEffect(1, tone, false, 1, 0, 1);
  watch.mark();
  ASSERT_TRUE(watch.waitFor(3)) << "the tone is mixed whole in one buffer";
  audio->update(50);
  EXPECT_FALSE(audio->sounding());
  EXPECT_TRUE(audio->hasEffect(tone));
  EXPECT_TRUE(quietUntilClosed(50));
  EXPECT_FALSE(audio->hasEffect(tone));
  EXPECT_EQ(audio->effectBytes(), 0u);
  EXPECT_EQ(audio->peakEffectBytes(), 512u * 4) << "decoded as 16-bit stereo";
  audio->playEffect(2, tone, false, 1, 0, 1);
  EXPECT_TRUE(audio->hasEffect(tone));
  EXPECT_TRUE(audio->isEffectPlaying(2));
}

// The state the game set survives a close: a reopened device has the channels and volumes the
// game asked for.
TEST_F(MixerAudioSleep, AReopenedDeviceHasTheChannelsAndVolumesAsLeft) {
  for (unsigned id = 1; id <= MixerAudio::initialChannels + 1; ++id)
    audio->playEffect(id, bomb, true, 1, 0, 1);
  const int channels = audio->channelCount();
  ASSERT_GT(channels, MixerAudio::initialChannels);
  for (unsigned id = 1; id <= MixerAudio::initialChannels + 1; ++id) audio->stopEffect(id);
  audio->setEffectsVolume(0.5f);
  audio->setMusicVolume(0.25f);
  ASSERT_TRUE(quietUntilClosed(10));
  audio->playEffect(50, bomb, true, 1, 0, 1);
  EXPECT_EQ(audio->channelCount(), channels);
  EXPECT_EQ(Mix_AllocateChannels(-1), channels);
  EXPECT_EQ(Mix_Volume(audio->voice(50)->channel, -1), 64);
  audio->playMusic(titleBgm, true);
  EXPECT_EQ(Mix_VolumeMusic(-1), 32);
  EXPECT_EQ(audio->opens(), 2);
}

TEST(MixerAudioNoDevice, CreatedWithoutADeviceItSaysSoOnceAndStaysSilent) {
  useAudioDriver("kaiki-no-such-driver");
  std::vector<std::string> logs;
  std::string error;
  auto audio = MixerAudio::create([&](const std::string& line) { logs.push_back(line); }, error);
  ASSERT_NE(audio, nullptr) << error;
  EXPECT_FALSE(audio->openDevice());
  audio->preloadEffect(bomb);
  audio->playEffect(1, bomb, true, 1, 0, 1);
  audio->playMusic(titleBgm, true);
  audio->resumeMusic();
  audio->update(10);
  EXPECT_FALSE(audio->deviceOpen());
  EXPECT_FALSE(audio->isEffectPlaying(1));
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_TRUE(logs[0].starts_with("no sound: ")) << logs[0];
  audio.reset();
  useAudioDriver("dummy");
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
