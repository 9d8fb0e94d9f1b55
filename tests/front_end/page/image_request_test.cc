// The page's image for Patcher: the files given, or those asked for; the request's screen, its
// controls, and the answers it takes.
#include "front_end/installer/page/image_request.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "front_end/core/cp437.h"
#include "front_end/core/dos_keys.h"
#include "front_end/web/page_events.h"
#include "tests/front_end/installer_platform.h"
#include "tests/support/scripted_io.h"

namespace front_end {
namespace {

// Keys typed before the program reads (given at once) and keys that come while it waits, in
// order, each with what the page does as it hands it over (files given).
class PageKeys : public KeyReader {
 public:
  void add_typed(std::string key) { typed_.push_back(std::move(key)); }

  void add(std::string key, std::function<void()> before = {}) {
    keys_.push_back({std::move(key), std::move(before)});
  }

  std::string read_key(int timeout_ms) override {
    if (!typed_.empty()) {
      std::string key = std::move(typed_.front());
      typed_.pop_front();
      return key;
    }
    if (timeout_ms >= 0) return {};
    if (keys_.empty()) throw NoMoreKeys();
    Key key = std::move(keys_.front());
    keys_.pop_front();
    if (key.before) key.before();
    return key.text;
  }

 private:
  struct Key {
    std::string text;
    std::function<void()> before;
  };
  std::deque<std::string> typed_;
  std::deque<Key> keys_;
};

// Records when the page's controls of the request show.
class RecordedControls : public FileRequestControls {
 public:
  void show_file_request(bool shown) override { shows.push_back(shown); }
  std::vector<bool> shows;
};

class ImageRequestTest : public ::testing::Test {
 protected:
  GivenFiles files;
  Texts texts = page_texts(build_texts(), true);
  ScreenModel screen;
  PageKeys keys;
  StringSink output;
  InstallerPlatform platform{screen, keys, output};
  RecordedControls controls;

  void give(std::initializer_list<const char*> names) {
    files.start_set();
    int index = 0;
    for (const char* name : names) files.add(name, GivenKind::kFile, 1, index++);
  }
};

// One file is the image given, alone; of several, krv.smc by its name, else the first by name, with
// the others tried after it.
TEST_F(ImageRequestTest, TheImageAmongTheFilesGiven) {
  EXPECT_FALSE(image_of_given_files(files, texts).given());
  const struct {
    std::initializer_list<const char*> given;
    std::string image;
    bool with_others;
  } cases[] = {
      {{"Korvath.sfc"}, "Korvath.sfc", false},
      {{"zz.sfc", "krv.smc", "aa.zip"}, "krv.smc", true},
      {{"zz.sfc", "Korvath.zip", "notes.txt"}, "Korvath.zip", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    give(c.given);
    const GivenImage image = image_of_given_files(files, texts);
    EXPECT_EQ(image.name, c.image);
    EXPECT_EQ(image.as_given, c.image);
    EXPECT_EQ(image.with_others, c.with_others);
    EXPECT_FALSE(image.declined);
  }
}

// Files already given: Patcher takes them without asking.
TEST_F(ImageRequestTest, FilesGivenAreTakenWithoutAsking) {
  give({"Korvath.sfc"});
  EXPECT_EQ(request_image(platform, texts, files, controls).name, "Korvath.sfc");
  EXPECT_TRUE(controls.shows.empty());
  EXPECT_EQ(screen.trimmed_row_text(1), "");
}

// Nothing given: the request under the header, with its cancel line and the page's controls
// meanwhile; keys typed before it and taps on the screen are no answer; files given answer it.
TEST_F(ImageRequestTest, TheRequestWaitsForFilesThroughTaps) {
  keys.add_typed(std::string(1, '\r'));
  keys.add(dos_key::tap({6, 10}));
  keys.add(dos_key::tap({12, 40}));
  keys.add(dos_key::extended(kFileGivenScanCode), [this] { give({"b.sfc", "a.sfc"}); });
  const GivenImage image = request_image(platform, texts, files, controls);
  EXPECT_EQ(image.name, "a.sfc");
  EXPECT_TRUE(image.with_others);
  EXPECT_FALSE(image.declined);
  EXPECT_EQ(controls.shows, (std::vector<bool>{true, false}));
  EXPECT_EQ(screen.trimmed_row_text(1), "Veltrane - Traduction de Korvath");
  EXPECT_EQ(screen.trimmed_row_text(6), utf8_from_cp437(texts.image_request_text));
  EXPECT_EQ(screen.trimmed_row_text(7), "Touchez « Annuler » pour revenir au menu.");
}

// « Annuler », or any key, answers with no image: the action then says that none was given.
TEST_F(ImageRequestTest, AKeyOrCancelDeclines) {
  for (const std::string& key : {dos_key::extended(kCancelScanCode), std::string(1, '\x1b')}) {
    keys.add(dos_key::tap({3, 3}));
    keys.add(key);
    const GivenImage image = request_image(platform, texts, files, controls);
    EXPECT_FALSE(image.given());
    EXPECT_TRUE(image.declined);
    EXPECT_FALSE(controls.shows.back()) << "the controls go with the request";
  }
}

}  // namespace
}  // namespace front_end
