// Pictures decoded at the size they are shown: JPEG (libjpeg's own scales and a stretch for
// the rest) and PNG give the size asked with the picture's colours where they belong, a
// picture of one colour is told as that colour without pixels, and what is not a picture
// gives nothing.
#include "desktop/picture_decode.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/desktop/desktop_fixture.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Left half red, right half blue, 160 × 96.
desktop::SurfacePtr halves() {
  desktop::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 160, 96, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 230, 20, 20, 255));
  // Painted over the red fill, so columns 0 to 79 stay red and 80 to 159 turn blue.
  const SDL_Rect right{80, 0, 80, 96};
  SDL_FillRect(s.get(), &right, SDL_MapRGBA(s->format, 20, 20, 230, 255));
  return s;
}

// Reads one pixel through the surface's own format, so the same call works for any 32-bit channel
// order. It copies four bytes, so the surface must have four bytes per pixel, and x and y must lie
// inside it. Rows are stepped by pitch because they may be padded.
std::array<int, 3> at(const SDL_Surface& s, int x, int y) {
  Uint32 v = 0;
  std::memcpy(&v, static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4, 4);
  SDL_Color c;
  SDL_GetRGBA(v, s.format, &c.r, &c.g, &c.b, &c.a);
  return {c.r, c.g, c.b};
}

// The tolerance holds for each channel by itself and is inclusive: with 24, a red of 230 may come
// back as low as 206.
bool near(const std::array<int, 3>& a, const std::array<int, 3>& b, int tolerance) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  return true;
}

class PictureDecode : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test works on a half-written pair
  // of files.
  void SetUp() override {
    desktop_test::libraries();
    desktop::SurfacePtr picture = halves();
    ASSERT_EQ(IMG_SavePNG(picture.get(), png.c_str()), 0) << IMG_GetError();
    ASSERT_EQ(IMG_SaveJPG(picture.get(), jpeg.c_str(), 95), 0) << IMG_GetError();
  }
  // Must stay declared before the two paths: members are initialised in declaration order, and
  // both paths are built from it.
  test_support::TempDir dir;
  const fs::path png = dir.path() / "halves.png";
  const fs::path jpeg = dir.path() / "halves.jpg";
};

TEST_F(PictureDecode, EachFileAtTheSizeAskedWithItsColoursInPlace) {
  // The source is 5:3. The list has its own size twice (0 by 0 and spelled out), an exact half, a
  // shrink in between, one that changes the proportions (37 by 61), a doubling and a single pixel.
  const struct {
    int w, h;
  } sizes[] = {{0, 0}, {160, 96}, {80, 48}, {100, 60}, {37, 61}, {320, 192}, {1, 1}};
  for (const fs::path& file : {png, jpeg}) {
    for (const auto& size : sizes) {
      SCOPED_TRACE(file.filename().string() + " at " + std::to_string(size.w) + "x" +
                   std::to_string(size.h));
      desktop::DecodedPicture d = desktop::decodePicture(file.string(), size.w, size.h);
      ASSERT_TRUE(d.pixels);
      EXPECT_FALSE(d.uniform);
      const int w = size.w ? size.w : 160, h = size.h ? size.h : 96;
      EXPECT_EQ(d.pixels->w, w);
      EXPECT_EQ(d.pixels->h, h);
      EXPECT_EQ(d.pixels->format->format, SDL_PIXELFORMAT_ARGB8888);
      // At one pixel wide both samples below would land on the same column, so only size and
      // format are checked.
      if (w < 8) continue;
      // Samples an eighth in from each side, away from the middle where scaling mixes the colours:
      // at width 100 these are columns 12 and 87, with the seam at 50.
      EXPECT_TRUE(near(at(*d.pixels, w / 8, h / 2), {230, 20, 20}, 24));
      EXPECT_TRUE(near(at(*d.pixels, w - 1 - w / 8, h / 2), {20, 20, 230}, 24));
    }
  }
}

TEST_F(PictureDecode, APictureOfOneColourIsThatColourWithoutPixels) {
  const fs::path grey = dir.path() / "grey.png";
  desktop_test::writeSolidPng(grey, 720, 1280, {40, 50, 60, 255});
  for (const auto& [w, h] : {std::pair{0, 0}, {450, 800}}) {
    desktop::DecodedPicture d = desktop::decodePicture(grey.string(), w, h);
    EXPECT_FALSE(d.pixels);
    ASSERT_TRUE(d.uniform);
    EXPECT_EQ(d.uniform->r, 40);
    EXPECT_EQ(d.uniform->g, 50);
    EXPECT_EQ(d.uniform->b, 60);
    EXPECT_EQ(d.uniform->a, 255);
  }
  // A palette picture of one colour, as the game's black backgrounds are.
  desktop::SurfacePtr indexed(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 8, SDL_PIXELFORMAT_INDEX8));
  SDL_Color black{0, 0, 0, 255};
  // Entry 0 alone is set, and the fill below gives every pixel that index.
  SDL_SetPaletteColors(indexed->format->palette, &black, 0, 1);
  SDL_FillRect(indexed.get(), nullptr, 0);
  const fs::path palette = dir.path() / "black.png";
  ASSERT_EQ(IMG_SavePNG(indexed.get(), palette.c_str()), 0);
  desktop::DecodedPicture d = desktop::decodePicture(palette.string(), 30, 30);
  ASSERT_TRUE(d.uniform);
  EXPECT_EQ(d.uniform->r + d.uniform->g + d.uniform->b, 0);
}

TEST_F(PictureDecode, WhatIsNotAPictureGivesNothing) {
  // The length is 4 escaped bytes plus the 7 letters.
  const std::string jpegStart("\xFF\xD8\xFF\xE0garbage", 11);
  const struct {
    const char* name;
    std::string content;
  } files[] = {{"garbage.png", std::string(300, 'x')},
               {"empty.jpg", ""},
               {"header-only.jpg", jpegStart},
               {"png-signature.png", std::string("\x89PNG\r\n\x1a\n", 8)}};
  for (const auto& f : files) {
    test_support::writeFile(dir.path() / f.name, f.content);
    EXPECT_FALSE(desktop::decodePicture((dir.path() / f.name).string(), 40, 40)) << f.name;
  }
  EXPECT_FALSE(desktop::decodePicture((dir.path() / "missing.jpg").string()));
  // A directory with a picture's name exists, so a check for existence alone would not turn it
  // away.
  fs::create_directory(dir.path() / "folder.jpg");
  EXPECT_FALSE(desktop::decodePicture((dir.path() / "folder.jpg").string()));
}

}  // namespace
