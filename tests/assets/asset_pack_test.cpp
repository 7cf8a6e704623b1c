// The committed asset pack: every picture and sound the game names must resolve through the
// game's search folders to the folder it belongs in, and be a real file of the kind its name
// says, sized or timed for the place the game uses it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_app.h"
#include "engine/file_search.h"

namespace fs = std::filesystem;

namespace {

// How the game uses a file; full-screen pictures are shown centred on the 720 x 1280 screen.
enum class Use {
  // Must measure exactly 720 x 1280, and no two may have the same contents.
  Screen,
  Logo,
  EpisodeButton,
  StartButton,
  ShareButton,
  CloseButton,
  // Checked to last 0.2 to 3.1 seconds.
  Effect,
  // Checked to last 10 to 40 seconds.
  Music
};

// One expected file: the bare name the search is asked for, the folder under the asset root where
// it must be found, and the use that decides which checks apply.
struct Asset {
  const char* name;
  const char* folder;
  Use use;
};

// Folder names relative to the asset root. They are joined into paths and into the keys of the
// stray-file check, so they must match the directories letter for letter.
constexpr const char* kTop = "GameTop";
constexpr const char* kLogo = "logo";
constexpr const char* kSelect = "Scenarios";
constexpr const char* kE1 = "h01warauotoko";
constexpr const char* kE2 = "h02hizumukoe";
constexpr const char* kE3 = "h03chika";
constexpr const char* kE4 = "h04uba";
constexpr const char* kE5 = "h05tsukuie";

// Every file the game names, listed by where it is used.
const Asset kAssets[] = {
    // logo scene
    {"logo_black.png", kLogo, Use::Screen},
    {"logo.png", kLogo, Use::Logo},
    // title scene
    {"top_tile.png", kTop, Use::Screen},
    {"original_button.png", kTop, Use::StartButton},
    {"bgm.ogg", kTop, Use::Music},
    // episode list
    {"top_original.jpg", kSelect, Use::Screen},
    {"horror01_button.png", kSelect, Use::EpisodeButton},
    {"horror02_button.png", kSelect, Use::EpisodeButton},
    {"horror03_button.png", kSelect, Use::EpisodeButton},
    {"horror04_button.png", kSelect, Use::EpisodeButton},
    {"horror05_button.png", kSelect, Use::EpisodeButton},
    {"facebook_share.png", kSelect, Use::ShareButton},
    // shared by the episodes
    {"bg_black.png", kTop, Use::Screen},
    {"batsu1.png", kTop, Use::CloseButton},
    {"batsu2.png", kTop, Use::CloseButton},
    {"bgmcalling.mp3", kTop, Use::Music},
    {"bgmend.mp3", kTop, Use::Music},
    {"bgmrun.mp3", kTop, Use::Music},
    // episode 1
    {"h01top.jpg", kE1, Use::Screen},
    {"h01okujou.jpg", kE1, Use::Screen},
    {"h01sakamichi.jpg", kE1, Use::Screen},
    {"h01sakaotoko.jpg", kE1, Use::Screen},
    {"h01sakaotoko2.jpg", kE1, Use::Screen},
    {"h01doa.jpg", kE1, Use::Screen},
    {"h01doahand.jpg", kE1, Use::Screen},
    {"h01doaaku1.jpg", kE1, Use::Screen},
    {"h01doame.jpg", kE1, Use::Screen},
    {"h01heya.jpg", kE1, Use::Screen},
    {"h01tegami.jpg", kE1, Use::Screen},
    {"h01doame2.jpg", kE1, Use::Screen},
    {"h01credit.jpg", kE1, Use::Screen},
    {"h01alarm.ogg", kE1, Use::Effect},
    {"h01ashi56.ogg", kE1, Use::Effect},
    {"h01bgm.ogg", kE1, Use::Effect},
    {"h01bomb.ogg", kE1, Use::Effect},
    {"h01chord.ogg", kE1, Use::Effect},
    {"h01dondon4.ogg", kE1, Use::Effect},
    {"h01gacyagacya.ogg", kE1, Use::Effect},
    {"h01knockdoor.ogg", kE1, Use::Effect},
    {"h01korosuke.ogg", kE1, Use::Effect},
    {"h01pinpon63.ogg", kE1, Use::Effect},
    {"h01warai.ogg", kE1, Use::Effect},
    {"h01waraiitazura.ogg", kE1, Use::Effect},
    // episode 2
    {"h02top.jpg", kE2, Use::Screen},
    {"h02shanai.jpg", kE2, Use::Screen},
    {"h02denwa.jpg", kE2, Use::Screen},
    {"h02door.jpg", kE2, Use::Screen},
    {"h02dookager.jpg", kE2, Use::Screen},
    {"h02rouka.jpg", kE2, Use::Screen},
    {"h02elevator.jpg", kE2, Use::Screen},
    {"h02kaodark.jpg", kE2, Use::Screen},
    {"h02kaidan.jpg", kE2, Use::Screen},
    {"h02heya.jpg", kE2, Use::Screen},
    {"h02kao.jpg", kE2, Use::Screen},
    {"h02credit.jpg", kE2, Use::Screen},
    {"h02are.ogg", kE2, Use::Effect},
    {"h02ashioto.ogg", kE2, Use::Effect},
    {"h02baritu.ogg", kE2, Use::Effect},
    {"h02bomb.ogg", kE2, Use::Effect},
    {"h02dennwa01.ogg", kE2, Use::Effect},
    {"h02doadondon.ogg", kE2, Use::Effect},
    {"h02explosion02.ogg", kE2, Use::Effect},
    {"h02explosion03.ogg", kE2, Use::Effect},
    {"h02kaidan.ogg", kE2, Use::Effect},
    {"h02kimoi.ogg", kE2, Use::Effect},
    {"h02pbell.ogg", kE2, Use::Effect},
    {"h02tutu.ogg", kE2, Use::Effect},
    {"h02waraigoe.ogg", kE2, Use::Effect},
    {"h02waraigoe1.ogg", kE2, Use::Effect},
    // episode 3 (h03endkaisou.ogg is preloaded as an effect too, but is played as looped music)
    {"h03top.jpg", kE3, Use::Screen},
    {"h03kyoushitsu.jpg", kE3, Use::Screen},
    {"h03pool.jpg", kE3, Use::Screen},
    {"h03ienomae.jpg", kE3, Use::Screen},
    {"h03byouin.jpg", kE3, Use::Screen},
    {"h03iriguchi.jpg", kE3, Use::Screen},
    {"h03rouka.jpg", kE3, Use::Screen},
    {"h03roukakage.jpg", kE3, Use::Screen},
    {"h03roukakao.jpg", kE3, Use::Screen},
    {"h03kaidanori.jpg", kE3, Use::Screen},
    {"h03reianrouka.jpg", kE3, Use::Screen},
    {"h03reianshitsu.jpg", kE3, Use::Screen},
    {"h03babaup.jpg", kE3, Use::Screen},
    {"h03kaidanagaru.jpg", kE3, Use::Screen},
    {"h03nurse.jpg", kE3, Use::Screen},
    {"h03credit.jpg", kE3, Use::Screen},
    {"h03endkao.jpg", kE3, Use::Screen},
    {"h03aruku.ogg", kE3, Use::Effect},
    {"h03hashiru.ogg", kE3, Use::Effect},
    {"h03kounai.ogg", kE3, Use::Effect},
    {"h03sakebi1.ogg", kE3, Use::Effect},
    {"h03sakebi2.ogg", kE3, Use::Effect},
    {"h03endkaisou.ogg", kE3, Use::Music},
    {"h03doanozoku.ogg", kE3, Use::Music},
    {"h03reiansasu.ogg", kE3, Use::Music},
    // episode 4
    {"h04top.jpg", kE4, Use::Screen},
    {"h0401.jpg", kE4, Use::Screen},
    {"h0402.jpg", kE4, Use::Screen},
    {"h0403.jpg", kE4, Use::Screen},
    {"h0404.jpg", kE4, Use::Screen},
    {"h0405.jpg", kE4, Use::Screen},
    {"h0405kurai.jpg", kE4, Use::Screen},
    {"h0406.jpg", kE4, Use::Screen},
    {"h0407.jpg", kE4, Use::Screen},
    {"h0408.jpg", kE4, Use::Screen},
    {"h040901.jpg", kE4, Use::Screen},
    {"h040902.jpg", kE4, Use::Screen},
    {"h0410.jpg", kE4, Use::Screen},
    {"h0411.jpg", kE4, Use::Screen},
    {"h04end.jpg", kE4, Use::Screen},
    {"h04baasan.ogg", kE4, Use::Effect},
    {"h04doasimeru.ogg", kE4, Use::Effect},
    {"h04kao01.ogg", kE4, Use::Effect},
    {"h04otokohimei.ogg", kE4, Use::Effect},
    {"h04taosu.ogg", kE4, Use::Effect},
    {"h04tataku.ogg", kE4, Use::Effect},
    {"h04hikizuru.ogg", kE4, Use::Music},
    {"h04roubahakken.ogg", kE4, Use::Music},
    // episode 5
    {"h05top.jpg", kE5, Use::Screen},
    {"h05office.jpg", kE5, Use::Screen},
    {"h05carroom.jpg", kE5, Use::Screen},
    {"h05street.jpg", kE5, Use::Screen},
    {"h05outdoors.jpg", kE5, Use::Screen},
    {"h05entrance.jpg", kE5, Use::Screen},
    {"h05outdoors2.jpg", kE5, Use::Screen},
    {"h05flooring.jpg", kE5, Use::Screen},
    {"h05japaneseroom.jpg", kE5, Use::Screen},
    {"h05stairs.jpg", kE5, Use::Screen},
    {"h05secondfloorcorridor.jpg", kE5, Use::Screen},
    {"h05secondfloorback.jpg", kE5, Use::Screen},
    {"h05secondfloorwindow.jpg", kE5, Use::Screen},
    {"h05standwoman.jpg", kE5, Use::Screen},
    {"h05newhouse.jpg", kE5, Use::Screen},
    {"h05newhousewoman.jpg", kE5, Use::Screen},
    {"h05womanface1.jpg", kE5, Use::Screen},
    {"h05womanface2.jpg", kE5, Use::Screen},
    {"h05call.mp3", kE5, Use::Effect},
    {"h05callout.mp3", kE5, Use::Effect},
    {"h05cargo.mp3", kE5, Use::Effect},
    {"h05ennjin.mp3", kE5, Use::Effect},
    {"h05looktwice.mp3", kE5, Use::Effect},
    {"h05patapata.mp3", kE5, Use::Effect},
    {"h05piano.mp3", kE5, Use::Effect},
    {"h05quickup.mp3", kE5, Use::Effect},
    {"h05run.mp3", kE5, Use::Effect},
    {"h05up.mp3", kE5, Use::Effect},
    {"h05walk.mp3", kE5, Use::Effect},
    {"h05womancallout.mp3", kE5, Use::Effect},
    {"h05endwomanlaughter.mp3", kE5, Use::Effect},
    {"h05lastwoman.mp3", kE5, Use::Effect},
    {"h05office.mp3", kE5, Use::Music},
    // the names episode 5's steps play, beside the names its initialisation preloads
    {"womancallout.mp3", kE5, Use::Effect},
    {"endwomanlaughter.mp3", kE5, Use::Effect},
    {"h05bgmcalling.mp3", kE5, Use::Music},
    {"h05bgmrun.mp3", kE5, Use::Music},
    {"h05bgmend.mp3", kE5, Use::Music},
};

// Kept as doubles because button places are fractions of them, such as 0.425 * 1280 = 544.
constexpr double kScreenW = 720, kScreenH = 1280;

// Binary mode keeps the bytes unchanged on every platform. A file that cannot be opened gives an
// empty string, which the header readers then turn down.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Takes what follows the last dot, so "h01top.jpg" gives "jpg". Without a dot, npos + 1 wraps to 0
// and the whole name comes back, which no reader accepts.
std::string extensionOf(std::string_view name) {
  return std::string(name.substr(name.rfind('.') + 1));
}

// Reads a big-endian number as PNG and JPEG store it: bytes 02 d0 give 720. The index is not
// checked, so callers must test the size first.
uint32_t be16(std::string_view b, size_t i) {
  // Going through uint8_t stops a byte of 0x80 or more from being sign-extended where char is
  // signed.
  return uint32_t(uint8_t(b[i])) << 8 | uint8_t(b[i + 1]);
}
uint32_t be32(std::string_view b, size_t i) { return be16(b, i) << 16 | be16(b, i + 2); }
// Reads `n` bytes, at most 8, with the lowest byte first, as Ogg and Vorbis store numbers. The
// loop starts at the highest byte and shifts it up: 44 ac 00 00 gives 0xac44 = 44100.
uint64_t le(std::string_view b, size_t i, int n) {
  uint64_t v = 0;
  for (int k = n - 1; k >= 0; --k) v = v << 8 | uint8_t(b[i + k]);
  return v;
}

struct Size {
  uint32_t w, h;
};

// PNG: the signature, then an IHDR chunk of 13 bytes with a size and a known colour type; the
// file ends with the IEND chunk, so a cut-off file is caught too.
std::optional<Size> pngSize(std::string_view b) {
  // 45 bytes is the least that holds the signature (8), the IHDR chunk (4 + 4 + 13 + 4) and the
  // IEND chunk (12). This also keeps the fixed offsets below within the file.
  if (b.size() < 45 || b.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) return {};
  // The last chunk is a zero length, its name and a checksum of 4 bytes, which is not compared.
  // The explicit 8 is needed because the literal starts with zero bytes and would otherwise count
  // as empty.
  if (b.substr(b.size() - 12, 8) != std::string_view("\0\0\0\0IEND", 8)) return {};
  if (be32(b, 8) != 13 || b.substr(12, 4) != "IHDR") return {};
  // The chunk's data starts at byte 16: width, height, bit depth, then colour type.
  Size s{be32(b, 16), be32(b, 20)};
  const int depth = uint8_t(b[24]), colour = uint8_t(b[25]);
  const bool knownColour = colour == 0 || colour == 2 || colour == 3 || colour == 4 || colour == 6;
  // A depth other than 8 or 16 passes only with colour type 3, the palette pictures.
  if (s.w == 0 || s.h == 0 || !knownColour || (depth != 8 && depth != 16 && colour != 3)) return {};
  return s;
}

// JPEG: SOI, then marker segments up to a start-of-frame that gives the size; the file ends with
// EOI, so a cut-off file is caught too.
std::optional<Size> jpegSize(std::string_view b) {
  // Four bytes are the least that hold both the start and the end marker, and they keep the
  // subtractions on the next line from wrapping.
  if (b.size() < 4 || uint8_t(b[0]) != 0xFF || uint8_t(b[1]) != 0xD8) return {};
  if (uint8_t(b[b.size() - 2]) != 0xFF || uint8_t(b[b.size() - 1]) != 0xD9) return {};
  size_t i = 2;
  // Four bytes must remain: the marker's two and the segment's length.
  while (i + 4 <= b.size()) {
    if (uint8_t(b[i]) != 0xFF) return {};
    const int marker = uint8_t(b[i + 1]);
    // A marker may be padded with extra 0xFF bytes, so move on by one and look again.
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    const size_t len = be16(b, i + 2);
    // The length counts its own two bytes but not the marker, so less than 2 is impossible. A
    // segment must also end within the file, which keeps the reads below in range.
    if (len < 2 || i + 2 + len > b.size()) return {};
    // C4, C8 and CC lie within the range of frame markers but do not start a frame: they are the
    // Huffman tables, a reserved code and the arithmetic coding settings.
    const bool sof =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      // Length (2), precision (1), height (2), width (2) and component count (1) make 8 bytes, the
      // least a frame header can have.
      if (len < 8) return {};
      // The height is stored before the width, so the later offset comes first here.
      Size s{be16(b, i + 7), be16(b, i + 5)};
      if (s.w == 0 || s.h == 0) return {};
      return s;
    }
    // Compressed data after a scan header is not divided into segments with lengths, so the walk
    // cannot go on past it.
    if (marker == 0xDA || marker == 0xD9) return {};  // image data or end before any frame
    // Skips the marker and the segment: from 2, a segment of length 16 leads to 20.
    i += 2 + len;
  }
  return {};
}

