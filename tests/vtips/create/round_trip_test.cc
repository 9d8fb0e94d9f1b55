// Random cases: the created patch is the one the record rules give, byte for
// byte, and applying it with "vtips a" turns every source into the target.
#include <gtest/gtest.h>

#include <random>

#include "tests/support/test_support.h"
#include "tests/vtips/create/patch_records.h"

namespace {

using test_support::read_file;
using test_support::run_program;
using test_support::write_file;

// A plain transcription of the creation rules over whole strings, for files
// far below 16 MB. Slow and simple on purpose: it is the yardstick for the
// buffered scanner.
class ModelPatch {
 public:
  // Keeps references to the sources and the target, so both must outlive the model.
  ModelPatch(const std::vector<std::string>& sources, const std::string& target)
      : sources_(sources), target_(target) {}

  // Emits one group of records per span of differences, then "EOF". If any source is longer than
  // the target, it appends the target's size as 3 bytes. For example, a source "abcdef" and a
  // target "abc" give "PATCH" "EOF" 00 00 03.
  std::string bytes() {
    out_ = "PATCH";
    const long size = static_cast<long>(target_.size());
    for (long ofs = next_difference(0); ofs < size; ofs = next_difference(ofs)) {
      const long end = difference_end(ofs);
      encode(ofs, end);
      ofs = end;
    }
    out_ += "EOF";
    for (const std::string& source : sources_) {
      if (source.size() > target_.size()) {
        number(size, 3);
        break;
      }
    }
    return out_;
  }

 private:
  // A source that ends at or before ofs counts as differing there.
  bool differs_at(long ofs) const {
    for (const std::string& source : sources_) {
      if (static_cast<long>(source.size()) <= ofs || source[ofs] != target_[ofs]) return true;
    }
    return false;
  }
  bool any_source_ended_by(long ofs) const {
    for (const std::string& source : sources_) {
      if (static_cast<long>(source.size()) <= ofs) return true;
    }
    return false;
  }
  long next_difference(long ofs) const {
    while (ofs < static_cast<long>(target_.size()) && !differs_at(ofs)) ++ofs;
    return ofs;
  }
  // A span ends just before 6 bytes in a row that match every source. If the difference is at 10
  // and bytes 11 to 16 match, matching reaches 6 at 16, and the span ends at 16+1-6 = 11. Once any
  // source has ended, the span runs to the target's end.
  long difference_end(long ofs) const {
    int matching = 0;
    for (; ofs < static_cast<long>(target_.size()); ++ofs) {
      if (any_source_ended_by(ofs)) return static_cast<long>(target_.size());
      matching = differs_at(ofs) ? 0 : matching + 1;
      if (matching == 6) return ofs + 1 - 6;
    }
    return static_cast<long>(target_.size());
  }
  // Writes the low width bytes of value, most significant first.
  void number(long value, int width) {
    for (int i = width - 1; i >= 0; --i)
      out_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  // Splits [ofs, end) into records. A run of 9 or more equal bytes, capped at 65,535, becomes a
  // run record. Otherwise a regular record grows to at most 65,535 bytes.
  void encode(long ofs, long end) {
    while (ofs < end) {
      number(ofs, 3);
      long rl = 1;
      while (rl < 65535 && ofs + rl < end && target_[ofs + rl] == target_[ofs]) ++rl;
      if (rl >= 9) {
        number(0, 2);
        number(rl, 2);
        out_.push_back(target_[ofs]);
        ofs += rl;
        continue;
      }
      long block_end = ofs;
      rl = 0;
      bool cut_before_run = false;
      while (block_end < end && block_end - ofs < 65535) {
        const bool same = block_end > ofs && target_[block_end] == target_[block_end - 1];
        ++block_end;
        rl = same ? rl + 1 : 1;
        // On the 14th equal byte in a row, the block backs off 14 bytes, so the run starts the
        // next record. For example, "ab" followed by 14 'c' gives the regular record "ab", then a
        // run of 14 'c'.
        if (rl == 14) {
          block_end -= 14;
          cut_before_run = true;
          break;
        }
      }
      // At the end of the span, a trailing run of 9 or more equal bytes is left out of the regular
      // record, so the next pass writes it as a run record.
      if (!cut_before_run && block_end == end && rl >= 9) block_end -= rl;
      number(block_end - ofs, 2);
      out_ += target_.substr(static_cast<size_t>(ofs), static_cast<size_t>(block_end - ofs));
      ofs = block_end;
    }
  }

  const std::vector<std::string>& sources_;
  const std::string& target_;
  std::string out_;
};

class CaseMaker {
 public:
  // A fixed seed makes each case reproducible.
  explicit CaseMaker(unsigned seed) : random_(seed) {}

  // Returns 0 to n-1; n must be above zero.
  int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

  // Bytes with runs of every length that matters: 1 to 15 as a rule, and
  // tens of thousands now and then.
  std::string content(size_t size) {
    const int alphabet = 2 + below(255);
    std::string out;
    while (out.size() < size) {
      const int roll = below(100);
      // Half the pieces are single bytes, 40% are 8 to 15, 9% are 2 to 21, and 1% are 20,000 to
      // 69,999.
      const size_t length = roll < 50   ? 1
                            : roll < 90 ? 8 + below(8)
                            : roll < 99 ? 2 + below(20)
                                        : 20'000 + below(50'000);
      // The last piece is cut so the result has exactly size bytes.
      out.append(std::min(length, size - out.size()), static_cast<char>(below(alphabet)));
    }
    return out;
  }

