/*
 * Starts SDL, then fonts, then images, undoing the earlier steps if a later one fails; a count of
 * open sessions decides when the shared shutdown runs.
 */
#include "desktop/sdl_session.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace desktop {

namespace {
// IMG_Quit is not counted: only the outermost session may call it.
int openSessions = 0;
constexpr int imageFormats = IMG_INIT_JPG | IMG_INIT_PNG;
}  // namespace

std::unique_ptr<SdlSession> SdlSession::open(Subsystems subsystems, std::string& error) {
  Uint32 flags = 0;
  if (subsystems == Subsystems::video || subsystems == Subsystems::videoAndAudio)
    flags |= SDL_INIT_VIDEO;
  if (subsystems == Subsystems::audio || subsystems == Subsystems::videoAndAudio)
    flags |= SDL_INIT_AUDIO;
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(flags) != 0) {
    error = std::string("cannot start SDL: ") + SDL_GetError();
    return nullptr;
  }
  if (TTF_Init() != 0) {
    error = std::string("cannot start the font library: ") + TTF_GetError();
    SDL_QuitSubSystem(flags);
    // This session is not counted yet, so zero means no other session still needs SDL.
    if (openSessions == 0) SDL_Quit();
    return nullptr;
  }
  // The result is a mask of the formats ready, so PNG without JPEG also counts as failure.
  if ((IMG_Init(imageFormats) & imageFormats) != imageFormats) {
    error = std::string("cannot start the image library (JPEG and PNG): ") + IMG_GetError();
    TTF_Quit();
    SDL_QuitSubSystem(flags);
    if (openSessions == 0) SDL_Quit();
    return nullptr;
  }
  ++openSessions;
  return std::unique_ptr<SdlSession>(new SdlSession(flags));
}

SdlSession::~SdlSession() {
  // Counted down first, so the last session sees 0 below; with two open, the first to end sees 1
  // and leaves the image library running.
  --openSessions;
  TTF_Quit();
  SDL_QuitSubSystem(flags_);
  if (openSessions == 0) {
    IMG_Quit();
    SDL_Quit();
  }
}

}  // namespace desktop
