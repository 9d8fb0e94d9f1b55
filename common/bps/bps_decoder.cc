#include "common/bps/bps_decoder.h"

#include "common/bps/bps_format.h"
#include "common/checksums/crc32.h"

namespace bps {

namespace {

// Carries out the actions, which lie in patch[at, actions_end), into target.
class ActionReader {
 public:
  ActionReader(std::string_view patch, std::size_t at, std::size_t actions_end,
               std::string_view source, std::string& target)
      : patch_(patch), at_(at), end_(actions_end), source_(source), target_(target) {}

  // Every action in turn; the target is then whole, or the fault says why not.
  DecodeFault run(std::uint64_t target_size) {
    while (at_ < end_) {
      std::uint64_t command = 0;
      if (!read_number(patch_.substr(0, end_), at_, command)) return DecodeFault::kCut;
      const std::uint64_t length = (command >> 2) + 1;
      if (length > target_size - target_.size()) return DecodeFault::kBadAction;
      if (const DecodeFault fault = act(static_cast<Action>(command & 3), length);
          fault != DecodeFault::kNone) {
        return fault;
      }
    }
    return target_.size() == target_size ? DecodeFault::kNone : DecodeFault::kWrongTarget;
  }

 private:
  DecodeFault act(Action action, std::uint64_t length) {
    switch (action) {
      case kSourceRead:
        if (length > source_.size() || target_.size() > source_.size() - length) {
          return DecodeFault::kBadAction;
        }
        target_.append(source_.substr(target_.size(), length));
        return DecodeFault::kNone;
      case kTargetRead:
        if (length > end_ - at_) return DecodeFault::kCut;
        target_.append(patch_.substr(at_, length));
        at_ += length;
        return DecodeFault::kNone;
      case kSourceCopy:
        if (!move(source_copy_from_, source_.size())) return DecodeFault::kCut;
        if (source_copy_from_ >= source_.size() || length > source_.size() - source_copy_from_) {
          return DecodeFault::kBadAction;
        }
        target_.append(source_.substr(source_copy_from_, length));
        source_copy_from_ += length;
        return DecodeFault::kNone;
      case kTargetCopy:
        if (!move(target_copy_from_, target_.size())) return DecodeFault::kCut;
        // Only bytes already written may be read; the copy may read what it writes itself.
        if (target_copy_from_ >= target_.size()) return DecodeFault::kBadAction;
        for (std::uint64_t i = 0; i < length; ++i) target_.push_back(target_[target_copy_from_++]);
        return DecodeFault::kNone;
    }
    return DecodeFault::kBadAction;
  }

  // Moves a copy's reading offset by the signed distance that follows; the offset stays within
  // [0, limit], or false (a cut patch, or an offset out of bounds, which the caller reports).
  bool move(std::uint64_t& offset, std::uint64_t limit) {
    std::uint64_t data = 0;
    if (!read_number(patch_.substr(0, end_), at_, data)) return false;
    const std::uint64_t distance = data >> 1;
    if (data & 1) {
      offset = distance > offset ? limit : offset - distance;
    } else {
      offset = distance > limit - offset ? limit : offset + distance;
    }
    return true;
  }

  std::string_view patch_;
  std::size_t at_;
  std::size_t end_;
  std::string_view source_;
  std::string& target_;
  std::uint64_t source_copy_from_ = 0;
  std::uint64_t target_copy_from_ = 0;
};

}  // namespace

Decoded decode(std::string_view patch, std::string_view source) {
  Decoded decoded;
  const auto fail = [&](DecodeFault fault) {
    decoded.fault = fault;
    decoded.target.clear();
    return decoded;
  };
  if (patch.substr(0, kSignature.size()) != kSignature) return fail(DecodeFault::kNotBps);
  if (patch.size() < kSignature.size() + kChecksumsLength) return fail(DecodeFault::kCut);
  const std::size_t actions_end = patch.size() - kChecksumsLength;
  if (common::crc32_of(patch.substr(0, patch.size() - 4)) != load_crc32(patch, patch.size() - 4)) {
    return fail(DecodeFault::kWrongPatchChecksum);
  }
  const std::string_view head = patch.substr(0, actions_end);
  std::size_t at = kSignature.size();
  std::uint64_t source_size = 0, target_size = 0, metadata_size = 0;
  if (!read_number(head, at, source_size) || !read_number(head, at, target_size) ||
      !read_number(head, at, metadata_size) || metadata_size > actions_end - at) {
    return fail(DecodeFault::kCut);
  }
  at += metadata_size;
  if (source_size != source.size() || common::crc32_of(source) != load_crc32(patch, actions_end)) {
    return fail(DecodeFault::kWrongSource);
  }
  if (target_size > kLargestTarget) return fail(DecodeFault::kTooLarge);
  decoded.target.reserve(static_cast<std::size_t>(target_size));
  ActionReader actions(patch, at, actions_end, source, decoded.target);
  if (const DecodeFault fault = actions.run(target_size); fault != DecodeFault::kNone) {
    return fail(fault);
  }
  if (common::crc32_of(decoded.target) != load_crc32(patch, actions_end + 4)) {
    return fail(DecodeFault::kWrongTarget);
  }
  return decoded;
}

}  // namespace bps