struct Sound {
  uint32_t rate;
  int channels;
  double seconds;
};

// Ogg Vorbis: a first page (BOS) whose first packet is the Vorbis identification header; the
// length is the last page's granule position in samples.
std::optional<Sound> oggVorbis(std::string_view b) {
  // 58 bytes are the page header (27), a segment table of one entry and the identification packet
  // (30). Byte 4 is the stream version, and bit 0x02 of byte 5 marks the first page of a stream.
  if (b.size() < 58 || b.substr(0, 4) != "OggS" || b[4] != 0 || !(uint8_t(b[5]) & 0x02)) return {};
  const size_t segments = uint8_t(b[26]);
  // The segment table has one byte per segment and sits between the fixed header and the packet,
  // so the packet's place depends on the count: 28 with one segment.
  const size_t packet = 27 + segments;
  // Checked again because a longer segment table moves the packet further back than the first size
  // test allowed for.
  if (b.size() < packet + 30 || b.substr(packet, 7) != std::string_view("\x01vorbis", 7)) return {};
  // After the 7 bytes of type and name come a 4-byte version, the channel count at 11 and the
  // sample rate at 12.
  Sound s{uint32_t(le(b, packet + 12, 4)), uint8_t(b[packet + 11]), 0};
  // Searching from the end finds the last page without walking through the ones before it.
  const size_t last = b.rfind("OggS");
  // Rejects a zero rate before the division below, and a last page cut off before the end of its
  // granule position, which takes bytes 6 to 13.
  if (s.rate == 0 || s.channels == 0 || last == std::string_view::npos || last + 14 > b.size()) {
    return {};
  }
  // A final position of 441000 at 44100 Hz means 10 seconds.
  s.seconds = double(le(b, last + 6, 8)) / s.rate;
  return s;
}