  // 5% empty, 88% under 3,000 bytes, and 7% from 60,000 to 209,999.
  size_t size() {
    const int roll = below(100);
    if (roll < 5) return 0;
    if (roll < 93) return static_cast<size_t>(below(3'000));
    return static_cast<size_t>(60'000 + below(150'000));
  }

  // Changes clusters, writes runs of 8 to 14 equal bytes, and leaves exactly
  // 5 or 6 matching bytes between changes; may shorten or lengthen the file.
  std::string mutate(std::string bytes) {
    // Up to 11 edits; the loop stops early if the bytes are empty.
    const int edits = below(12);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      const size_t at = static_cast<size_t>(below(static_cast<int>(bytes.size())));
      switch (below(4)) {
        case 0:
          // XOR with 1 to 255 always changes the byte it touches.
          for (size_t i = at; i < std::min(bytes.size(), at + 1 + below(12)); ++i)
            bytes[i] ^= 1 + below(255);
          break;
        case 1: {
          // The run either repeats the byte already at that position or uses a random value.
          const char value = below(2) ? bytes[at] : static_cast<char>(below(256));
          for (size_t i = at; i < std::min(bytes.size(), at + 8 + below(7)); ++i) bytes[i] = value;
          break;
        }
        // Flips every 6th or 7th byte up to 60 bytes past at, leaving 5 or 6 unchanged bytes
        // between changes. This exercises the 6-match boundary that ends a span.
        default: {
          const size_t gap = 6 + below(2);
          for (size_t i = at; i < bytes.size(); i += gap) {
            if (i > at + 60) break;
            bytes[i] ^= 0x5A;
          }
          break;
        }
      }
    }
    // A quarter of the time the result is truncated to a random length from 0 to its size, and a
    // quarter of the time up to 99 new bytes are appended.
    if (below(4) == 0) bytes.resize(static_cast<size_t>(below(static_cast<int>(bytes.size()) + 1)));
    if (below(4) == 0) bytes += content(static_cast<size_t>(below(100)));
    return bytes;
  }

 private:
  std::mt19937 random_;
};

// Regular records hold 1 to 65,535 bytes and never 14 equal ones in a row;
// run records cover 9 to 65,535.
void expect_record_limits(const vtips_test::ParsedPatch& patch) {
  for (const vtips_test::PatchRecord& record : patch.records) {
    if (record.is_run) {
      EXPECT_GE(record.length, 9) << record.text;
      continue;
    }
    EXPECT_GE(record.length, 1) << record.text;
    long rl = 0;
    for (size_t i = 0; i < record.data.size(); ++i) {
      // rl is the length of the run of equal bytes ending at i.
      rl = i > 0 && record.data[i] == record.data[i - 1] ? rl + 1 : 1;
      ASSERT_LT(rl, 14) << record.text << " holds 14 equal bytes";
    }
  }
}

// Each seed builds a base source and a target mutated from it. A quarter of the cases add 1 or 2
// more sources, each mutated from the base or the target.
TEST(RoundTrip, CreatedPatchesFollowTheRulesAndTurnEverySourceIntoTheTarget) {
  constexpr unsigned kCases = 150;
  for (unsigned seed = 1; seed <= kCases; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    CaseMaker maker(seed);
    const std::string base = maker.content(maker.size());
    const std::string target = maker.mutate(base);
    std::vector<std::string> sources = {base};
    const int extra = maker.below(4) == 0 ? 1 + maker.below(2) : 0;
    for (int i = 0; i < extra; ++i) sources.push_back(maker.mutate(maker.below(2) ? base : target));

    test_support::TempDir dir;
    std::vector<std::string> argv = {VTIPS_PATH, "c", "p.ips"};
    for (size_t i = 0; i < sources.size(); ++i) {
      write_file(dir.file("s" + std::to_string(i)), sources[i]);
      argv.push_back("s" + std::to_string(i));
    }
    write_file(dir.file("t"), target);
    argv.push_back("t");
    const test_support::ProcessResult created = run_program(argv, {dir.path()});
    ASSERT_EQ(created.exit_status, 0) << created.err;

    const std::string patch = read_file(dir.file("p.ips"));
    // ASSERT_TRUE rather than ASSERT_EQ keeps a failure from printing both whole patches.
    ASSERT_TRUE(patch == ModelPatch(sources, target).bytes()) << "the patch differs from the rules";
    const vtips_test::ParsedPatch parsed = vtips_test::parse_patch(patch);
    ASSERT_TRUE(parsed.valid);
    expect_record_limits(parsed);

    // Every source is copied and patched in place, since the patch must serve all of them.
    for (size_t i = 0; i < sources.size(); ++i) {
      const std::string copy = dir.file("copy" + std::to_string(i));
      write_file(copy, sources[i]);
      const test_support::ProcessResult applied =
          run_program({VTIPS_PATH, "a", "p.ips", copy}, {dir.path()});
      ASSERT_EQ(applied.exit_status, 0) << applied.err;
      ASSERT_TRUE(read_file(copy) == target) << "source " << i << " did not become the target";
    }
  }
}

}  // namespace
