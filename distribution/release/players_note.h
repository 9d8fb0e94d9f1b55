// The players' note of a release, LISEZMOI.txt: its French template filled with the release's
// facts and the image unit's lengths, so that the note says what the programs accept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "distribution/release/release_facts.h"

namespace release {

/// Where the note's template stands in the project's sources.
inline constexpr std::string_view kNoteTemplate = "distribution/release/LISEZMOI.template.txt";

/// French typography on a text written with plain spaces: a non-breaking space before : ; ? !
/// and inside « », and between the groups of three digits of a number ("2 097 664").
std::string french_spacing(std::string_view text);

/// A number as the French write it, its groups of three digits apart by non-breaking spaces.
std::string grouped(std::uint64_t number);

/// The note that `template_text` gives with `facts`: French spacing is set on the template's
/// text, never on the values (a ROM's name stays as it is). "" with a line in `error` when the
/// template does not fit the facts.
std::string players_note(std::string_view template_text, const ReleaseFacts& facts,
                         std::string& error);

}  // namespace release
