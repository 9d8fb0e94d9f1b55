// The front end's text screen as data: 80 x 25 cells of a CP437 byte and an
// attribute, a cursor and the current colours. It does no I/O; a renderer
// mirrors it onto a terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace front_end {

/// Rows that the program drew as a menu, one entry a row, and the entry selected: what a screen
/// that is not a grid of cells (the page's text, a screen reader) needs to show them as entries.
struct MenuMark {
  int first_row = 0;  ///< The first entry's row, 1-25; 0: no menu is shown.
  int count = 0;      ///< How many entries, one a row from first_row down.
  int column = 1;     ///< The first column of every entry's bar.
  int width = 0;      ///< The columns of every entry's bar.
  int selected = 0;   ///< The entry selected, 1 to count.
  bool operator==(const MenuMark&) const = default;
};

/// The 80 x 25 text screen; rows and columns count from 1 at the top left. The operations that
/// cannot fail say so (noexcept): the page's WebAssembly calls them for every character relayed
/// without a trip through JavaScript, which a call that may throw costs there.
class ScreenModel {
 public:
  static constexpr int kColumns = 80;     ///< Columns of the screen.
  static constexpr int kRows = 25;        ///< Rows of the screen.
  static constexpr int kWindowRows = 24;  ///< Rows 1 to 24 clear and scroll; row 25 stays.

  /// One character cell.
  struct Cell {
    std::uint8_t byte = ' ';        ///< The CP437 character.
    std::uint8_t attribute = 0x07;  ///< blink x 128 + (background mod 8) x 16 + foreground mod 16.
    bool operator==(const Cell&) const = default;
  };

  /// Blanks rows 1 to 24 in the current colours and puts the cursor at row 1, column 1.
  void clear_screen() noexcept;

  /// Sets the colours of later output; foreground 0-31 (16-31 blink), background 0-15.
  /// Out of range: PlatformFailure "Illegal function call".
  void set_colors(int foreground, int background);

  /// Puts the cursor at row 1-25, column 1-80; else PlatformFailure "Illegal function call".
  void move_cursor(int row, int column);

  /// Writes the text at the cursor with its control codes, then goes to column 1 of the next row.
  void print_line(std::string_view cp437);

  /// Writes text as the console does, control codes acting as controls, without a line break.
  void write(std::string_view cp437);

  /// Writes one character as console output: 7, 9-13 and 28-31 are controls, others glyphs.
  void write_char(std::uint8_t byte) noexcept;

  /// Writes one character's glyph, whatever its code, and moves the cursor on.
  void put_glyph(std::uint8_t byte) noexcept;

  /// Goes to column 1 of the next row, scrolling rows 1 to 24 when going down from row 24.
  void new_line() noexcept;

  /// Says which rows form a menu, until the screen is cleared or scrolls.
  void mark_menu(const MenuMark& menu) { menu_ = menu; }

  /// The menu shown, as last marked; first_row 0 when none.
  const MenuMark& menu() const { return menu_; }

  /// True when the text of the row came onto it by wrapping past the last column of the row
  /// above: the two rows are one line.
  bool row_continues(int row) const { return continues_[row - 1]; }

  /// Asks for the bell; the renderer sounds it.
  void ring_bell() noexcept { ++pending_bells_; }

  /// Returns how many bells were asked for since the last call, and forgets them.
  int take_bells();

  /// The cell at a 1-based position.
  const Cell& cell(int row, int column) const { return cells_[index(row, column)]; }

  /// The cursor's row, 1-25.
  int cursor_row() const { return row_; }

  /// The cursor's column, 1-80 (80 also while a wrap is pending after the last column).
  int cursor_column() const { return column_; }

  /// The attribute byte that the current colours give.
  std::uint8_t current_attribute() const { return attribute_; }

  /// One row as UTF-8 glyphs, all 80 columns.
  std::string row_text(int row) const;

  /// One row as UTF-8 glyphs, trailing blanks cut.
  std::string trimmed_row_text(int row) const;
  /// All 25 rows as UTF-8, trailing blanks cut, one line each, joined with line feeds.
  std::string dump() const;

 private:
  static int index(int row, int column) { return (row - 1) * kColumns + (column - 1); }
  /// Moves rows 2-24 up by one and blanks row 24.
  void scroll_window() noexcept;
  /// Fills a row with blanks in the current colours.
  void blank_row(int row) noexcept;

  std::array<Cell, kColumns * kRows> cells_{};
  std::array<bool, kRows> continues_{};  // row_continues, for each row
  MenuMark menu_;
  int row_ = 1;
  int column_ = 1;
  bool wrap_pending_ = false;  // the last column was written; the next glyph starts a new row
  std::uint8_t attribute_ = 0x07;
  int pending_bells_ = 0;
};

}  // namespace front_end