// MP3: an optional ID3v2 tag, then MPEG audio layer III frames back to back to the end (or to
// an ID3v1 tag); the length is the number of frames times the samples each holds.
std::optional<Sound> mp3(std::string_view b) {
  size_t i = 0;
  if (b.size() >= 10 && b.substr(0, 3) == "ID3") {
    // The tag's size uses only 7 bits of each byte and leaves out the 10-byte tag header. Size
    // bytes 0, 0, 0, 4 put the first frame at 14. A size beyond the end of the file skips the
    // loop, and the frame count then rejects it.
    i = 10 + ((size_t(b[6]) & 0x7F) << 21 | (size_t(b[7]) & 0x7F) << 14 |
              (size_t(b[8]) & 0x7F) << 7 | (size_t(b[9]) & 0x7F));
  }
  // Layer III bit rates in kbit/s, by the header's 4-bit index. Indexes 0 and 15 are turned down
  // before the lookup, so their zeros are never used.
  static const int kBitrates[2][16] = {
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},  // MPEG 1
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};     // MPEG 2, 2.5
  // The row is the raw version field: 0 is MPEG 2.5, 2 is MPEG 2 and 3 is MPEG 1. Row 1 is
  // reserved and refused below, so its zeros never become a divisor.
  static const int kRates[4][3] = {
      {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
  Sound s{0, 0, 0};
  long frames = 0;
  while (i + 4 <= b.size()) {
    // An ID3v1 tag is exactly the last 128 bytes, so "TAG" counts only at that distance from the
    // end.
    if (b.size() - i == 128 && b.substr(i, 3) == "TAG") break;
    const uint32_t h = be32(b, i);
    const int version = (h >> 19) & 3, layer = (h >> 17) & 3;
    const int bitrateIndex = (h >> 12) & 15, rateIndex = (h >> 10) & 3;
    // Eleven set bits mark the start of a frame, and a layer field of 1 stands for layer III.
    // There is no search for the next sync, so stray bytes between frames fail the file.
    if ((h >> 21) != 0x7FF || version == 1 || layer != 1 || bitrateIndex == 0 ||
        bitrateIndex == 15 || rateIndex == 3) {
      return {};
    }
    const bool mpeg1 = version == 3;
    const int rate = kRates[version][rateIndex];
    const int kbps = kBitrates[mpeg1 ? 0 : 1][bitrateIndex];
    // The integer division drops the fraction and the padding bit adds a byte where the encoder
    // needed one. At 64 kbit/s and 44100 Hz: 144 * 64 * 1000 / 44100 = 208.
    const size_t length = (mpeg1 ? 144 : 72) * kbps * 1000 / rate + ((h >> 9) & 1);
    // A rate of 0 means no frame has been read yet. The first frame fixes the rate and the
    // channels; channel mode 3 is mono and the other modes have two.
    if (s.rate == 0) s = {uint32_t(rate), ((h >> 6) & 3) == 3 ? 1 : 2, 0};
    // Rejects a change of rate in mid-file and a last frame that is cut short.
    if (uint32_t(rate) != s.rate || i + length > b.size()) return {};
    i += length;
    // An MPEG 1 frame holds 1152 samples per channel, the later versions 576.
    s.seconds += (mpeg1 ? 1152.0 : 576.0) / rate;
    ++frames;
  }
  // One frame header could match by chance; a second one found exactly where the first frame ends
  // makes that unlikely. Empty files and bare tags end here too.
  if (frames < 2) return {};
  return s;
}

// The reader is chosen by the name's extension, not by the contents, so a PNG saved as .jpg fails.
// The comparison is exact: "jpeg" or "JPG" finds no reader.
std::optional<Size> pictureSize(std::string_view ext, std::string_view bytes) {
  if (ext == "png") return pngSize(bytes);
  if (ext == "jpg") return jpegSize(bytes);
  return {};
}

std::optional<Sound> soundInfo(std::string_view ext, std::string_view bytes) {
  if (ext == "ogg") return oggVorbis(bytes);
  if (ext == "mp3") return mp3(bytes);
  return {};
}

// Defined by exclusion: a value added to Use counts as a picture unless it is named here.
bool isPicture(Use u) { return u != Use::Effect && u != Use::Music; }

// Gives each test a file search with the game's own search folders, rooted at the committed
// assets. Tests about lookup go through search_, while tests about contents read the listed folder
// directly with bytesOf.
class AssetPack : public ::testing::Test {
 protected:
  void SetUp() override {
    search_.setRoot(KAIKI_ASSETS_DIR);
    search_.setSearchPaths(GameApp::searchPaths());
  }
  std::string bytesOf(const Asset& a) const {
    // Goes past search_ on purpose of the table: the bytes come from the folder listed, even if
    // another folder has a file of that name.
    return readFile(fs::path(KAIKI_ASSETS_DIR) / a.folder / a.name);
  }
  Size sizeOf(const char* name) const {
    for (const Asset& a : kAssets) {
      if (std::string_view(a.name) == name) {
        // An unreadable picture does not return here; it falls through to the failure below.
        if (auto s = pictureSize(extensionOf(a.name), bytesOf(a))) return *s;
      }
    }
    // ADD_FAILURE records the error without leaving the function, so a 0 x 0 size is returned and
    // the calling test carries on.
    ADD_FAILURE() << "no picture size for " << name;
    return {0, 0};
  }
  engine::FileSearch search_;
};

TEST_F(AssetPack, EveryNamedFileResolvesThroughTheSearchFoldersToItsOwnFolder) {
  for (const Asset& a : kAssets) {
    const auto found = search_.resolve(a.name);
    // Has to be an ASSERT, since the next statement dereferences the result.
    ASSERT_TRUE(found) << a.name << " is not found through the search folders";
    // Both paths are normalised first, so that different spellings of one location compare equal.
    // A file of the same name in a folder searched earlier would show up here.
    EXPECT_EQ(fs::weakly_canonical(*found),
              fs::weakly_canonical(fs::path(KAIKI_ASSETS_DIR) / a.folder / a.name))
        << a.name << " resolves elsewhere than its folder " << a.folder;
  }
}

TEST_F(AssetPack, EveryFileIsARealPictureOrSoundOfTheKindItsNameSays) {
  for (const Asset& a : kAssets) {
    const std::string ext = extensionOf(a.name);
    const std::string bytes = bytesOf(a);
    if (isPicture(a.use)) {
      EXPECT_TRUE(pictureSize(ext, bytes)) << a.name << " is not a valid " << ext << " picture";
      // Pictures have no rate or length, so the sound checks are skipped.
      continue;
    }
    const auto sound = soundInfo(ext, bytes);
    // Stops the test at the first bad sound, because the checks below read through the optional.
    ASSERT_TRUE(sound) << a.name << " is not a valid " << ext << " sound";
    EXPECT_EQ(sound->rate, 44100u) << a.name;
    // Effects are short cues; music is long enough to loop under a page and short enough to
    // keep the pack small.
    if (a.use == Use::Effect) {
      EXPECT_GE(sound->seconds, 0.2) << a.name;
      // The margin over 3 seconds is for whole frames: 3 s at 44100 Hz needs 114.8 frames of 1152
      // samples, so 115 are written, or about 3.004 s.
      EXPECT_LE(sound->seconds, 3.1) << a.name;  // an MP3 ends on a whole frame
    } else {
      EXPECT_GE(sound->seconds, 10.0) << a.name;
      EXPECT_LE(sound->seconds, 40.0) << a.name;
    }
  }
}

TEST_F(AssetPack, FullScreenPicturesFillTheScreenAndNoTwoAreTheSameFile) {
  // Keyed by the full contents, so only byte-for-byte copies count as the same picture.
  std::map<std::string, std::string> seen;  // contents -> name
  for (const Asset& a : kAssets) {
    if (a.use != Use::Screen) continue;
    const std::string bytes = bytesOf(a);
    const auto size = pictureSize(extensionOf(a.name), bytes);
    ASSERT_TRUE(size) << a.name;
    EXPECT_EQ(size->w, 720u) << a.name;
    EXPECT_EQ(size->h, 1280u) << a.name;
    // emplace keeps the entry already there, so on a repeat `it` points to the earlier file and
    // the message can name both.
    const auto [it, fresh] = seen.emplace(bytes, a.name);
    EXPECT_TRUE(fresh) << a.name << " is the same file as " << it->second;
  }
}

// Buttons are placed by their centre; a button's size is its picture's size (times its scale).
TEST_F(AssetPack, ButtonsFitTheirPlacesOnTheScreen) {
  // A button's centre on the screen, with y counted upwards from the bottom edge, and the scale
  // applied to its picture.
  struct Place {
    const char* name;
    double x, y, scale;
    bool overLinkStrip;  // shown in a scene with the link strip along the bottom
  };
  // The strip's upper edge is at 0.203 * 1280 = 259.84, and buttons in scenes with the strip must
  // end above it.
  const double linkStripTop = (0.085 + 0.118) * kScreenH;
  const Place places[] = {
      {"original_button.png", 0.5 * kScreenW, 0.425 * kScreenH, 1, true},
      {"horror01_button.png", 0.5 * kScreenW, 0.765 * kScreenH, 1, true},
      {"horror02_button.png", 0.5 * kScreenW, 0.675 * kScreenH, 1, true},
      {"horror03_button.png", 0.5 * kScreenW, 0.585 * kScreenH, 1, true},
      {"horror04_button.png", 0.5 * kScreenW, 0.495 * kScreenH, 1, true},
      {"horror05_button.png", 0.5 * kScreenW, 0.405 * kScreenH, 1, true},
      {"facebook_share.png", 0.5 * kScreenW, 0.32 * kScreenH, 0.25, true},
      {"batsu1.png", 0.955 * kScreenW, 0.97 * kScreenH, 1, false},
      {"batsu2.png", 0.955 * kScreenW, 0.97 * kScreenH, 1, false},
      {"logo.png", 0.5 * kScreenW, 0.5 * kScreenH, 1, false},
  };
  std::map<std::string, std::pair<double, double>> spans;  // name -> (bottom, top) on screen
  for (const Place& p : places) {
    const Size s = sizeOf(p.name);
    // The share button is shown at a quarter of its picture's size, so the limits below apply to
    // the scaled size.
    const double w = s.w * p.scale, h = s.h * p.scale;
    EXPECT_GE(p.x - w / 2, 0) << p.name;
    // For batsu1.png the centre at 0.955 * 720 = 687.6 leaves 32.4 to the right edge, so the
    // picture can be at most 64 pixels wide.
    EXPECT_LE(p.x + w / 2, kScreenW) << p.name;
    EXPECT_LE(p.y + h / 2, kScreenH) << p.name;
    EXPECT_GE(p.y - h / 2, p.overLinkStrip ? linkStripTop : 0) << p.name << " reaches too low";
    EXPECT_GE(h, 24) << p.name << " is too small to press";
    if (std::string_view(p.name).starts_with("horror")) {
      // The centres of the episode buttons are 0.09 of the screen height apart, which is 115.2
      // pixels.
      EXPECT_LT(h, 0.09 * kScreenH) << p.name << " is taller than the step between episode buttons";
    }
    spans[p.name] = {p.y - h / 2, p.y + h / 2};
  }
  // Stacked buttons must not overlap: each episode button ends above the next one's top, and
  // the share button below the fifth.
  const char* column[] = {"horror01_button.png", "horror02_button.png", "horror03_button.png",
                          "horror04_button.png", "horror05_button.png", "facebook_share.png"};
  // Neighbours are compared in order from the top down. Each name here must also be in `places`,
  // or the map lookup would add a span of (0, 0) and compare with that.
  for (size_t i = 0; i + 1 < std::size(column); ++i) {
    EXPECT_GT(spans[column[i]].first, spans[column[i + 1]].second)
        << column[i] << " overlaps " << column[i + 1];
  }
  const Size up = sizeOf("batsu1.png"), down = sizeOf("batsu2.png");
  // Both states share one centre, so equal sizes keep the button's edges in place when it is
  // pressed.
  EXPECT_EQ(up.w, down.w);
  EXPECT_EQ(up.h, down.h);
}

TEST_F(AssetPack, PressedCloseButtonLooksDifferent) {
  // bytesOf needs only the name and the folder, so the two entries are written out here instead of
  // being looked up in the table.
  const Asset up{"batsu1.png", kTop, Use::CloseButton}, down{"batsu2.png", kTop, Use::CloseButton};
  EXPECT_NE(bytesOf(up), bytesOf(down));
}

// Episode 5 plays five sounds under other names than it preloads; both names hold one sound.
TEST_F(AssetPack, BothNamesOfEpisodeFivesSoundsHoldTheSameSound) {
  // Each pair is the name played, then the name preloaded.
  const std::pair<const char*, const char*> pairs[] = {
      {"womancallout.mp3", "h05womancallout.mp3"},
      {"endwomanlaughter.mp3", "h05endwomanlaughter.mp3"},
      {"h05bgmcalling.mp3", "bgmcalling.mp3"},
      {"h05bgmrun.mp3", "bgmrun.mp3"},
      {"h05bgmend.mp3", "bgmend.mp3"},
  };
  for (const auto& [played, preloaded] : pairs) {
    // Resolved through the search because the files of a pair can lie in different folders:
    // h05bgmrun.mp3 is in episode 5's, bgmrun.mp3 in the shared one.
    const auto a = search_.resolve(played), b = search_.resolve(preloaded);
    ASSERT_TRUE(a && b) << played << " / " << preloaded;
    EXPECT_EQ(readFile(*a), readFile(*b)) << played << " differs from " << preloaded;
  }
}

TEST_F(AssetPack, HoldsOnlyNamedFilesAndStaysSmall) {
  std::set<std::string> named;
  // The key includes the folder, so one name may appear in two folders, but not twice in the same
  // one.
  for (const Asset& a : kAssets) named.insert(std::string(a.folder) + "/" + a.name);
  // A set drops repeats, so a smaller count than the table's reveals a double entry.
  EXPECT_EQ(named.size(), std::size(kAssets)) << "a file is listed twice";
  uintmax_t total = 0;
  for (const auto& e : fs::recursive_directory_iterator(KAIKI_ASSETS_DIR)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), KAIKI_ASSETS_DIR);
    // Only a README.md directly under the root is exempt, since the relative path must match as a
    // whole; it is not counted in the total either.
    if (rel == "README.md") continue;
    // generic_string uses forward slashes on every platform, as the keys built above do.
    EXPECT_TRUE(named.count(rel.generic_string())) << rel << " is a file the game never names";
    total += e.file_size();
  }
  EXPECT_LT(total, 15'000'000u);
}

