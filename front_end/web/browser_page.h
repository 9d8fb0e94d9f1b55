// The page's script as the program meets it: keys and taps queued by the
// script, waited for asleep (Asyncify turns the wait into a promise), the
// screen drawn by the script, addresses opened by the browser, the result
// offered as a download. The other calls into JavaScript are the in-memory
// file system's growth (native_system.cc) and the browser's inflater
// (common/zip/browser_inflater.cc).
#pragma once

#include <string>
#include <string_view>

#include "front_end/core/native_system.h"
#include "front_end/web/given_files.h"
#include "front_end/web/page_commands.h"
#include "front_end/web/page_key_reader.h"
#include "front_end/web/page_player_folder.h"
#include "front_end/web/page_presenter.h"

namespace front_end {

/// The page's script, behind the page's interfaces.
class BrowserPage : public PageInput,
                    public PageScreen,
                    public PageOpener,
                    public ResultOffer,
                    public GivenFileSource {
 public:
  /// The oldest event that the script queued.
  bool take_event(std::string& event) override;
  /// Sleeps until the script queues an event or the time is over.
  void wait_for_event(int timeout_ms) override;
  /// Returns to the browser for a moment, so that it hands over the events it held.
  void let_events_in() override;
  /// Hands the frame to the script, which draws it on its canvas and as text.
  void draw(const PageFrame& frame) override;
  /// Hands a row's text to the script, which mirrors the screen as text.
  void show_row_text(int row, std::string_view utf8) override;
  /// Asks the script for a beep.
  void ring() override;
  /// Opens the address in a new tab.
  void open_in_new_tab(std::string_view url) override;
  /// Follows a link in place, for an address that another program takes (mailto:).
  void follow_link(std::string_view url) override;
  /// Hands the file's bytes to the script, which offers them through its download link.
  bool offer(std::string_view name, std::string_view file) override;
  /// Has the script take its download link away.
  void withdraw() override;
  /// Reads a slice of a file given to the page, through the browser (File.slice), asleep until it
  /// comes.
  std::int64_t read(int index, std::int64_t offset, char* out, std::int64_t count) override;
  /// Shows (true) or hides (false) the script's controls of a request for a file.
  void show_file_request(bool shown);
  /// True when the page's screen is touched rather than pointed at with a mouse.
  bool touch_screen();
};

/// The page's keyboard and screen for one run: the script gets the font (and the character of
/// each CP437 byte, for the screen as text) when the session opens,
/// and hears that the program has ended when it closes, so that it offers to start it again.
class PageConsoleSession : public ConsoleSession {
 public:
  /// Hands the script the font.
  PageConsoleSession();
  /// Tells the script that the program has ended.
  ~PageConsoleSession() override;
  PageConsoleSession(const PageConsoleSession&) = delete;
  PageConsoleSession& operator=(const PageConsoleSession&) = delete;

  /// The keys and taps of the page.
  KeyReader& keys() override { return keys_; }

  /// The page's canvas and text of the screen.
  ScreenPresenter& presenter() override { return presenter_; }

 private:
  BrowserPage page_;
  PageKeyReader keys_{page_};
  PagePresenter presenter_{page_};
};

/// The files given to the page: the one object that the script's calls (zozez_give_file) reach,
/// since they come with no object of the program's, before the program starts as while it runs.
GivenFiles& page_given_files();

/// The folder of the in-memory file system where the program works.
inline constexpr const char* kPageWorkFolder = "/player";

/// The bytes of the block of pieces that the page carries (empty when it carries none).
std::string page_pieces_block();

}  // namespace front_end
