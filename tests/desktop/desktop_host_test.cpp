// The desktop host and its overlay: what each host call does, links opened through a fake
// opener program, menu choices reaching the game's native methods, the quit question, notices,
// the clipboard, ad placeholders and drawing into an offscreen software renderer.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <thread>

#include "desktop/desktop_host.h"
#include "desktop/host_overlay.h"
#include "engine/ads.h"
#include "engine/host_bridge.h"
#include "engine/trace.h"

namespace {

namespace fs = std::filesystem;
using desktop::DesktopHost;
using desktop::HostOverlay;
using engine::HostValue;

// The host is built with this one path and the lookups compare it exactly:
// "org/example/hostactivity" is not found.
const std::string classPath = "org/example/HostActivity";
// Method names map to JNI signatures: "(I)V" takes an int and returns nothing, "()Z" returns a
// boolean. The host is built from this table and Rig::call reads its signatures from it too, so a
// method added here becomes callable in both places.
const std::map<std::string, std::string> methods{
    {"SceneChange", "(I)V"},        {"OriginalMenu", "(I)V"}, {"AppLink", "(Ljava/lang/String;)V"},
    {"isConnected", "()Z"},         {"facebookShare", "()V"}, {"googleplusVisible", "()V"},
    {"googleplusInvisible", "()V"},
};
// The non-ASCII characters make the clipboard cases cover UTF-8 text as well.
const std::string shareText = "怪奇 — a share text";

// SDL's video (offscreen, for the clipboard) and the font library, once for all cases.
class SdlEnvironment : public ::testing::Environment {
 public:
  // The hint has to come before SDL_Init, which picks the video driver. A failed ASSERT leaves
  // SetUp at once, so TTF_Init is not tried when SDL did not start.
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  }
  void TearDown() override {
    TTF_Quit();
    SDL_Quit();
  }
};
// Initialising this variable registers the environment before main reaches RUN_ALL_TESTS.
// GoogleTest takes ownership of the object and deletes it, so nothing here may.
const auto* const sdlEnvironment = ::testing::AddGlobalTestEnvironment(new SdlEnvironment);

// A host with its overlay, a settable clock, a swappable clipboard and the log kept.
struct Rig {
  // The overlay gets no font, so cases using Rig check state and input rather than text. The
  // callbacks capture this, which ties them to the Rig's address: a Rig must not be copied or
  // moved.
  explicit Rig(std::string opener = "/bin/true", engine::AdModule* ads = nullptr)
      : overlay(nullptr, ads),
        host(classPath, methods, overlay, shareText, options(std::move(opener))),
        bridge(host, trace) {
    host.callNative = [this](const std::string& name) { natives.push_back(name); };
    overlay.onQuit = [this] { ++quits; };
  }
  // Waits for opener programs still running before the members go. The destructor body runs ahead
  // of member destruction, so the log and the overlay still exist while the host finishes.
  ~Rig() { host.reapOpeners(true); }

  desktop::DesktopHostOptions options(std::string opener) {
    desktop::DesktopHostOptions o;
    o.opener = std::move(opener);
    o.log = [this](const std::string& tag, const std::string& text) {
      logs.push_back(tag + ": " + text);
    };
    // Read on each call instead of being copied once, so a case can set rig.clock after
    // construction and the next notice starts from the new time.
    o.clock = [this] { return clock; };
    // With clipboardWorks false the stored text stays untouched and the host is told of the
    // failure, which is how a case reaches the host's error path.
    o.setClipboard = [this](const std::string& text) {
      if (!clipboardWorks) return false;
      clipboard = text;
      return true;
    };
    return o;
  }

  // The game's way in: look the method up by its signature, call it, release it.
  HostValue call(const std::string& name, std::vector<HostValue> args = {}) {
    // methods.at throws std::out_of_range for a name missing from the table, so a misspelt name
    // fails the case instead of passing quietly. The handle found is released when this function
    // returns, which lets cases expect openClassRefs() to be 0 afterwards.
    auto method = bridge.findStaticMethod(classPath, name, methods.at(name));
    EXPECT_TRUE(method) << name;
    return method ? bridge.call(*method, args) : HostValue{};
  }

  // Both halves must be taken by the overlay, so this only fits while something is open. If the
  // press already closes the overlay, the release is still expected to be taken.
  void click(engine::Point p) {
    EXPECT_TRUE(overlay.handlePointer(p, true));
    EXPECT_TRUE(overlay.handlePointer(p, false));
  }
  // Like click(), press and release must both be taken, even when the press closes what was open.
  void key(SDL_Keycode k) {
    EXPECT_TRUE(overlay.handleKey(k, true));
    EXPECT_TRUE(overlay.handleKey(k, false));
  }

  double clock = 100;
  bool clipboardWorks = true;
  std::string clipboard;
  std::vector<std::string> logs;
  std::vector<std::string> natives;
  int quits = 0;
  engine::Trace trace;
  // Declaration order is construction order: the overlay comes before the host that is handed it,
  // and the host and the trace before the bridge that uses them. Destruction runs the other way
  // round, so none of them outlives what it was given. The log and clock that the host's options
  // reach also stand above it.
  HostOverlay overlay;
  DesktopHost host;
  engine::HostBridge bridge;
};

engine::Point centre(const engine::Rect& r) {
  return {r.minX() + r.size.width / 2, r.minY() + r.size.height / 2};
}

// Something the player does to the overlay.
using Act = std::function<void(Rig&)>;
// Wraps the key in a function so that a table row can hold an input before the Rig it will act on
// exists.
Act press(SDL_Keycode key) {
  return [key](Rig& rig) { rig.key(key); };
}
Act clickAt(engine::Point p) {
  return [p](Rig& rig) { rig.click(p); };
}
// Takes a pointer to the member function, not a rectangle, because the rows are built before any
// overlay exists. The rectangle is worked out when the act runs, from the overlay as it is then.
Act clickOn(engine::Rect (HostOverlay::*rect)() const) {
  return [rect](Rig& rig) { rig.click(centre((rig.overlay.*rect)())); };
}

