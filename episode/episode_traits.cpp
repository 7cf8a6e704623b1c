/*
 * Holds the constant data that sets the five episodes apart and hands it out by episode number.
 * The sound lists and endings are built first, and each table row then copies the ones it needs,
 * so they have to stay defined above the table. A scene looks up its row once and keeps a
 * reference to it. The asset list is derived from the same row, so a name changed here changes
 * both what the scene uses and what is reported as needed.
 */
#include "episode/episode_traits.h"

#include <array>
#include <cassert>

namespace {

const std::vector<std::string> effects1{
    "h01alarm.ogg",    "h01ashi56.ogg",   "h01bgm.ogg",        "h01bomb.ogg",
    "h01chord.ogg",    "h01dondon4.ogg",  "h01gacyagacya.ogg", "h01knockdoor.ogg",
    "h01korosuke.ogg", "h01pinpon63.ogg", "h01warai.ogg",      "h01waraiitazura.ogg"};
const std::vector<std::string> effects2{
    "h02are.ogg",      "h02ashioto.ogg",   "h02baritu.ogg",      "h02bomb.ogg",
    "h02dennwa01.ogg", "h02doadondon.ogg", "h02explosion02.ogg", "h02explosion03.ogg",
    "h02kaidan.ogg",   "h02kimoi.ogg",     "h02pbell.ogg",       "h02tutu.ogg",
    "h02waraigoe.ogg", "h02waraigoe1.ogg"};
// h03endkaisou.ogg is also in episode 3's music list, so it is preloaded both as an effect and as
// music.
const std::vector<std::string> effects3{"h03aruku.ogg",  "h03endkaisou.ogg", "h03hashiru.ogg",
                                        "h03kounai.ogg", "h03sakebi1.ogg",   "h03sakebi2.ogg"};
const std::vector<std::string> effects4{"h04baasan.ogg",     "h04doasimeru.ogg", "h04kao01.ogg",
                                        "h04otokohimei.ogg", "h04taosu.ogg",     "h04tataku.ogg"};
const std::vector<std::string> effects5{"h05call.mp3",
                                        "h05callout.mp3",
                                        "h05cargo.mp3",
                                        "h05ennjin.mp3",
                                        "h05looktwice.mp3",
                                        "h05patapata.mp3",
                                        "h05piano.mp3",
                                        "h05quickup.mp3",
                                        "h05run.mp3",
                                        "h05up.mp3",
                                        "h05walk.mp3",
                                        "h05womancallout.mp3",
                                        "h05endwomanlaughter.mp3",
                                        "h05lastwoman.mp3"};
// Steps 66 and 102 play these two under other names than the ones preloaded; they are released
// with the rest, so that leaving by the host's command silences them as it does every other.
const std::vector<std::string> released5 = [] {
  // Works on a copy, so the two extra names are released but never join the preload list.
  std::vector<std::string> names = effects5;
  names.insert(names.end(), {"womancallout.mp3", "endwomanlaughter.mp3"});
  return names;
}();
const std::vector<std::string> sharedMusic{"bgmcalling.mp3", "bgmend.mp3", "bgmrun.mp3"};

const Ending ending1{"", true, "", {{"h01credit.jpg", 6, 2.0f, "", 3.0f, 2.0f, true}}, true};
const Ending ending2{
    "h02waraigoe.ogg", true, "", {{"h02credit.jpg", 6, 2.0f, "", 3.0f, 2.0f, true}}, true};
// The second picture lies on top and vanishes at 7 s. The credit below began its 10 s fade at 5 s,
// so it is uncovered 2 s into the fade, and its track leaves the episode at 15 s.
const Ending ending3{
    "h03sakebi2.ogg",
    true,
    "",
    {{"h03credit.jpg", 6, 5.0f, "", 10.0f, 0, true}, {"h03endkao.jpg", 6, 7.0f, "", 0, 0, false}},
    true};
// The stacked pictures vanish from the top down at 2, 4, 6 and 8 s, which leaves h04end.jpg on the
// background node. The last track, with no picture of its own, fades that node from 10 s to 20 s
// and then leaves.
const Ending ending4{"",
                     true,
                     "h04end.jpg",
                     {{"h040902.jpg", 1, 8.0f, "", 0, 0, false},
                      {"bg_black.png", 1, 6.0f, "", 0, 0, false},
                      {"h040901.jpg", 1, 4.0f, "", 0, 0, false},
                      {"bg_black.png", 1, 2.0f, "", 0, 0, false},
                      {"", 1, 10.0f, "h04baasan.ogg", 10.0f, 0, true}},
                     false};
const Ending ending5{
    "h05lastwoman.mp3", false, "", {{"h05womanface2.jpg", 6, 2.0f, "", 3.0f, 0, true}}, false};

// Rows are filled by position, so values must follow the field order of EpisodeTraits; two
// neighbouring strings swapped would still compile. Row order matters too, since lookup uses
// episode - 1 as the index.
const std::array<EpisodeTraits, 5> table{{
    {1, "horror01warauotoko", 2, 88, effects1, sharedMusic, effects1, false, "", "h01top.jpg",
     false, ending1},
    {2, "horror02hizumukoe", 3, 85, effects2, sharedMusic, effects2, false, "", "h02top.jpg", false,
     ending2},
    {3,
     "horror03chikakaidan",
     4,
     84,
     effects3,
     {"h03endkaisou.ogg", "h03doanozoku.ogg", "h03reiansasu.ogg"},
     effects3,
     false,
     "",
     "h03top.jpg",
     false,
     ending3},
    {4,
     "horror04uba",
     5,
     81,
     effects4,
     {"h04hikizuru.ogg", "h04roubahakken.ogg"},
     effects4,
     true,
     "",
     "h04top.jpg",
     false,
     ending4},
    {5,
     "horror05tsukuie",
     6,
     104,
     effects5,
     {"bgmcalling.mp3", "bgmend.mp3", "bgmrun.mp3", "h05office.mp3"},
     released5,
     false,
     "h05japaneseroom.jpg",
     "h05top.jpg",
     true,
     ending5},
}};

}  // namespace

const EpisodeTraits& episodeTraits(int episode) {
  assert(episode >= 1 && episode <= 5 && "episodes are numbered 1 to 5");
  // With asserts compiled out, at() still throws for a bad number: 0 wraps to a huge index, and 6
  // gives index 5, one past the end.
  return table.at(static_cast<std::size_t>(episode - 1));
}

std::vector<std::string> episodeSceneAssets(int episode) {
  const EpisodeTraits& t = episodeTraits(episode);
  std::vector<std::string> names{"bg_black.png", "batsu1.png", "batsu2.png", t.titlePicture};
  if (!t.preloadedPicture.empty()) names.push_back(t.preloadedPicture);
  names.insert(names.end(), t.effects.begin(), t.effects.end());
  names.insert(names.end(), t.music.begin(), t.music.end());
  // Names may repeat in the result: episode 2's ending sound, for example, is already among its
  // effects.
  for (const std::string& name : {t.ending.sound, t.ending.background})
    if (!name.empty()) names.push_back(name);
  for (const EndingTrack& track : t.ending.tracks)
    for (const std::string& name : {track.picture, track.sound})
      if (!name.empty()) names.push_back(name);
  if (episode == 3)
    names.insert(names.end(), std::begin(corridorPictures), std::end(corridorPictures));
  return names;
}
