#include "front_end/installer/menu.h"

#include <new>

#include "front_end/core/dos_keys.h"
#include "front_end/installer/header.h"
#include "front_end/installer/patch_action.h"

namespace front_end {

namespace {

using colour::kBlack;
using colour::kBlue;
using colour::kLightGrey;
using colour::kWhite;

constexpr int kFirstMenuRow = 10;  // entry i stands on row 10 + i
constexpr int kMenuColumn = 32;
constexpr Choice kEntries = 6;

const std::string kDownArrow = dos_key::extended(dos_key::kDown);
const std::string kUpArrow = dos_key::extended(dos_key::kUp);
const std::string kEnter(1, dos_key::kEnter);

// The entry whose bar covers the cell, or 0 for none.
Choice entry_at(dos_key::Cell cell) {
  const Choice entry = static_cast<Choice>(cell.row - kFirstMenuRow);
  const bool on_bar = cell.column >= kMenuColumn && cell.column < kMenuColumn + label_width;
  return entry >= 1 && entry <= kEntries && on_bar ? entry : 0;
}

// Entries 2 to 6: the header, an empty line and the entry's text.
void show_text(Platform& platform, const Texts& texts, const std::string& text) {
  draw_header(platform, texts);
  platform.print_line("");
  platform.print_line(text);
}

}  // namespace

void draw_menu(Platform& platform, const Texts& texts, Choice choice) {
  platform.mark_menu({kFirstMenuRow + 1, kEntries, kMenuColumn, label_width, choice});
  for (Choice i = 1; i <= kEntries; ++i) {
    platform.move_cursor(kFirstMenuRow + i, kMenuColumn);
    if (i == choice) {
      platform.set_colors(kWhite, kBlue);
    } else {
      platform.set_colors(kBlack, kLightGrey);
    }
    platform.print_line(texts.menu_labels[i - 1]);
  }
}

Choice choose_entry(Platform& platform, const Texts& texts, Choice& choice) {
  for (;;) {
    draw_menu(platform, texts, choice);
    const std::string key = platform.wait_key();
    if (key == kDownArrow) {
      choice = static_cast<Choice>(choice + 1);
      if (choice > kEntries) choice = 1;
    } else if (key == kUpArrow) {
      choice = static_cast<Choice>(choice - 1);
      if (choice < 1) choice = kEntries;
    }
    if (key == kEnter) return choice;
    if (const auto cell = dos_key::tapped_cell(key)) {
      // A tap or a click on an entry runs it, as a finger expects.
      if (const Choice tapped = entry_at(*cell); tapped != 0) {
        choice = tapped;
        return choice;
      }
    }
  }
}

void run_entry(Platform& platform, const Texts& texts, Choice choice, InstallerSystem& system) {
  switch (choice) {
    case 1:
      run_patch_action(platform, texts, system);
      break;
    case 2:
      show_text(platform, texts, texts.legal_text);
      break;
    case 3:
      show_text(platform, texts, texts.info_text);
      break;
    case 4:
      show_text(platform, texts, texts.browser_text);
      platform.run_command(texts.browser_command);
      break;
    case 5:
      show_text(platform, texts, texts.mail_text);
      platform.run_command(texts.mail_command);
      break;
    case 6:
      show_text(platform, texts, texts.farewell_text);
      platform.end_program();
  }
}

void run_front_end(Platform& platform, InstallerSystem& system) {
  run_front_end(platform, build_texts(), system);
}

void run_front_end(Platform& platform, Texts texts, InstallerSystem& system) {
  read_menu_labels(texts, platform);
  Choice choice = 1;
  draw_header(platform, texts);
  for (;;) {
    choice = choose_entry(platform, texts, choice);
    // Every entry clears the screen first, so it clears to black.
    platform.move_cursor(3, 1);
    platform.set_colors(kLightGrey, kBlack);
    run_entry(platform, texts, choice, system);
  }
}

int run_installer(Platform& platform, const std::function<void()>& program) {
  // After the failure report the run ends with status 1, so that a script or a launcher can tell
  // it from an end through "Quitter".
  try {
    program();
  } catch (const PlatformFailure& failure) {
    platform.report_failure(failure);
    return 1;
  } catch (const ProgramEnd&) {
  } catch (const std::bad_alloc&) {
    platform.report_failure(PlatformFailure(failure_message::kOutOfMemory));
    return 1;
  }
  return 0;
}

}  // namespace front_end
