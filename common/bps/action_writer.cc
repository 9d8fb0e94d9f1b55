#include "common/bps/action_writer.h"

namespace bps {

void ActionWriter::add(const Step& step) {
  if (pending_.length != 0 && !continues(step)) flush();
  if (pending_.length == 0) {
    pending_ = step;
  } else {
    pending_.length += step.length;
  }
}

bool ActionWriter::continues(const Step& step) const {
  if (step.action != pending_.action) return false;
  return step.action == kSourceRead || step.action == kTargetRead ||
         step.from == pending_.from + pending_.length;
}

void ActionWriter::flush() {
  if (pending_.length == 0) return;
  append_number(out_, static_cast<std::uint64_t>(pending_.length - 1) << 2 | pending_.action);
  if (pending_.action == kTargetRead) out_.append(target_.substr(written_, pending_.length));
  if (pending_.action == kSourceCopy || pending_.action == kTargetCopy) {
    std::size_t& cursor = pending_.action == kSourceCopy ? source_cursor_ : target_cursor_;
    append_number(out_, relative_offset(pending_.from, cursor));
    cursor = pending_.from + pending_.length;
  }
  written_ += pending_.length;
  pending_ = Step{};
}

}  // namespace bps
