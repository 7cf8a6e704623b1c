#include "desktop/picture_decode.h"

#include <SDL_image.h>
// libjpeg's header needs stdio's FILE declared first.
#include <jpeglib.h>
#include <cstdio>

#include <csetjmp>
#include <cstring>

#include "engine/file_io.h"

namespace desktop {

namespace {

// Larger files are not pictures of this game.
constexpr std::size_t maxPictureBytes = 64u << 20;

// libjpeg reports a broken file through error_exit, which must not return: it jumps back.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

[[noreturn]] void jpegFailed(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1);
}

void jpegSilent(j_common_ptr) {}

bool isJpeg(const std::string& bytes) {
  return bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xD8 &&
         static_cast<unsigned char>(bytes[2]) == 0xFF;
}

// The JPEG at libjpeg's smallest scale n/8 with both sides at least width × height (its own
// size for 0 × 0), as 32-bit pixels; nullptr when libjpeg cannot (CMYK, a cut file).
SDL_Surface* decodeJpeg(const std::string& bytes, int width, int height) {
  jpeg_decompress_struct info;
  JpegError error;
  SDL_Surface* volatile out = nullptr;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpegFailed;
  error.manager.output_message = jpegSilent;
  // Nothing with a destructor lives in this function: the jump passes over no C++ frame.
  if (setjmp(error.back)) {
    jpeg_destroy_decompress(&info);
    if (out) SDL_FreeSurface(out);
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // ARGB8888 is a native 32-bit word: its bytes in memory depend on the byte order.
  info.out_color_space = SDL_BYTEORDER == SDL_LIL_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
  info.scale_num = 8;
  info.scale_denom = 8;
  if (width > 0 && height > 0) {
    const auto scaledSide = [](JDIMENSION side, unsigned n) { return (side * n + 7) / 8; };
    for (unsigned n = 1; n <= 16; ++n) {
      info.scale_num = n;
      if (scaledSide(info.image_width, n) >= static_cast<JDIMENSION>(width) &&
          scaledSide(info.image_height, n) >= static_cast<JDIMENSION>(height))
        break;
    }
  }
  jpeg_start_decompress(&info);
  out = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(info.output_width),
                                       static_cast<int>(info.output_height), 32,
                                       SDL_PIXELFORMAT_ARGB8888);
  if (!out) std::longjmp(error.back, 1);
  auto* pixels = static_cast<unsigned char*>(out->pixels);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels + static_cast<std::size_t>(info.output_scanline) * out->pitch;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return out;
}

// The colour of every pixel, when they are all one (a colour key makes some transparent: not
// looked at).
std::optional<SDL_Color> uniformColour(SDL_Surface* s) {
  if (s->w <= 0 || s->h <= 0 || SDL_HasColorKey(s) || SDL_LockSurface(s) != 0) return std::nullopt;
  const int bytes = s->format->BytesPerPixel;
  const auto* first = static_cast<const unsigned char*>(s->pixels);
  bool same = true;
  for (int y = 0; y < s->h && same; ++y) {
    const unsigned char* row = first + static_cast<std::size_t>(y) * s->pitch;
    for (int x = 0; x < s->w && same; ++x) same = std::memcmp(row + x * bytes, first, bytes) == 0;
  }
  SDL_Color c{0, 0, 0, 255};
  if (same && s->format->palette) {
    SDL_GetRGBA(first[0], s->format, &c.r, &c.g, &c.b, &c.a);
  } else if (same) {
    Uint32 argb = 0;
    same = SDL_ConvertPixels(1, 1, s->format->format, first, s->pitch, SDL_PIXELFORMAT_ARGB8888,
                             &argb, 4) == 0;
    c = {static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
         static_cast<Uint8>(argb >> 24)};
  }
  SDL_UnlockSurface(s);
  if (!same) return std::nullopt;
  return c;
}

}  // namespace

DecodedPicture decodePicture(const std::string& file, int width, int height) {
  DecodedPicture out;
  std::string error;
  const auto bytes = engine::readRegularFile(file, maxPictureBytes, error);
  if (!bytes) return out;
  SurfacePtr decoded;
  if (isJpeg(*bytes)) decoded.reset(decodeJpeg(*bytes, width, height));
  if (!decoded) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    decoded.reset(source ? IMG_Load_RW(source, 1) : nullptr);
  }
  if (!decoded) return out;
  if ((out.uniform = uniformColour(decoded.get()))) return out;
  if (decoded->format->format != SDL_PIXELFORMAT_ARGB8888) {
    decoded.reset(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!decoded) return out;
  }
  if ((width > 0 && height > 0) && (decoded->w != width || decoded->h != height)) {
    SurfacePtr scaled(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!scaled || SDL_SoftStretchLinear(decoded.get(), nullptr, scaled.get(), nullptr) != 0)
      return out;
    decoded = std::move(scaled);
  }
  out.pixels = std::move(decoded);
  return out;
}

}  // namespace desktop