// Settings handled by the host itself give an empty string here, so positions still match those
// from labelsOf.
std::vector<std::string> nativesOf(const std::vector<HostOverlay::MenuItem>& items) {
  std::vector<std::string> out;
  for (const auto& item : items) out.push_back(item.native);
  return out;
}

std::vector<std::string> labelsOf(const std::vector<HostOverlay::MenuItem>& items) {
  std::vector<std::string> out;
  for (const auto& item : items) out.push_back(item.label);
  return out;
}

// An episode's menu: the game's three commands with the host's auto-read settings before the
// way out.
const std::vector<std::string> episodeNatives{"logView", "hiddeMessage", "", "", "TitleBack"};
// Entries line up with episodeNatives by index. Items 2 and 3 have an empty native name because
// choosing them changes a host setting; their labels show the values a new overlay starts with,
// off and 1.0 s.
const std::vector<std::string> episodeLabels{"Backlog", "Hide window", "Auto-read: off",
                                             "Reading time: 1.0 s", "Back to the list"};

// A fresh temporary folder, removed at the end of the case.
struct TempDir {
  // mkdtemp writes the unique suffix over the XXXXXX in the buffer it is given, hence the mutable
  // pattern.data(). It returns a pointer into that same buffer, so path takes its own copy before
  // pattern goes out of scope.
  TempDir() {
    std::string pattern = (fs::path(::testing::TempDir()) / "kaiki_host_XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // The error_code overload reports a failed removal without throwing, which matters inside a
    // destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

fs::path writeScript(const fs::path& file, const std::string& body) {
  // The temporary stream is flushed and closed at the end of this statement. The script must be
  // complete and no longer open for writing before it is run, since Linux refuses to execute a
  // file that is open for writing.
  std::ofstream(file) << "#!/bin/sh\n" << body;
  chmod(file.c_str(), 0755);
  return file;
}

// A file that cannot be opened reads as an empty string, so a script that never wrote its output
// shows up as a mismatch in the comparison.
std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ---- host calls

TEST(DesktopHostCalls, WhatEachCallDoes) {
  // An empty HostValue in returns stands for a method without a result. Empty menu lists mean that
  // the call must leave the overlay closed.
  struct Row {
    std::string name;
    std::vector<HostValue> args;
    HostValue returns;
    std::vector<std::string> menuLabels;
    std::vector<std::string> menuNatives;
    int sceneCode;
  };
  const std::vector<std::string> none;
  // Codes 2 to 6 give the episode menu and 1 the single way back to the title. 0, 7 and -1 lie
  // just outside and open nothing. OriginalMenu leaves the scene code at 0; only SceneChange sets
  // it.
  const Row rows[] = {
      {"OriginalMenu", {2}, {}, episodeLabels, episodeNatives, 0},
      {"OriginalMenu", {3}, {}, episodeLabels, episodeNatives, 0},
      {"OriginalMenu", {4}, {}, episodeLabels, episodeNatives, 0},
      {"OriginalMenu", {5}, {}, episodeLabels, episodeNatives, 0},
      {"OriginalMenu", {6}, {}, episodeLabels, episodeNatives, 0},
      {"OriginalMenu", {1}, {}, {"Back to the title"}, {"TitleBack"}, 0},
      {"OriginalMenu", {0}, {}, none, none, 0},
      {"OriginalMenu", {7}, {}, none, none, 0},
      {"OriginalMenu", {-1}, {}, none, none, 0},
      {"SceneChange", {4}, {}, none, none, 4},
      {"SceneChange", {0}, {}, none, none, 0},
      {"isConnected", {}, false, none, none, 0},
      {"googleplusVisible", {}, {}, none, none, 0},
      {"googleplusInvisible", {}, {}, none, none, 0},
  };
  for (const Row& row : rows) {
    const std::string what =
        row.name + "(" + (row.args.empty() ? "" : engine::hostValueText(row.args[0])) + ")";
    // A new Rig per row keeps the menu, the scene code and the recorded calls of one row out of
    // the next, so exactly one call is expected below.
    Rig rig;
    EXPECT_EQ(rig.call(row.name, row.args), row.returns) << what;
    EXPECT_EQ(labelsOf(rig.overlay.menuItems()), row.menuLabels) << what;
    EXPECT_EQ(nativesOf(rig.overlay.menuItems()), row.menuNatives) << what;
    EXPECT_EQ(rig.overlay.isOpen(), !row.menuNatives.empty()) << what;
    EXPECT_EQ(rig.host.sceneCode(), row.sceneCode) << what;
    EXPECT_FALSE(rig.overlay.noticeAt(rig.clock)) << what;
    EXPECT_TRUE(rig.natives.empty()) << what;
    // ASSERT instead of EXPECT, because the lines below index the first call and must not run on
    // an empty list.
    ASSERT_EQ(rig.host.calls().size(), 1u) << what;
    EXPECT_EQ(rig.host.calls()[0].name, row.name);
    EXPECT_EQ(rig.host.calls()[0].signature, methods.at(row.name));
    EXPECT_EQ(rig.host.openClassRefs(), 0) << what;
  }
}

TEST(DesktopHostCalls, OnlyTheGivenClassAndSignaturesAreFound) {
  struct Row {
    std::string classPath, name, signature;
    bool found;
  };
  // The first three rows match in full. The others change just one part, be it the class, the name
  // or the signature, including letter case, so each refusal has a single cause.
  const Row rows[] = {
      {classPath, "SceneChange", "(I)V", true},
      {classPath, "AppLink", "(Ljava/lang/String;)V", true},
      {classPath, "isConnected", "()Z", true},
      {"org/example/Other", "SceneChange", "(I)V", false},
      {"org/example/hostactivity", "SceneChange", "(I)V", false},
      {"", "SceneChange", "(I)V", false},
      {classPath, "SceneChange", "(Ljava/lang/String;)V", false},
      {classPath, "isConnected", "()V", false},
      {classPath, "sceneChange", "(I)V", false},
      {classPath, "vibrate", "()V", false},
  };
  for (const Row& row : rows) {
    Rig rig;
    // The handle is a temporary that dies at the end of this statement; only the bool survives.
    // That is why the class reference count can be expected back at 0 two lines on.
    const bool found = rig.bridge.findStaticMethod(row.classPath, row.name, row.signature)
                           .has_value();  // released at once
    EXPECT_EQ(found, row.found) << row.classPath << " " << row.name << row.signature;
    EXPECT_EQ(rig.host.openClassRefs(), 0) << row.name;
  }
}

TEST(DesktopHostCalls, AMethodOutsideTheTableDoesNothing) {
  Rig rig;
  // Calls the host directly, past the bridge's lookup, which would have rejected this signature.
  // Without the bridge nothing releases the class reference, so the case does it at the end.
  const int ref = rig.host.findClass(classPath);
  // OriginalMenu is a known name, but with "(Z)V" it is a different method: name and signature
  // have to match together. The result is empty, no menu opens and the log names the call.
  EXPECT_EQ(rig.host.callStaticMethod(ref, "OriginalMenu", "(Z)V", {true}), HostValue{});
  EXPECT_FALSE(rig.overlay.isOpen());
  ASSERT_EQ(rig.logs.size(), 1u);
  EXPECT_NE(rig.logs[0].find("OriginalMenu(Z)V"), std::string::npos);
  rig.host.releaseClass(ref);
}

TEST(DesktopHostCalls, AnotherSceneClosesAMenuLeftOpen) {
  Rig rig;
  // The scene is set to 3 first so that the repeated SceneChange to 3 is no change and keeps the
  // menu. The later change from 3 to 1 is what closes it.
  rig.call("SceneChange", {3});
  rig.call("OriginalMenu", {3});
  rig.call("SceneChange", {3});
  EXPECT_TRUE(rig.overlay.menuOpen());
  rig.call("SceneChange", {1});
  EXPECT_FALSE(rig.overlay.menuOpen());
  EXPECT_EQ(rig.host.sceneCode(), 1);
}

TEST(DesktopHostCalls, LogLinesGoToTheGivenLog) {
  Rig rig;
  rig.bridge.log("kaiki", "a line");
  EXPECT_EQ(rig.logs, std::vector<std::string>{"kaiki: a line"});
}

// ---- message boxes and the quit question

TEST(DesktopHostMessageBox, ExitCommandAsksToQuitOtherMessagesAreNotices) {
  Rig rig;
  rig.bridge.showMessageBox("ExitAd", "command");
  EXPECT_TRUE(rig.overlay.quitAsked());
  EXPECT_FALSE(rig.overlay.noticeAt(rig.clock));

  Rig other;
  other.bridge.showMessageBox("Saved.", "info");
  // The text "ExitAd" alone does not ask to quit; it needs the title "command" as well. Here it
  // becomes an ordinary notice and replaces "Saved.", so only the later text is showing.
  other.bridge.showMessageBox("ExitAd", "other");
  EXPECT_FALSE(other.overlay.quitAsked());
  EXPECT_EQ(other.overlay.noticeAt(other.clock), "ExitAd");
  EXPECT_EQ(other.host.messageBoxes().size(), 2u);
}

TEST(HostOverlayQuit, AnswersToTheQuestion) {
  struct Row {
    std::string input;
    Act act;
    int quits;
    bool stillAsked;
  };
  // Unlike the menu, the question is not dismissed by a click outside it. Such a click, one on the
  // panel beside the buttons and an unrelated key are all taken by the overlay, yet leave the
  // question open.
  const Row rows[] = {
      {"click Yes", clickOn(&HostOverlay::yesRect), 1, false},
      {"Y", press(SDLK_y), 1, false},
      {"Enter", press(SDLK_RETURN), 1, false},
      {"keypad Enter", press(SDLK_KP_ENTER), 1, false},
      {"click No", clickOn(&HostOverlay::noRect), 0, false},
      {"N", press(SDLK_n), 0, false},
      {"Escape", press(SDLK_ESCAPE), 0, false},
      {"click outside", clickAt({10, 10}), 0, true},
      {"click the panel", clickAt({360, 800}), 0, true},
      {"Q", press(SDLK_q), 0, true},
  };
  for (const Row& row : rows) {
    Rig rig;
    rig.bridge.showMessageBox("ExitAd", "command");
    row.act(rig);
    EXPECT_EQ(rig.quits, row.quits) << row.input;
    EXPECT_EQ(rig.overlay.quitAsked(), row.stillAsked) << row.input;
    EXPECT_EQ(rig.overlay.isOpen(), row.stillAsked) << row.input;
  }
}

TEST(HostOverlayQuit, TheQuestionReplacesAnOpenMenuAndKeepsOthersOut) {
  Rig rig;
  rig.overlay.openMenu(2);
  rig.overlay.askQuit();
  EXPECT_FALSE(rig.overlay.menuOpen());
  // Tries to open the menu again while the question is up: the request is dropped, and the
  // question stays.
  rig.overlay.openMenu(2);
  EXPECT_FALSE(rig.overlay.menuOpen());
  EXPECT_TRUE(rig.overlay.quitAsked());
}

// ---- the menu

TEST(HostOverlayMenu, ChoosingAnItemCallsItsNativeMethod) {
  struct Row {
    int sceneCode;
    std::size_t item;
    std::string native;
  };
  // Item numbers count within the menu of that scene: "TitleBack" is item 4 in an episode but item
  // 0 in the one-item menu of scene 1.
  const Row rows[] = {
      {2, 0, "logView"}, {2, 1, "hiddeMessage"}, {2, 4, "TitleBack"},
      {6, 0, "logView"}, {5, 4, "TitleBack"},    {1, 0, "TitleBack"},
  };
  for (const Row& row : rows) {
    for (const bool byKeys : {false, true}) {
      Rig rig;
      rig.call("OriginalMenu", {row.sceneCode});
      ASSERT_TRUE(rig.overlay.menuOpen());
      if (byKeys) {
        rig.key(SDLK_DOWN);  // the first press lights the first item
        // Together with the press above this makes item + 1 presses: five for item 4, one for item
        // 0.
        for (std::size_t i = 0; i < row.item; ++i) rig.key(SDLK_DOWN);
        rig.key(SDLK_RETURN);
      } else {
        rig.click(centre(rig.overlay.menuItemRect(row.item)));
      }
      EXPECT_EQ(rig.natives, std::vector<std::string>{row.native})
          << row.sceneCode << "/" << row.item << (byKeys ? " keys" : " click");
      EXPECT_FALSE(rig.overlay.isOpen());
    }
  }
}

// The host's own settings change in place: the menu stays open and shows the new value, the
// window hears of it, and no native method is called.
TEST(HostOverlayMenu, AutoReadAndItsReadingTimeChangeInPlace) {
  for (const bool byKeys : {false, true}) {
    SCOPED_TRACE(byKeys ? "keys" : "clicks");
    Rig rig;
    int changes = 0;
    rig.overlay.onReadingChanged = [&] { ++changes; };
    rig.overlay.openMenu(3);
    // For keys the menu is closed and opened again first, so that no item is lit and the count
    // starts afresh. Item 3 then takes four presses of Down. Clicks need no such reset and also
    // show that the menu stayed open from one choice to the next.
    const auto choose = [&](std::size_t item) {
      if (byKeys) {
        rig.overlay.closeMenu();
        rig.overlay.openMenu(3);
        for (std::size_t i = 0; i <= item; ++i) rig.key(SDLK_DOWN);
        rig.key(SDLK_RETURN);
      } else {
        rig.click(centre(rig.overlay.menuItemRect(item)));
      }
    };
    choose(2);
    EXPECT_TRUE(rig.overlay.autoRead());
    EXPECT_EQ(rig.overlay.menuItems()[2].label, "Auto-read: on");
    // The time starts at 1.0 s. Choosing steps upwards to 5.0, wraps round to 0.5 and after six
    // choices is back at 1.0, which the label check below relies on.
    const double steps[] = {1.5, 2.0, 3.0, 5.0, 0.5, 1.0};
    for (double expected : steps) {
      choose(3);
      EXPECT_DOUBLE_EQ(rig.overlay.readingSeconds(), expected);
    }
    EXPECT_EQ(rig.overlay.menuItems()[3].label, "Reading time: 1.0 s");
    choose(2);
    EXPECT_FALSE(rig.overlay.autoRead());
    EXPECT_TRUE(rig.overlay.menuOpen());
    // One for switching auto-read on, six for the reading times and one for switching it off.
    EXPECT_EQ(changes, 8);
    EXPECT_TRUE(rig.natives.empty());
  }
}

// A reading time set from outside (remembered from the last run) between the choices steps on
// to the next choice above it.
TEST(HostOverlayMenu, AReadingTimeBetweenTheChoicesStepsToTheNextOne) {
  HostOverlay o;
  // 1.2 is kept as given, not rounded to a choice. The next choice above it is 1.5, so one click
  // must lead there and not to 2.0.
  o.setReadingSeconds(1.2);
  o.openMenu(2);
  EXPECT_EQ(o.menuItems()[3].label, "Reading time: 1.2 s");
  o.handlePointer(centre(o.menuItemRect(3)), true);
  o.handlePointer(centre(o.menuItemRect(3)), false);
  EXPECT_DOUBLE_EQ(o.readingSeconds(), 1.5);
}

TEST(HostOverlayMenu, OnlyEpisodesOfferTheirCommandsToTheWindowsKeys) {
  // offers() is static and depends only on the scene code and the native name, so no overlay or
  // open menu is needed to ask it. The rows test both edges of the episode range: 1 and 2, 6 and
  // 7.
  const struct {
    int sceneCode;
    bool backlog, hide;
  } rows[] = {
      {0, false, false}, {1, false, false}, {2, true, true}, {6, true, true}, {7, false, false}};
  for (const auto& r : rows) {
    EXPECT_EQ(HostOverlay::offers(r.sceneCode, "logView"), r.backlog) << r.sceneCode;
    EXPECT_EQ(HostOverlay::offers(r.sceneCode, "hiddeMessage"), r.hide) << r.sceneCode;
  }
  EXPECT_TRUE(HostOverlay::offers(1, "TitleBack"));
}

TEST(HostOverlayMenu, WaysToCloseItWithoutChoosing) {
  // Pressed on one item, let go on another: nothing is chosen and the menu stays.
  const Act pressOneReleaseAnother = [](Rig& rig) {
    HostOverlay& o = rig.overlay;
    EXPECT_TRUE(o.handlePointer(centre(o.menuItemRect(0)), true));
    EXPECT_TRUE(o.handlePointer(centre(o.menuItemRect(1)), false));
    EXPECT_TRUE(o.menuOpen());
    // The mismatched release leaves the menu open, so Escape closes it here to meet the loop's
    // common check. That check also proves that neither item's native method was called.
    rig.key(SDLK_ESCAPE);
  };
  const std::pair<std::string, Act> ways[] = {
      {"click outside", clickAt({10, 10})},
      {"Escape", press(SDLK_ESCAPE)},
      {"menu key", press(SDLK_MENU)},
      {"application key", press(SDLK_APPLICATION)},
      {"M", press(SDLK_m)},
      {"release on another item", pressOneReleaseAnother},
  };
  for (const auto& [way, act] : ways) {
    Rig rig;
    rig.overlay.openMenu(3);
    act(rig);
    EXPECT_FALSE(rig.overlay.menuOpen()) << way;
    EXPECT_TRUE(rig.natives.empty()) << way;
  }
}

TEST(HostOverlayMenu, TheKeysCanBeTheWindowsOwn) {
  Rig rig;
  // Replaces both key lists at once. A key from either list closes the menu, while SDLK_MENU,
  // which closes it by default, loses that effect.
  rig.overlay.setKeys({{SDLK_F1}, {SDLK_BACKSPACE}});
  for (const SDL_Keycode k : {SDLK_F1, SDLK_BACKSPACE}) {
    rig.overlay.openMenu(2);
    rig.key(SDLK_MENU);  // no longer a menu key: taken, but the menu stays
    EXPECT_TRUE(rig.overlay.menuOpen());
    rig.key(k);
    EXPECT_FALSE(rig.overlay.menuOpen()) << k;
  }
}

TEST(HostOverlayInput, NothingIsTakenWhileClosedAndAPressItTookEndsWithIt) {
  Rig rig;
  HostOverlay& o = rig.overlay;
  EXPECT_FALSE(o.handlePointer({360, 640}, true));
  EXPECT_FALSE(o.handlePointer({360, 640}, false));
  EXPECT_FALSE(o.handleKey(SDLK_MENU, true));
  EXPECT_FALSE(o.handleKey(SDLK_MENU, false));

  // The menu key's release opened the menu (the game did that); the next press closes it,
  // and its release must not reach the game, which would open the menu again.
  o.openMenu(2);
  EXPECT_TRUE(o.handleKey(SDLK_MENU, true));
  EXPECT_FALSE(o.isOpen());
  EXPECT_TRUE(o.handleKey(SDLK_MENU, false));
  // One press accounts for one release. A second release with nothing open belongs to the game
  // again.
  EXPECT_FALSE(o.handleKey(SDLK_MENU, false));

  // The same for the pointer: the press outside closes, its release is still taken.
  o.openMenu(2);
  EXPECT_TRUE(o.handlePointer({10, 10}, true));
  EXPECT_FALSE(o.isOpen());
  EXPECT_TRUE(o.handlePointer({10, 10}, false));
  EXPECT_FALSE(o.handlePointer({10, 10}, false));

  // While open, every other input is taken too.
  o.openMenu(2);
  EXPECT_TRUE(o.handleKey(SDLK_SPACE, false));
  EXPECT_TRUE(o.handleKey(SDLK_a, true));
  // A release with no press before it is taken while the menu is open, but neither chooses an item
  // nor closes the menu.
  EXPECT_TRUE(o.handlePointer({360, 1200}, false));
  EXPECT_TRUE(o.menuOpen());
}

// The window loop's way: a host thread calls the game's native method and is joined.
TEST(HostOverlayMenu, AChoiceReachesTheGameFromAHostThread) {
  engine::Trace trace;
  HostOverlay overlay;
  DesktopHost host(classPath, methods, overlay, shareText, {});
  engine::HostBridge bridge(host, trace);
  // A default-constructed id belongs to no thread, so the checks at the end can tell "never
  // called" apart from "called on the wrong thread".
  std::atomic<std::thread::id> calledOn{};
  bridge.registerNative("hiddeMessage", [&] { calledOn = std::this_thread::get_id(); });
  host.callNative = [&](const std::string& name) {
    // Joining before the lambda returns keeps name valid for the thread, which holds it by
    // reference, and guarantees that calledOn is set before the case reads it.
    std::thread([&] { EXPECT_TRUE(bridge.callNative(name)); }).join();
  };
  overlay.openMenu(4);
  overlay.handlePointer(centre(overlay.menuItemRect(1)), true);
  overlay.handlePointer(centre(overlay.menuItemRect(1)), false);
  EXPECT_NE(calledOn.load(), std::thread::id{});
  EXPECT_NE(calledOn.load(), std::this_thread::get_id());
}

TEST(HostOverlayMenu, WithoutCallNativeAChoiceIsLogged) {
  Rig rig;
  // Cleared after Rig's constructor set it. The choice must then end as one log line naming the
  // method, not as a call through an empty function.
  rig.host.callNative = nullptr;
  rig.overlay.openMenu(1);
  rig.click(centre(rig.overlay.menuItemRect(0)));
  ASSERT_EQ(rig.logs.size(), 1u);
  EXPECT_NE(rig.logs[0].find("TitleBack"), std::string::npos);
}

// ---- links

TEST(DesktopHostLinks, OnlyHttpAddressesReachTheOpenerAsOneArgument) {
  TempDir dir;
  const fs::path out = dir.path / "argv.txt";
  // This file appears only if some shell interprets the address instead of passing it on as plain
  // text.
  const fs::path marker = dir.path / "PWNED";
  // Writes its argument count and each argument in brackets.
  const fs::path opener =
      writeScript(dir.path / "opener",
                  "{ echo \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } >> '" +
                      out.string() + "'\n");
  // ${IFS} stands where a command would need a space, because an address with a real space is
  // refused before it reaches the opener. The address therefore passes the check and has to arrive
  // unchanged, with its quotes, pipe and backquotes.
  const std::string sneaky = "https://example.com/$(touch${IFS}" + marker.string() +
                             ");`touch${IFS}" + marker.string() + "`|x>y&z'\"";
  struct Row {
    std::string url;
    bool opened;
  };
  // An address is accepted with http or https in any letter case and a host after the slashes.
  // Other schemes, option-like text, an empty host, spaces and control characters, including 0x7f,
  // are refused.
  const Row rows[] = {
      {"http://example.com/", true},
      {"https://example.com/a?b=1&c=2#d", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"hTtP://example.com/%20x", true},
      {sneaky, true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.com/", false},
      {"http://a b", false},
      {"-x", false},
      {"--help", false},
      {"", false},
      {"http://", false},
      {"http:///etc/passwd", false},
      {"https://example.com/\n", false},
      {"https://example.com/\t", false},
      {std::string("https://example.com/\x7f"), false},
      {" http://example.com/", false},
      {"httpx://example.com/", false},
      {"mailto:someone@example.com", false},
      {"example.com", false},
  };
  Rig rig(opener.string());
  std::string expected;
  std::size_t refusals = 0;
  for (const Row& row : rows) {
    const std::size_t logsBefore = rig.logs.size();
    rig.call("AppLink", {row.url});
    EXPECT_EQ(DesktopHost::isOpenableUrl(row.url), row.opened) << row.url;
    if (row.opened) {
      expected += "1\n[" + row.url + "]\n";
      EXPECT_EQ(rig.logs.size(), logsBefore) << row.url;
    } else {
      ++refusals;
      ASSERT_EQ(rig.logs.size(), logsBefore + 1) << row.url;
      EXPECT_NE(rig.logs.back().find("refused"), std::string::npos) << rig.logs.back();
      // Control characters never reach the log as they are.
      EXPECT_EQ(rig.logs.back().find('\n'), std::string::npos);
    }
    // One opener at a time, so the file holds the calls in order.
    EXPECT_EQ(rig.host.reapOpeners(true), 0u);
  }
  EXPECT_EQ(readFile(out), expected);
  EXPECT_FALSE(fs::exists(marker)) << "a shell ran the address";
  EXPECT_EQ(rig.logs.size(), refusals);
  // The last rows are refused, and a refusal leaves the earlier notice in place. The clock stands
  // still at 100, so that notice has not run out.
  EXPECT_EQ(rig.overlay.noticeAt(rig.clock), "Opening the link in the browser");
}

TEST(DesktopHostLinks, TheOpenerIsNotWaitedFor) {
  TempDir dir;
  const fs::path fifo = dir.path / "go";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Blocks until the test writes to the pipe.
  const fs::path opener = writeScript(dir.path / "opener", "read line < '" + fifo.string() + "'\n");
  Rig rig(opener.string());
  rig.call("AppLink", {std::string("https://example.com/")});
  // The script is stuck opening the pipe for reading, so one opener is counted as still running.
  // Getting here at all shows that AppLink returned without waiting for it.
  EXPECT_EQ(rig.host.reapOpeners(false), 1u);
  // Opening the pipe for writing waits for the script to open its end, then lets it read its line
  // and exit.
  std::ofstream(fifo) << "go\n";
  EXPECT_EQ(rig.host.reapOpeners(true), 0u);
}

TEST(DesktopHostLinks, TheOpenerInheritsNoDescriptorButTheStandardThree) {
  TempDir dir;
  const fs::path out = dir.path / "fds.txt";
  // A descriptor of ours opened without close-on-exec, at a number the shell leaves alone.
  const int fd = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(fd, 0);
  // A descriptor made by dup2 does not carry close-on-exec, so 100 would pass into the opener
  // unless the host closes it on the way.
  ASSERT_EQ(::dup2(fd, 100), 100);
  ::close(fd);
  const fs::path opener =
      writeScript(dir.path / "opener",
                  "if [ -e /proc/$$/fd/100 ]; then echo inherited; else echo closed; fi > '" +
                      out.string() + "'\n");
  Rig rig(opener.string());
  rig.call("AppLink", {std::string("https://example.com/")});
  // Waiting here makes sure that the script has finished writing before its output is read.
  EXPECT_EQ(rig.host.reapOpeners(true), 0u);
  ::close(100);
  EXPECT_EQ(readFile(out), "closed\n");
}

TEST(DesktopHostLinks, AMissingOpenerIsLoggedAndShown) {
  Rig rig("kaiki-no-such-opener-program");
  rig.call("AppLink", {std::string("https://example.com/")});
  ASSERT_EQ(rig.logs.size(), 1u);
  EXPECT_NE(rig.logs[0].find("kaiki-no-such-opener-program"), std::string::npos);
  EXPECT_EQ(rig.overlay.noticeAt(rig.clock), "Could not open the link");
  // The program that could not be started must not stay counted as a running opener.
  EXPECT_EQ(rig.host.reapOpeners(false), 0u);
}

// ---- sharing

TEST(DesktopHostShare, TheShareTextGoesToTheClipboard) {
  Rig rig;
  rig.clock = 42;
  rig.call("facebookShare");
  EXPECT_EQ(rig.clipboard, shareText);
  EXPECT_EQ(rig.overlay.noticeAt(42), "Share text copied to the clipboard");
  EXPECT_TRUE(rig.logs.empty());

  // A failed copy is both shown to the player and logged, whereas the successful one above logs
  // nothing.
  Rig broken;
  broken.clipboardWorks = false;
  broken.call("facebookShare");
  EXPECT_EQ(broken.overlay.noticeAt(broken.clock), "Could not copy the share text");
  EXPECT_EQ(broken.logs.size(), 1u);
}

TEST(DesktopHostShare, SdlsClipboardByDefault) {
  HostOverlay overlay;
  // setClipboard is left unset, which makes the host fall back to SDL's own clipboard.
  desktop::DesktopHostOptions options;
  options.log = [](const std::string&, const std::string&) {};
  DesktopHost host(classPath, methods, overlay, shareText, options);
  SDL_SetClipboardText("before");
  char* before = SDL_GetClipboardText();
  // The comparison copies the text before SDL_free releases it. Reading back a known word first
  // separates a driver without a clipboard, which skips the case, from a host that failed to copy.
  const bool readable = before && std::string(before) == "before";
  SDL_free(before);
  if (!readable) GTEST_SKIP() << "this video driver has no clipboard to read back";
  const int ref = host.findClass(classPath);
  host.callStaticMethod(ref, "facebookShare", "()V", {});
  host.releaseClass(ref);
  char* text = SDL_GetClipboardText();
  EXPECT_EQ(std::string(text ? text : ""), shareText);
  SDL_free(text);
}

// ---- notices

TEST(HostOverlayNotice, ANoticeEndsAtItsTime) {
  HostOverlay o;
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(o.nextChange(0), inf);
  // The arguments are text, duration and start: 3 seconds from 10 end at 13. The end is exclusive,
  // so the notice shows at 12.999 and is gone at 13, where nextChange goes back to infinity.
  o.notice("hello", 3, 10);
  struct Row {
    double now;
    bool shown;
    double next;
  };
  for (const Row& row :
       {Row{10, true, 13}, Row{12.999, true, 13}, Row{13, false, inf}, Row{20, false, inf}}) {
    EXPECT_EQ(o.noticeAt(row.now).has_value(), row.shown) << row.now;
    EXPECT_EQ(o.nextChange(row.now), row.next) << row.now;
  }
  o.notice("later", 1, 20);
  EXPECT_EQ(o.noticeAt(20.5), "later");
  // With a duration of 0 the notice would end at 30, the moment it starts, so it is never shown
  // and leaves no change to wait for.
  o.notice("never", 0, 30);
  EXPECT_FALSE(o.noticeAt(30));
  EXPECT_EQ(o.nextChange(30), inf);
}

TEST(HostOverlayNotice, HostNoticesRunOnTheGivenClock) {
  Rig rig;
  rig.clock = 500;
  rig.bridge.showMessageBox("Saved.", "info");
  // The notice starts at the Rig's clock of 500. Just before its end it still shows, and at
  // exactly the end it does not.
  EXPECT_EQ(rig.overlay.noticeAt(500 + DesktopHost::noticeSeconds - 0.01), "Saved.");
  EXPECT_FALSE(rig.overlay.noticeAt(500 + DesktopHost::noticeSeconds));
  EXPECT_EQ(rig.overlay.nextChange(500), 500 + DesktopHost::noticeSeconds);
}

// ---- drawing

// A software renderer on a surface: the window's output at half size.
struct Canvas {
  // The logical picture is 720 by 1280; at a scale of 0.5 it fills 360 by 640 pixels.
  static constexpr int width = 360, height = 640;
  static constexpr float scale = 0.5f;
  Canvas() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(surface);
    clear();
  }
  ~Canvas() {
    // The renderer draws into the surface's memory, so it has to be destroyed first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void clear() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  void draw(HostOverlay& o, double now) { o.draw(renderer, scale, scale, now); }
  // The colour at a logical point.
  SDL_Color at(engine::Point p) const {
    const int x = std::clamp(static_cast<int>(p.x * scale), 0, width - 1);
    // Logical y grows upwards while surface rows count downwards. The point {10, 10} is column 5,
    // row 635. At y = 0 the row would be 640, one past the end, so the clamp brings it to 639.
    const int y = std::clamp(static_cast<int>((1280 - p.y) * scale), 0, height - 1);
    // pitch is the length of a row in bytes, possibly padded, so dividing by the 4 bytes of a
    // pixel gives the row length to step by; width need not equal it.
    const Uint32 pixel = static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
    SDL_Color c;
    SDL_GetRGBA(pixel, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  // Pixels inside a logical rectangle brighter than `level` in every channel.
  int brightIn(const engine::Rect& r, int level = 200) const {
    int count = 0;
    // A step of 1 / 0.5 = 2 logical units visits one pixel at a time. One unit is left out along
    // the edges, which keeps neighbouring pixels and most of a thin border out of the count.
    for (float y = r.minY() + 1; y < r.maxY() - 1; y += 1 / scale)
      for (float x = r.minX() + 1; x < r.maxX() - 1; x += 1 / scale) {
        const SDL_Color c = at({x, y});
        if (c.r > level && c.g > level && c.b > level) ++count;
      }
    return count;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

bool isBlack(SDL_Color c) { return c.r == 0 && c.g == 0 && c.b == 0; }

TEST(HostOverlayDraw, TheMenuIsDrawnWhereItIs) {
  Canvas canvas;
  ASSERT_TRUE(canvas.renderer) << SDL_GetError();
  HostOverlay o;
  canvas.draw(o, 0);
  EXPECT_TRUE(isBlack(canvas.at({360, 640}))) << "nothing open draws nothing";

  o.openMenu(2);
  canvas.draw(o, 0);
  const SDL_Color item = canvas.at({o.menuItemRect(1).minX() + 10, centre(o.menuItemRect(1)).y});
  EXPECT_FALSE(isBlack(item));
  // One unit inside the panel's left edge falls on its border, which has to stand out from the
  // black background.
  const SDL_Color border = canvas.at({o.menuPanel().minX() + 1, centre(o.menuPanel()).y});
  EXPECT_GT(border.r, 100);
  // Dimming black gives black, so this shows that nothing of the panel is painted out there.
  EXPECT_TRUE(isBlack(canvas.at({10, 10}))) << "outside the panel the game only dims";

  // The draw colour is the renderer's own again afterwards.
  SDL_SetRenderDrawColor(canvas.renderer, 1, 2, 3, 4);
  canvas.draw(o, 0);
  Uint8 r, g, b, a;
  SDL_GetRenderDrawColor(canvas.renderer, &r, &g, &b, &a);
  // The bytes are widened to int so that a mismatch prints as numbers, not characters.
  EXPECT_EQ((std::array<int, 4>{r, g, b, a}), (std::array<int, 4>{1, 2, 3, 4}));
}

TEST(HostOverlayDraw, TheQuestionAndAPressedButtonAreDrawn) {
  Canvas canvas;
  HostOverlay o;
  o.askQuit();
  canvas.draw(o, 0);
  const SDL_Color yes = canvas.at({o.yesRect().minX() + 10, centre(o.yesRect()).y});
  EXPECT_FALSE(isBlack(yes));
  // Only the press is sent, so the button stays held while it is drawn; a release here would
  // answer the question.
  o.handlePointer(centre(o.yesRect()), true);
  EXPECT_TRUE(o.dirty(0));
  canvas.draw(o, 0);
  const SDL_Color lit = canvas.at({o.yesRect().minX() + 10, centre(o.yesRect()).y});
  EXPECT_GT(lit.r, yes.r) << "the pressed button is lit";
}

TEST(HostOverlayDraw, TextIsDrawnInTheJapaneseFont) {
  std::string error;
  auto fonts = desktop::openOverlayFont(error);
  // openOverlayFont depends on the fonts installed, so a machine without a suitable one skips the
  // case. The font cache is declared before the overlays that point to it and so outlives them.
  if (!fonts) GTEST_SKIP() << error;
  Canvas canvas;
  HostOverlay o(fonts.get());
  o.openMenu(1);
  canvas.draw(o, 0);
  EXPECT_GT(canvas.brightIn(o.menuItemRect(0)), 20) << "the item's label";

  HostOverlay n(fonts.get());
  n.notice("共有テキストをコピーしました", 3, 0);
  // Clearing removes the menu drawn above; its bright label could otherwise be counted as the
  // notice's text.
  canvas.clear();
  canvas.draw(n, 1);
  const engine::Rect box = n.noticeRect(1);
  EXPECT_GT(box.size.width, 200);
  EXPECT_GT(canvas.brightIn(box), 20) << "the notice's text";
}

TEST(HostOverlayDraw, TheKeysAreListedInTheMenuAndAutoReadIsMarked) {
  std::string error;
  auto fonts = desktop::openOverlayFont(error);
  if (!fonts) GTEST_SKIP() << error;
  Canvas canvas;
  HostOverlay o(fonts.get());
  o.openMenu(4);
  canvas.draw(o, 0);
  EXPECT_GT(canvas.brightIn(o.keyHelpRect(), 150), 100) << "the key help's text";
  EXPECT_LT(o.menuItemRect(o.menuItems().size() - 1).minY(), o.keyHelpRect().maxY() + 100)
      << "the help sits under the items";
  // With y growing upwards, the last item's lower edge must not fall below the help's upper edge.
  // Together with the check above, the gap between them is from 0 to less than 100 units.
  EXPECT_GE(o.menuItemRect(o.menuItems().size() - 1).minY(), o.keyHelpRect().maxY());
  EXPECT_TRUE(o.menuPanel().contains({o.keyHelpRect().minX(), o.keyHelpRect().minY()}));

  o.closeMenu();
  canvas.clear();
  canvas.draw(o, 0);
  EXPECT_EQ(canvas.brightIn(o.autoReadMarker()), 0) << "no marker while auto-read is off";
  o.setAutoRead(true);
  EXPECT_TRUE(o.dirty(0));
  canvas.draw(o, 0);
  EXPECT_GT(canvas.brightIn(o.autoReadMarker()), 10) << "its marker";
  EXPECT_FALSE(o.isOpen()) << "the marker takes no input";
  o.setAutoRead(false);
  EXPECT_TRUE(o.dirty(0));
}

TEST(HostOverlayDraw, DirtyUntilDrawnAndWhenANoticeEnds) {
  Canvas canvas;
  HostOverlay o;
  EXPECT_TRUE(o.dirty(0)) << "never drawn";
  canvas.draw(o, 0);
  EXPECT_FALSE(o.dirty(0));
  o.notice("hi", 2, 0);
  EXPECT_TRUE(o.dirty(0));
  canvas.draw(o, 0);
  EXPECT_FALSE(o.dirty(1.9));
  EXPECT_TRUE(o.dirty(2)) << "the notice has ended";
  // Drawing at the moment the notice ends records that it is gone, so the overlay is no longer
  // dirty at 2.
  canvas.draw(o, 2);
  EXPECT_FALSE(o.dirty(2));
  o.openMenu(0);
  EXPECT_FALSE(o.dirty(2)) << "no menu for the title";
  o.openMenu(1);
  EXPECT_TRUE(o.dirty(2));
}

// ---- ad placeholders

TEST(HostOverlayAds, PlaceholdersFollowTheAdModule) {
  engine::Trace trace;
  engine::AdModule ads(trace);
  Canvas canvas;
  HostOverlay o(nullptr, &ads);
  // y = 0 is the bottom of the picture, so half the banner's height is the middle of a band along
  // the lower edge.
  const engine::Point inBanner{360, HostOverlay::bannerHeight / 2};
  const engine::Point above{360, 900};

  ads.createBanner("k", "1");
  ads.showBanner();
  canvas.draw(o, 0);
  EXPECT_TRUE(isBlack(canvas.at(inBanner))) << "placeholders off";

  o.setAdPlaceholders(true);
  EXPECT_TRUE(o.dirty(0));
  canvas.draw(o, 0);
  const SDL_Color band = canvas.at(inBanner);
  EXPECT_EQ((std::array<int, 3>{band.r, band.g, band.b}), (std::array<int, 3>{128, 128, 128}));
  EXPECT_TRUE(isBlack(canvas.at(above)));
  EXPECT_FALSE(o.isOpen()) << "the banner takes no input";
  EXPECT_FALSE(o.handlePointer(inBanner, true));

  ads.hideBanner();
  // Nothing on the overlay was called here: dirty() notices by itself that the ad module's state
  // differs from what was last drawn.
  EXPECT_TRUE(o.dirty(0)) << "the banner went away";
  canvas.clear();
  canvas.draw(o, 0);
  EXPECT_TRUE(isBlack(canvas.at(inBanner)));

  ads.createInterstitial("k", "2");
  ads.showInterstitial();
  EXPECT_TRUE(o.dirty(0));
  EXPECT_TRUE(o.isOpen());
  canvas.draw(o, 0);
  EXPECT_FALSE(isBlack(canvas.at(above)));
  // A point near the top left corner, checked to show that the interstitial covers the whole
  // picture and not just its middle.
  EXPECT_FALSE(isBlack(canvas.at({10, 1270})));
}

TEST(HostOverlayAds, TheInterstitialPlaceholderIsDismissed) {
  const std::pair<std::string, Act> ways[] = {
      {"click", clickAt({360, 640})},
      {"Escape", press(SDLK_ESCAPE)},
      {"Enter", press(SDLK_RETURN)},
      {"Space", press(SDLK_SPACE)},
  };
  for (const auto& [way, act] : ways) {
    engine::Trace trace;
    engine::AdModule ads(trace);
    Rig rig("/bin/true", &ads);
    rig.overlay.setAdPlaceholders(true);
    ads.createInterstitial("k", "2");
    ads.showInterstitial();
    ASSERT_TRUE(rig.overlay.isOpen());
    // The placeholder swallows the key, as Rig::key expects, yet the ad stays up until one of the
    // listed ways is used.
    rig.key(SDLK_a);  // taken, but not a way out
    EXPECT_TRUE(ads.interstitialShown()) << way;
    act(rig);
    // Dismissing goes through to the ad module itself, so the game also sees the interstitial as
    // closed.
    EXPECT_FALSE(ads.interstitialShown()) << way;
    EXPECT_FALSE(rig.overlay.isOpen()) << way;
  }
  // With placeholders off nothing covers the game.
  engine::Trace trace;
  engine::AdModule ads(trace);
  HostOverlay o(nullptr, &ads);
  ads.createInterstitial("k", "2");
  ads.showInterstitial();
  EXPECT_FALSE(o.isOpen());
  EXPECT_FALSE(o.handlePointer({360, 640}, true));
}

}  // namespace
