/*
 * Adapts zlib to the Inflater interface for raw deflate streams. restart() must run before
 * inflate(): its first call sets up the z_stream, later calls reset it, and started_ tells the
 * destructor whether inflateEnd is owed. Each inflate() call points zlib at that call's input and
 * output, runs one step, and reports what zlib took and gave.
 */
#include "common/zip/zlib_inflater.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace common {

namespace {

class ZlibInflater final : public Inflater {
 public:
  ZlibInflater() = default;
  ZlibInflater(const ZlibInflater&) = delete;
  ZlibInflater& operator=(const ZlibInflater&) = delete;
  ~ZlibInflater() override {
    if (started_) inflateEnd(&stream_);
  }

  bool restart() override {
    if (started_) return inflateReset(&stream_) == Z_OK;
    // Negative window bits: raw deflate, as zip members hold it.
    started_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK;
    return started_;
  }

  InflateStep inflate(const std::uint8_t* input, std::size_t input_size, bool /*input_ends*/,
                      std::uint8_t* output, std::size_t output_size) override {
    InflateStep step;
    if (!started_) {
      step.failed = true;
      return step;
    }
    // zlib counts in uInt, so a larger buffer is only partly offered; consumed and produced then
    // show how much was used.
    const uInt in = static_cast<uInt>(std::min<std::size_t>(input_size, UINT_MAX));
    const uInt out = static_cast<uInt>(std::min<std::size_t>(output_size, UINT_MAX));
    stream_.next_in = const_cast<Bytef*>(input);  // zlib's API predates const
    stream_.avail_in = in;
    stream_.next_out = output;
    stream_.avail_out = out;
    const int status = ::inflate(&stream_, Z_NO_FLUSH);
    // For example, 100 bytes offered and 40 left unread give consumed = 60.
    step.consumed = in - stream_.avail_in;
    step.produced = out - stream_.avail_out;
    step.ended = status == Z_STREAM_END;
    // Z_BUF_ERROR only says that no progress was possible with this input and room.
    step.failed = status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR;
    return step;
  }

 private:
  z_stream stream_{};
  bool started_ = false;
};

}  // namespace

std::unique_ptr<Inflater> make_zlib_inflater() {
  return std::make_unique<ZlibInflater>();
}

}  // namespace common
