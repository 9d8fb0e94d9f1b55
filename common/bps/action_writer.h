// Writing a BPS patch's actions in target order, each copy's offset relative to the one before.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/bps/bps_format.h"

namespace bps {

/// One action to write.
struct Step {
  Action action = kSourceRead;  ///< what it does
  std::size_t length = 0;       ///< how many target bytes it gives
  std::size_t from = 0;         ///< where a SourceCopy or TargetCopy reads
};

/// Appends actions to a patch, joining each to the one before when it merely continues it (a
/// read after a read of the same kind, a copy that reads on where the one before stopped): a
/// parse may cut its work into pieces that need not be the patch's.
class ActionWriter {
 public:
  /// Writes to the end of `out` the actions that give `target`, which must outlive the writer.
  ActionWriter(std::string& out, std::string_view target) : out_(out), target_(target) {}

  /// The next action, which gives the target bytes that follow those of the actions before.
  void add(const Step& step);

  /// Writes the action still held back for a join.
  void finish() { flush(); }

 private:
  bool continues(const Step& step) const;
  void flush();

  std::string& out_;
  std::string_view target_;
  Step pending_;                   // held back, for a join; length 0 when none
  std::size_t written_ = 0;        // target bytes that the actions already in `out_` give
  std::size_t source_cursor_ = 0;  // where the decoder's SourceCopy and TargetCopy stand
  std::size_t target_cursor_ = 0;
};

}  // namespace bps
