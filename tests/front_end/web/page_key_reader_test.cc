// The page's key reader over scripted events: what it skips, and when it sleeps.
#include "front_end/web/page_key_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>
#include <vector>

namespace front_end {
namespace {

// Events given in advance; each wait lets the next batch arrive, as the player's keys would.
class ScriptedPageInput : public PageInput {
 public:
  std::deque<std::string> waiting;
  std::deque<std::vector<std::string>> arriving;  // one batch per wait
  std::vector<int> waits;                         // the timeout of every wait
  int lets_in = 0;                                // the browser was let hand events over

  bool take_event(std::string& event) override {
    if (waiting.empty()) return false;
    event = waiting.front();
    waiting.pop_front();
    return true;
  }

  void let_events_in() override {
    ++lets_in;
    arrive();
  }

  // The next batch arrives.
  void arrive() {
    if (arriving.empty()) return;
    for (std::string& event : arriving.front()) waiting.push_back(std::move(event));
    arriving.pop_front();
  }

  void wait_for_event(int timeout_ms) override {
    waits.push_back(timeout_ms);
    if (arriving.empty()) {
      // Nothing comes: the time passes.
      if (timeout_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
      return;
    }
    for (std::string& event : arriving.front()) waiting.push_back(std::move(event));
    arriving.pop_front();
  }
};

TEST(PageKeyReader, SkipsEventsThatGiveNoKey) {
  ScriptedPageInput input;
  input.waiting = {"KShift", "T99,99", "KArrowDown"};
  PageKeyReader keys(input);
  EXPECT_EQ(keys.read_key(-1), std::string("\0\x50", 2));
  EXPECT_TRUE(input.waits.empty());
}

// A look without waiting never sleeps; when nothing waits, it lets the browser hand over what it
// held while the program worked, once, so that keys typed meanwhile can be dropped.
TEST(PageKeyReader, NoTimeoutLetsHeldEventsInOnceAndNeverSleeps) {
  ScriptedPageInput input;
  input.waiting = {"KEscape"};
  input.arriving = {{"KShift", "KEnter"}, {"KArrowUp"}};
  PageKeyReader keys(input);
  EXPECT_EQ(keys.read_key(0), "\x1b");
  EXPECT_EQ(input.lets_in, 0) << "a key was there";
  EXPECT_EQ(keys.read_key(0), "\r");
  EXPECT_EQ(input.lets_in, 1);
  EXPECT_EQ(keys.read_key(0), std::string("\0\x48", 2));
  EXPECT_EQ(keys.read_key(0), "");
  EXPECT_EQ(input.lets_in, 3);
  EXPECT_TRUE(input.waits.empty());
}

TEST(PageKeyReader, SleepsUntilAnEventGivesAKey) {
  ScriptedPageInput input;
  input.arriving = {{"KShift"}, {"Kx"}};
  PageKeyReader keys(input);
  EXPECT_EQ(keys.read_key(-1), "x");
  EXPECT_EQ(input.waits, (std::vector<int>{-1, -1}));
}

TEST(PageKeyReader, GivesUpWhenTheTimeIsOver) {
  ScriptedPageInput input;
  PageKeyReader keys(input);
  EXPECT_EQ(keys.read_key(30), "");
  ASSERT_FALSE(input.waits.empty());
  for (int wait : input.waits) {
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, 30);
  }
}

}  // namespace
}  // namespace front_end
