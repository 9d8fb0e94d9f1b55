/*
 * Fills a text template in two passes. `split` cuts the text, line by line, into literal and tag
 * pieces that each carry their line number. `render` then walks those pieces with a stack of value
 * scopes whose root is the caller's values. Each section entry is pushed as the innermost scope
 * while its body is rendered. `find_text` and `find_list` search that stack from the innermost
 * scope outward. Any error stops the fill and returns "", with the line number at the start of the
 * message.
 */
#include "distribution/release/note_template.h"

namespace release {

namespace {

// One piece of a template: literal text, or a tag.
struct Piece {
  // The kind comes from the tag's first character, which is then dropped from `text`.
  enum class Kind { kText, kValue, kOpen, kOpenInverted, kClose, kComment } kind;
  std::string text;  // the literal text, or the tag's name
  std::size_t line;  // where it starts, counted from 1
};

// Splits the template into pieces; a line that holds nothing but one section tag or comment
// (blanks around it allowed) loses its blanks and its line feed.
bool split(std::string_view source, std::vector<Piece>& pieces, std::string& error) {
  std::size_t line = 1;
  while (!source.empty()) {
    const std::size_t line_end = source.find('\n');
    const std::string_view text =
        source.substr(0, line_end == std::string_view::npos ? source.size() : line_end + 1);
    source.remove_prefix(text.size());
    std::vector<Piece> line_pieces;
    std::size_t at = 0;
    // Tags are searched for within one line only, so "{{" whose "}}" lies on a later line is an
    // error.
    for (std::size_t open; (open = text.find("{{", at)) != std::string_view::npos;) {
      const std::size_t close = text.find("}}", open + 2);
      if (close == std::string_view::npos) {
        error = "line " + std::to_string(line) + ": \"{{\" without \"}}\"";
        return false;
      }
      if (open > at)
        line_pieces.push_back({Piece::Kind::kText, std::string(text.substr(at, open - at)), line});
      // The tag is not trimmed: "{{ name }}" looks up " name ", and "{{}}" is a value with an
      // empty name.
      std::string tag(text.substr(open + 2, close - open - 2));
      Piece::Kind kind = Piece::Kind::kValue;
      if (!tag.empty() && (tag[0] == '#' || tag[0] == '^' || tag[0] == '/' || tag[0] == '!')) {
        kind = tag[0] == '#'   ? Piece::Kind::kOpen
               : tag[0] == '^' ? Piece::Kind::kOpenInverted
               : tag[0] == '/' ? Piece::Kind::kClose
                               : Piece::Kind::kComment;
        tag.erase(0, 1);
      }
      line_pieces.push_back({kind, tag, line});
      at = close + 2;
    }
    if (at < text.size())
      line_pieces.push_back({Piece::Kind::kText, std::string(text.substr(at)), line});
    // A line of one section tag or comment, and blanks.
    std::size_t tags = 0, values = 0;
    bool blank = true;
    for (const Piece& piece : line_pieces) {
      if (piece.kind == Piece::Kind::kText) {
        // A line counts as blank only if every literal piece on it holds nothing but spaces, tabs
        // and line feeds.
        blank = blank && piece.text.find_first_not_of(" \t\n") == std::string::npos;
      } else if (piece.kind == Piece::Kind::kValue) {
        ++values;
      } else {
        ++tags;
      }
    }
    // Exactly one open, inverted, close or comment tag and no value: the literal pieces are
    // dropped, so "  {{#line}}\n" leaves only the open piece. A line with "{{#a}}{{/a}}" holds two
    // tags and is kept whole.
    if (tags == 1 && values == 0 && blank) {
      for (const Piece& piece : line_pieces) {
        if (piece.kind != Piece::Kind::kText) pieces.push_back(piece);
      }
    } else {
      pieces.insert(pieces.end(), line_pieces.begin(), line_pieces.end());
    }
    ++line;
  }
  return true;
}

// Where the section opened at `open` closes; pieces.size() when it does not.
std::size_t closing_of(const std::vector<Piece>& pieces, std::size_t open) {
  // Counting starts at the opening piece itself, so depth is 1 right after it.
  int depth = 0;
  for (std::size_t i = open; i < pieces.size(); ++i) {
    const Piece::Kind kind = pieces[i].kind;
    if (kind == Piece::Kind::kOpen || kind == Piece::Kind::kOpenInverted) ++depth;
    if (kind == Piece::Kind::kClose && --depth == 0) {
      // The first close that brings depth back to zero must carry the same name; a mismatched
      // close makes the opening section count as unclosed.
      return pieces[i].text == pieces[open].text ? i : pieces.size();
    }
  }
  return pieces.size();
}

bool render(const std::vector<Piece>& pieces, std::size_t begin, std::size_t end,
            std::vector<const TemplateValues*>& scopes, std::string& out, std::string& error) {
  for (std::size_t i = begin; i < end; ++i) {
    const Piece& piece = pieces[i];
    const std::string where = "line " + std::to_string(piece.line) + ": ";
    switch (piece.kind) {
      case Piece::Kind::kText:
        out += piece.text;
        break;
      case Piece::Kind::kComment:
        break;
      case Piece::Kind::kValue: {
        std::string text;
        if (!TemplateValues::find_text(scopes, piece.text, text)) {
          error = where + "no value for {{" + piece.text + "}}";
          return false;
        }
        out += text;
        break;
      }
      case Piece::Kind::kClose:
        // A close reached here was consumed by no open, because every section jumps past its own
        // close.
        error = where + "{{/" + piece.text + "}} closes no section";
        return false;
      case Piece::Kind::kOpen:
      case Piece::Kind::kOpenInverted: {
        const std::size_t close = closing_of(pieces, i);
        const std::vector<TemplateValues>* entries = nullptr;
        if (close == pieces.size()) {
          error = where + "the section " + piece.text + " is not closed";
          return false;
        }
        if (!TemplateValues::find_list(scopes, piece.text, entries)) {
          error = where + "no value for the section " + piece.text;
          return false;
        }
        // An inverted section is shown only for an empty list, that is a false flag or an empty
        // list, and it is rendered with the current scopes. A name with no value at all is an
        // error, not "not set".
        if (piece.kind == Piece::Kind::kOpenInverted) {
          if (entries->empty() && !render(pieces, i + 1, close, scopes, out, error)) return false;
        } else {
          // Each entry becomes the innermost scope, so its values shadow outer ones. A true flag
          // is one empty entry, so the body is rendered once with the outer values.
          for (const TemplateValues& entry : *entries) {
            scopes.push_back(&entry);
            const bool rendered = render(pieces, i + 1, close, scopes, out, error);
            scopes.pop_back();
            if (!rendered) return false;
          }
        }
        // Rendering resumes after the close, since the loop's increment steps past it.
        i = close;
        break;
      }
    }
  }
  return true;
}

}  // namespace

// Texts and lists live in separate maps, so a name set only by `set_text` is not found as a
// section, nor a flag as a text.
bool TemplateValues::find_text(const std::vector<const TemplateValues*>& scopes,
                               const std::string& name, std::string& text) {
  for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
    if (const auto found = (*scope)->texts_.find(name); found != (*scope)->texts_.end()) {
      text = found->second;
      return true;
    }
  }
  return false;
}

bool TemplateValues::find_list(const std::vector<const TemplateValues*>& scopes,
                               const std::string& name,
                               const std::vector<TemplateValues>*& entries) {
  for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
    if (const auto found = (*scope)->lists_.find(name); found != (*scope)->lists_.end()) {
      entries = &found->second;
      return true;
    }
  }
  return false;
}

std::string fill_template(std::string_view template_text, const TemplateValues& values,
                          std::string& error) {
  std::vector<Piece> pieces;
  if (!split(template_text, pieces, error)) return {};
  // The caller's values form the root scope that is searched last.
  std::vector<const TemplateValues*> scopes = {&values};
  std::string out;
  if (!render(pieces, 0, pieces.size(), scopes, out, error)) return {};
  return out;
}

}  // namespace release
