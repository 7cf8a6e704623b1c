// The host bridge over the recording host: method lookup, calls, answers, native methods from
// the host's own thread, the message box and the log.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <sstream>
#include <thread>

#include "engine/recording_host.h"
#include "tests/engine/stage.h"

using engine::HostValue;
using engine_test::Stage;

namespace {

struct HostStage {
  // Must stay declared before s. Members are initialised in order and backends() sets this pointer
  // while s is being built; declared after s, it would be reset to null afterwards.
  engine::RecordingHost* host = nullptr;
  Stage s{backends()};

  engine::Backends backends() {
    auto recording = std::make_unique<engine::RecordingHost>(
        "a/B", std::map<std::string, std::string>{
                   {"m", "(I)V"}, {"ask", "()Z"}, {"say", "(Ljava/lang/String;Z)V"}});
    // Taken before the move below, after which the unique_ptr is empty. The pointer only observes,
    // since ownership goes to the Stage with the backends.
    host = recording.get();
    engine::Backends b;
    b.host = std::move(recording);
    return b;
  }
  engine::HostBridge& bridge() { return s.e.host(); }
};

}  // namespace

TEST(HostLookup, AMissingClassOrMethodIsReportedAndCallsNothing) {
  // The host knows m as (I)V in a/B, which in JNI notation takes an int and returns nothing. Each
  // case departs from that in one part: the class, the signature, the name, or an empty class
  // path.
  const struct {
    const char* classPath;
    const char* name;
    const char* signature;
  } cases[] = {{"a/C", "m", "(I)V"}, {"a/B", "m", "(Z)V"}, {"a/B", "n", "(I)V"}, {"", "m", "(I)V"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.classPath << " " << c.name << c.signature);
    HostStage h;
    EXPECT_FALSE(h.bridge().findStaticMethod(c.classPath, c.name, c.signature));
    // This also covers the cases where the class exists and only the method is missing: a
    // reference taken for the lookup must be given back.
    EXPECT_EQ(h.host->openClassRefs(), 0);
    EXPECT_TRUE(h.host->calls().empty());
    const auto reported = h.s.log.named("host");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].text("method"), c.name);
    EXPECT_EQ(reported[0].text("sig"), c.signature);
    EXPECT_EQ(reported[0].text("found"), "false");
  }
}

TEST(HostLookup, AFoundMethodHoldsOneClassReferenceUntilItIsGone) {
  HostStage h;
  {
    auto found = h.bridge().findStaticMethod("a/B", "m", "(I)V");
    ASSERT_TRUE(found);
    EXPECT_EQ(h.host->openClassRefs(), 1);
    // Moving hands the class reference over. Destroying the emptied original must not release it,
    // so the count stays at 1 until the new owner leaves the block.
    std::optional<engine::HostMethod> moved(std::move(*found));
    found.reset();
    EXPECT_EQ(h.host->openClassRefs(), 1);
    // The call goes through the moved-to method, and the host records the integer argument as the
    // text "5".
    h.bridge().call(*moved, {5});
  }
  EXPECT_EQ(h.host->openClassRefs(), 0);
  ASSERT_EQ(h.host->calls().size(), 1u);
  EXPECT_EQ(h.host->calls()[0].name, "m");
  EXPECT_EQ(h.host->calls()[0].args, std::vector<std::string>{"5"});
  EXPECT_EQ(h.s.log.lines({"host"}),
            std::vector<std::string>{"host method=m sig=(I)V args=[\"5\"]"});
}

TEST(HostCalls, ABooleanMethodAnswersWhatTheHostSaysAndAVoidOneNothing) {
  HostStage h;
  auto ask = h.bridge().findStaticMethod("a/B", "ask", "()Z");
  auto say = h.bridge().findStaticMethod("a/B", "say", "(Ljava/lang/String;Z)V");
  ASSERT_TRUE(ask && say);
  // Until an answer is set, the recording host answers false for a boolean method. The void method
  // below yields an empty HostValue, which differs from false.
  EXPECT_EQ(h.bridge().call(*ask), HostValue{false});
  h.host->setAnswer("ask", true);
  EXPECT_EQ(h.bridge().call(*ask), HostValue{true});
  EXPECT_EQ(h.bridge().call(*say, {std::string("hi there"), true}), HostValue{});
  EXPECT_EQ(h.host->calls().back().args, (std::vector<std::string>{"hi there", "true"}));
}

TEST(HostNatives, RunOnTheCallingThreadAndAnUnknownNameIsRefused) {
  HostStage h;
  std::atomic<int> calls{0};
  // No atomic is needed: the host thread writes it before it ends, and join() makes that write
  // visible to the reader here.
  std::thread::id ranOn;
  h.bridge().registerNative("onBought", [&] {
    ranOn = std::this_thread::get_id();
    ++calls;
  });
  // Both start as the opposite of the expected result, so a call that did not happen would be
  // noticed.
  bool known = false, unknown = true;
  std::thread hostThread([&] {
    known = h.bridge().callNative("onBought");
    unknown = h.bridge().callNative("onSold");
  });
  // The id has to be read before join(), since a joined thread object has no id any more.
  const std::thread::id hostId = hostThread.get_id();
  hostThread.join();
  EXPECT_TRUE(known);
  EXPECT_FALSE(unknown);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ranOn, hostId);
  // The refused name leaves no record, so the trace holds the one call that reached a function.
  EXPECT_EQ(h.s.log.lines({"native"}), std::vector<std::string>{"native method=onBought"});
}

TEST(HostMessages, MessageBoxAndLogReachTheHostAndTheTrace) {
  HostStage h;
  std::ostringstream echo;
  // The echo gets each log line as "tag: text". The message box does not appear in it, as the
  // exact comparison below shows.
  h.host->echoLogTo(&echo);
  h.bridge().showMessageBox("通信できません", "Error");
  h.bridge().log("main", "started");
  EXPECT_EQ(h.host->messageBoxes(),
            (std::vector<std::pair<std::string, std::string>>{{"通信できません", "Error"}}));
  EXPECT_EQ(h.host->logLines(),
            (std::vector<std::pair<std::string, std::string>>{{"main", "started"}}));
  EXPECT_EQ(echo.str(), "main: started\n");
  EXPECT_EQ(h.s.log.lines({"messagebox", "log"}),
            (std::vector<std::string>{"messagebox message=通信できません title=Error",
                                      "log tag=main text=started"}));
}
