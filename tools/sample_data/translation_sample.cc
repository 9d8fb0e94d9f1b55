#include "tools/sample_data/translation_sample.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/image/image_form.h"
#include "tools/sample_data/ips_writer.h"
#include "tools/sample_data/random.h"

namespace sample_data {

namespace {

// count numbers from low to high that add up to total, in random order.
std::vector<long> split_total(Random& random, long total, long count, long low, long high) {
  if (total < count * low || total > count * high) throw std::logic_error("split_total");
  std::vector<long> values(count, low);
  long remaining = total - count * low;
  // Small chunks, so that every value gets some and few stay at low.
  const long chunk = std::max(1L, remaining / (count * 8));
  while (remaining > 0) {
    long& value = values[random.between(0, count - 1)];
    const long add = std::min({remaining, random.between(1, chunk), high - value});
    value += add;
    remaining -= add;
  }
  return values;
}

std::vector<uint8_t> random_bytes(Random& random, long size) {
  std::vector<uint8_t> bytes(size);
  for (uint8_t& byte : bytes) byte = random.byte();
  return bytes;
}

// Text-like bytes; neighbours always differ, so no long equal runs appear by chance.
std::vector<uint8_t> text_bytes(Random& random, long size) {
  std::vector<uint8_t> bytes(size);
  uint8_t previous = 0;
  for (uint8_t& byte : bytes) {
    do byte = static_cast<uint8_t>(0x20 + random.between(0, 0x5F));
    while (byte == previous);
    previous = byte;
  }
  return bytes;
}

// Puts 14 to 20 equal bytes in a row into a record's data (it must hold at least 20).
void add_equal_stretch(Random& random, std::vector<uint8_t>& data) {
  const long length = random.between(14, 20);
  const long start = random.between(0, static_cast<long>(data.size()) - length);
  std::fill_n(data.begin() + start, length, random.byte());
}

std::vector<uint8_t> make_image(Random& random) {
  constexpr auto kHeaderLength = static_cast<long>(common::kCopierHeaderLength);
  const std::vector<uint8_t> cartridge = random_bytes(random, kImageSize - kHeaderLength);
  // The header that copiers write in front of it.
  const std::string header = common::copier_header_for(
      std::string_view(reinterpret_cast<const char*>(cartridge.data()), cartridge.size()));
  std::vector<uint8_t> image(header.begin(), header.end());
  image.insert(image.end(), cartridge.begin(), cartridge.end());
  // Cartridge dumps are padded with 0xFF; leave a few stretches of it.
  for (int i = 0; i < 16; ++i) {
    const long start = random.between(kHeaderLength, kImageSize - 5000);
    std::fill_n(image.begin() + start, random.between(100, 4000), 0xFF);
  }
  return image;
}

// Script changes in the cartridge data: 224 regular records, 28,733 bytes, apart from each other.
void add_script_records(Random& random, std::vector<Record>& records) {
  constexpr long kCount = 224, kFirst = 18'230, kEnd = 1'963'117, kDataBytes = 28'733;
  const std::vector<long> sizes = split_total(random, kDataBytes, kCount, 1, 1000);
  const std::vector<long> gaps =
      split_total(random, kEnd - kFirst - kDataBytes, kCount - 1, 1, kEnd);
  long offset = kFirst;
  int stretches = 0;
  for (long i = 0; i < kCount; ++i) {
    Record record{offset, text_bytes(random, sizes[i])};
    if (stretches < 10 && sizes[i] >= 40) {
      add_equal_stretch(random, record.data);
      ++stretches;
    }
    offset += sizes[i] + (i + 1 < kCount ? gaps[i] : 0);
    records.push_back(std::move(record));
  }
}

// The expansion: 694 regular and 712 run records that fill 2,097,664 to 2,621,951 without a gap.
void add_expansion_records(Random& random, std::vector<Record>& records) {
  constexpr long kRegular = 694, kRuns = 712, kRegularBytes = 214'337;
  constexpr long kRunBytes = (kTranslatedSize - kImageSize) - kRegularBytes;
  std::vector<long> regular_sizes =
      split_total(random, kRegularBytes - 13'079, kRegular - 1, 1, 2000);
  regular_sizes.push_back(13'079);
  std::vector<long> run_counts = split_total(random, kRunBytes - 32'771, kRuns - 4, 2, 32'768);
  run_counts.insert(run_counts.end(), {1, 1, 1, 32'768});
  std::vector<char> is_run(kRegular + kRuns, 0);
  std::fill_n(is_run.begin(), kRuns, 1);
  for (size_t i = is_run.size() - 1; i > 0; --i) {  // Fisher-Yates, deterministic
    std::swap(is_run[i], is_run[random.between(0, static_cast<long>(i))]);
  }
  std::vector<uint8_t> run_values(kRuns, 0xFF);
  std::fill_n(run_values.begin() + 544, 142, 0x00);
  for (long i = 544 + 142; i < kRuns; ++i)
    run_values[i] = static_cast<uint8_t>(random.between(1, 0xFE));
  for (size_t i = run_values.size() - 1; i > 0; --i) {
    std::swap(run_values[i], run_values[random.between(0, static_cast<long>(i))]);
  }
  long offset = kImageSize;
  size_t next_regular = 0, next_run = 0;
  int stretches = 0;
  for (const char run : is_run) {
    Record record;
    record.offset = offset;
    if (run) {
      record.count = run_counts[next_run];
      record.value = run_values[next_run++];
    } else {
      record.data = random_bytes(random, regular_sizes[next_regular++]);
      if (stretches < 16 && record.data.size() >= 40) {
        add_equal_stretch(random, record.data);
        ++stretches;
      }
    }
    offset += run ? record.count : static_cast<long>(record.data.size());
    records.push_back(std::move(record));
  }
}

}  // namespace

TranslationSample make_translation_sample() {
  Random random(0x5A4F5A455AULL);
  TranslationSample sample;
  sample.image = make_image(random);
  std::vector<Record> records;
  records.push_back(Record{0, {0x40}});
  add_script_records(random, records);
  add_expansion_records(random, records);
  sample.patch = encode_patch(records);
  if (static_cast<long>(sample.patch.size()) != kTranslationPatchSize) {
    throw std::logic_error("sample patch has the wrong size");
  }
  sample.translated = sample.image;
  apply_records(records, sample.translated);
  return sample;
}

TranslationSample make_many_records_sample() {
  constexpr long kSize = 16L * 1024 * 1024;
  Random random(0x4D414E59ULL);
  TranslationSample sample;
  sample.image = random_bytes(random, kSize);
  std::vector<Record> records;
  long offset = 0;
  while (true) {
    offset += random.between(8, 300);
    if (offset >= kSize - 64) break;
    Record record;
    record.offset = offset;
    if (random.between(0, 9) == 0) {
      record.count = random.between(9, 40);
      record.value = random.byte();
    } else {
      record.data = random_bytes(random, random.between(1, 16));
    }
    offset += record.data.empty() ? record.count : static_cast<long>(record.data.size());
    records.push_back(std::move(record));
  }
  sample.patch = encode_patch(records);
  sample.translated = sample.image;
  apply_records(records, sample.translated);
  return sample;
}

}  // namespace sample_data
