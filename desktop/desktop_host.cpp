/*
 * Serves the game's calls to its host class: callStaticMethod records each call, checks it against
 * the method table and turns it into an action on the overlay, the clipboard or an opener process.
 * Traffic the other way starts in the overlay, whose onNative callback is wired to callNative
 * while the host lives. The constructor fills in each option function left empty, so the other
 * methods call them unchecked. Started openers stay in openers_ until reapOpeners collects them,
 * which openLink and the destructor do without waiting.
 */
#include "desktop/desktop_host.h"

#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "engine/trace.h"

// POSIX leaves this declaration to the program; posix_spawnp gets it so that the opener runs in
// our environment (DISPLAY, PATH and so on).
extern char** environ;

namespace desktop {

namespace {

// Null when the argument is missing or holds another type, so a malformed call does nothing
// instead of throwing. The result points into `args`.
const int* intArg(const std::vector<engine::HostValue>& args, std::size_t i) {
  return i < args.size() ? std::get_if<int>(&args[i]) : nullptr;
}

const std::string* stringArg(const std::vector<engine::HostValue>& args, std::size_t i) {
  return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

}  // namespace

DesktopHost::DesktopHost(std::string classPath, std::map<std::string, std::string> methods,
                         HostOverlay& overlay, std::string shareText, DesktopHostOptions options)
    : SingleClassHost(std::move(classPath), std::move(methods)),
      overlay_(overlay),
      shareText_(std::move(shareText)),
      options_(std::move(options)) {
  // An empty std::function would throw when called, so defaults go in here, once, before anything
  // can log.
  if (!options_.log)
    options_.log = [](const std::string& tag, const std::string& text) {
      std::cerr << tag << ": " << text << '\n';
    };
  if (!options_.clock)
    options_.clock = [] { return static_cast<double>(SDL_GetTicks64()) / 1000.0; };
  if (!options_.setClipboard)
    options_.setClipboard = [](const std::string& text) {
      return SDL_SetClipboardText(text.c_str()) == 0;
    };
  // callNative is looked up at the time of the choice, so it may be set after construction. The
  // lambda holds `this`, which is why the destructor has to take it back.
  overlay_.onNative = [this](const std::string& name) {
    if (callNative)
      callNative(name);
    else
      log("no way to call the native method " + name);
  };
}

DesktopHost::~DesktopHost() {
  overlay_.onNative = nullptr;
  // Openers still running are left to end on their own; blocking here could hang the exit.
  reapOpeners(false);
}

// Calls are recorded before the check, so those refused show up in the record as well. A signature
// ending in ")Z" is JNI's for a boolean result and gets false; the rest get an empty value.
engine::HostValue DesktopHost::callStaticMethod(int classRef, const std::string& name,
                                                const std::string& signature,
                                                const std::vector<engine::HostValue>& args) {
  record(name, signature, args);
  if (!hasStaticMethod(classRef, name, signature)) {
    log("no static method " + name + signature);
    return std::monostate{};
  }

  if (name == "SceneChange") {
    if (const int* code = intArg(args, 0)) {
      sceneCode_ = *code;
      // A menu left open from the scene before would offer the wrong items.
      if (overlay_.menuScene() && *overlay_.menuScene() != *code) overlay_.closeMenu();
    }
  } else if (name == "OriginalMenu") {
    if (const int* code = intArg(args, 0)) overlay_.openMenu(*code);
  } else if (name == "AppLink") {
    const std::string* url = stringArg(args, 0);
    // A missing address becomes the empty string, which openLink refuses and logs like other bad
    // ones.
    openLink(url ? *url : std::string());
  } else if (name == "isConnected") {
    // No web engine on the desktop: the game shows its offline band.
    return false;
  } else if (name == "facebookShare") {
    share();
  }
  // googleplusVisible / googleplusInvisible: that button has nothing to show here.

  if (signature.ends_with(")Z")) return false;
  return std::monostate{};
}

void DesktopHost::showMessageBox(const std::string& message, const std::string& title) {
  boxes_.emplace_back(message, title);
  // This exact pair is a command rather than text for the player. Other boxes appear as a notice
  // with the message alone; the title is kept only in boxes_.
  if (message == "ExitAd" && title == "command")
    overlay_.askQuit();
  else
    overlay_.notice(message, noticeSeconds, now());
}

void DesktopHost::writeLog(const std::string& tag, const std::string& text) {
  options_.log(tag, text);
}

void DesktopHost::log(const std::string& text) { options_.log("DesktopHost", text); }

double DesktopHost::now() const { return options_.clock(); }

bool DesktopHost::isOpenableUrl(const std::string& url) {
  std::size_t rest = 0;
  for (const char* scheme : {"http://", "https://"}) {
    const std::size_t n = std::strlen(scheme);
    if (url.size() > n && SDL_strncasecmp(url.c_str(), scheme, n) == 0) rest = n;
  }
  if (rest == 0 || url[rest] == '/') return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

void DesktopHost::openLink(const std::string& url) {
  if (!isOpenableUrl(url)) {
    log("AppLink refused, not an http or https address: \"" + engine::printable(url) + "\"");
    return;
  }
  // Collecting here keeps ended openers from piling up as zombies over a long session.
  reapOpeners(false);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The opener starts with no signal blocked or ignored, whatever this process set up.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // argv takes writable char pointers, so both strings are copied; the copies must live until the
  // spawn returns.
  std::string program = options_.opener;
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  // The browser it starts outlives us: it must not inherit our descriptors (the settings
  // file, the display and audio connections), whether or not they were opened close-on-exec.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // Descriptors 0 to 2 stay open, so what the opener prints still goes where our own output goes.
  posix_spawn_file_actions_addclosefrom_np(&files, 3);
  pid_t pid = 0;
  // The error comes back as the return value, not in errno, hence strerror(rc) below.
  const int rc = posix_spawnp(&pid, program.c_str(), &files, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);

  if (rc != 0) {
    log("cannot start " + program + " to open a link: " + std::strerror(rc));
    overlay_.notice("Could not open the link", noticeSeconds, now());
    return;
  }
  // Success means only that the opener started; its exit status is not looked at later.
  openers_.push_back(pid);
  overlay_.notice("Opening the link in the browser", noticeSeconds, now());
}

void DesktopHost::share() {
  if (options_.setClipboard(shareText_)) {
    overlay_.notice("Share text copied to the clipboard", noticeSeconds, now());
  } else {
    log(std::string("cannot set the clipboard: ") + SDL_GetError());
    overlay_.notice("Could not copy the share text", noticeSeconds, now());
  }
}

std::size_t DesktopHost::reapOpeners(bool wait) {
  // Without `wait`, waitpid gives 0 for a child still running and its entry stays: of three
  // openers with one ended, two remain and 2 is returned.
  std::erase_if(openers_, [wait](pid_t pid) {
    int status = 0;
    pid_t r;
    do {
      r = waitpid(pid, &status, wait ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    // Ended, or already collected by someone else (ECHILD).
    return r == pid || r < 0;
  });
  return openers_.size();
}

}  // namespace desktop