// The checks above are only as good as the header readers: each must turn down what is not
// its format.
TEST(AssetHeaders, ReadersAcceptTheirFormatAndRejectDamage) {
  using namespace std::string_literals;
  // The smallest file the reader takes, exactly 45 bytes, for a 720 x 1280 picture. The s suffix
  // keeps the zero bytes inside the literals, which a plain C string would end at. The IHDR
  // checksum is left as zeros because the reader does not compare it.
  const std::string png = "\x89PNG\r\n\x1a\n"s + "\0\0\0\x0dIHDR"s + "\0\0\x02\xd0\0\0\x05\0"s +
                          "\x08\x02\0\0\0"s + "\0\0\0\0"s + "\0\0\0\0IEND\xae\x42\x60\x82"s;
  const std::string jfif = "\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0"s;
  // Height 05 00 comes before width 02 d0: 1280, then 720.
  const std::string sof = "\xff\xc0\0\x11\x08\x05\0\x02\xd0\x03\x01\x22\0\x02\x11\x01\x03\x11\x01"s;
  // The scan header, two bytes standing for image data, then the end marker, which the cut-off
  // case below removes by keeping 12 of the 14 bytes.
  const std::string sos = "\xff\xda\0\x08\x01\x01\0\0\x3f\0"s + "\x12\x34\xff\xd9"s;
  std::string vorbisId =
      "\x01vorbis"s + "\0\0\0\0"s + "\x01"s + "\x44\xac\0\0"s + std::string(15, '\0');
  // The 20 zeros fill bytes 6 to 25, so the segment count of 1 lands on byte 26 and the packet
  // starts at 28. The granule position is among those zeros, so the length reads as 0 seconds.
  const std::string oggPage = "OggS\0\x02"s + std::string(20, '\0') + "\x01\x1e"s + vorbisId;
  std::string frame(208, '\0');  // MPEG 1 layer III, 64 kbit/s, 44.1 kHz, mono
  // 0xfb holds the last sync bits, MPEG 1 and layer III; 0x50 holds bit rate index 5 and rate
  // index 0, without padding; 0xc0 is mono. The frame length from this header must be the 208
  // bytes above, or the second frame would not be found.
  frame.replace(0, 4, "\xff\xfb\x50\xc0"s);
  struct Case {
    const char* what;
    std::string ext, bytes;
    bool valid;
  };
  // Valid and damaged inputs side by side. The damaged ones are mostly built from the valid
  // pieces, so a change to a piece affects several cases.
  const Case cases[] = {
      {"png", "png", png, true},
      {"png, bad signature", "png", "\x89PNX" + png.substr(4), false},
      {"png cut off before its end", "png", png.substr(0, png.size() - 12), false},
      {"png named jpg", "jpg", png, false},
      {"jpeg", "jpg", jfif + sof + sos, true},
      {"jpeg without a frame", "jpg", jfif + sos, false},
      {"jpeg cut off before its end", "jpg", jfif + sof + sos.substr(0, 12), false},
      {"jpeg, broken segment length", "jpg", "\xff\xd8\xff\xe0\xff\xff"s, false},
      {"ogg vorbis", "ogg", oggPage, true},
      {"ogg of another codec", "ogg",
       "OggS\0\x02"s + std::string(20, '\0') + "\x01\x1e\x80theora" + std::string(30, '\0'), false},
      {"mp3", "mp3", frame + frame, true},
      {"mp3 behind an id3 tag", "mp3", "ID3\x03\0\0\0\0\0\x04"s + "abcd" + frame + frame, true},
      {"mp3 cut inside a frame", "mp3", frame + frame.substr(0, 100), false},
      {"mp3 of random bytes", "mp3", std::string(416, '\x55'), false},
  };
  for (const Case& c : cases) {
    const bool picture = c.ext == "png" || c.ext == "jpg";
    // Goes through the same choice by extension as the asset tests, so the wrongly named file is
    // covered as well.
    const bool ok = picture ? bool(pictureSize(c.ext, c.bytes)) : bool(soundInfo(c.ext, c.bytes));
    EXPECT_EQ(ok, c.valid) << c.what;
  }
  // Acceptance alone would not show a misread field, so the values are compared too; width and
  // height differ, which would reveal a swap.
  const auto s = pictureSize("jpg", jfif + sof + sos);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->w, 720u);
  EXPECT_EQ(s->h, 1280u);
  const auto v = soundInfo("ogg", oggPage);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->rate, 44100u);
  EXPECT_EQ(v->channels, 1);
}

}  // namespace
