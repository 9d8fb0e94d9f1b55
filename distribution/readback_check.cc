#include "distribution/readback_check.h"

#include <cmath>
#include <cstring>

#include "common/image/image_knowledge.h"
#include "distribution/layout_record.h"

namespace distribution {

namespace {

// A piece's place in the file, once the record's numbers are known to be whole and in range.
struct Piece {
  size_t base;
  size_t length;
};

bool is_count(double value, size_t limit) {
  return value >= 0 && value <= static_cast<double>(limit) && std::floor(value) == value;
}

// The tool, the patch and the release line, as the record lays them.
struct Pieces {
  Piece tool;
  Piece patch;
  Piece line;
};

// The record's numbers, when they lay the pieces one behind the other up to the file's end.
std::optional<Pieces> pieces_of(const LayoutRecord& record, size_t record_end, size_t file_length) {
  const double* v = record.values;
  if (v[kCounterStart] != 0 || v[kStep] != 1) return std::nullopt;
  for (const int i : {kToolBase, kToolLength, kPatchBase, kPatchLength}) {
    if (!is_count(v[i], file_length)) return std::nullopt;
  }
  const Piece tool{static_cast<size_t>(v[kToolBase]), static_cast<size_t>(v[kToolLength])};
  const Piece patch{static_cast<size_t>(v[kPatchBase]), static_cast<size_t>(v[kPatchLength])};
  if (tool.base < record_end || patch.base != tool.base + tool.length ||
      record.line_base != patch.base + patch.length || record.line_base > file_length ||
      record.line_length != file_length - record.line_base) {
    return std::nullopt;
  }
  return Pieces{tool, patch, {record.line_base, record.line_length}};
}

}  // namespace

std::string check_readback(std::string_view name, std::string_view file,
                           const ExpectedContents& expected) {
  const std::string prefix = std::string(name) + ": ";
  const std::string_view marker(kLayoutMarker, sizeof kLayoutMarker);
  const size_t at = file.find(marker);
  LayoutRecord record;
  if (at == std::string_view::npos || at + sizeof record > file.size()) {
    return prefix + "aucun enregistrement de disposition";
  }
  std::memcpy(&record, file.data() + at, sizeof record);
  const auto pieces = pieces_of(record, at + sizeof record, file.size());
  if (!pieces) return prefix + "l'enregistrement de disposition ne correspond pas au fichier";
  // Only the front end's piece is the installer's program: the record stands there once.
  if (file.substr(0, pieces->tool.base).find(marker, at + 1) != std::string_view::npos) {
    return prefix + "plusieurs enregistrements de disposition";
  }
  if (file.substr(pieces->tool.base, pieces->tool.length) != expected.tool) {
    return prefix + "l'outil vtips qu'il porte n'est pas celui qui vient d'être construit";
  }
  if (file.substr(pieces->patch.base, pieces->patch.length) != expected.patch) {
    return prefix + "le patch qu'il porte n'est pas le patch vérifié";
  }
  if (file.substr(pieces->line.base, pieces->line.length) != expected.line) {
    return prefix +
           "ce qu'il porte des options, des versions précédentes et des roms connues n'est pas ce "
           "que la version a préparé";
  }
  // What the record must say of the image: computed here from the files themselves.
  const common::ImageKnowledge wanted =
      expected.image && expected.translated
          ? common::knowledge_of(*expected.image, *expected.translated)
          : common::ImageKnowledge{};
  if (std::memcmp(&record.image, &wanted, sizeof wanted) != 0) {
    if (!wanted.known) return prefix + "il attend une image alors qu'aucune n'a été donnée";
    if (!record.image.known) return prefix + "il ne connaît pas l'image vérifiée";
    return prefix + "l'image qu'il attend n'est pas l'image vérifiée";
  }
  return {};
}

}  // namespace distribution
