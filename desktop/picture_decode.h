// picture_decode: a picture file decoded to 32-bit ARGB pixels at the size it is shown, holding
// as little as it can on the way, since a full-screen background is 3.7 MB decoded and the
// window shows it smaller. A JPEG is decoded by libjpeg at the smallest of its own scales
// (n/8) that is not smaller than the size asked, straight into 32-bit pixels; anything else
// (PNG) by SDL2_image whole. The rest of the way is SDL's linear stretch, the one the software
// renderer draws with. A picture of one colour is told as that colour, without pixels. May call
// libjpeg, SDL and SDL2_image; any thread.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "desktop/fonts.h"

namespace desktop {

struct DecodedPicture {
  SurfacePtr pixels;                 // ARGB8888; empty for a uniform picture or on failure
  std::optional<SDL_Color> uniform;  // every pixel is this colour
  explicit operator bool() const { return pixels || uniform; }
};

// The picture in `file` at width × height pixels (both at least 1), or at its own size when
// both are 0; empty when it cannot be decoded.
DecodedPicture decodePicture(const std::string& file, int width = 0, int height = 0);

}  // namespace desktop
