// The inflater of native builds: zlib.
#pragma once

#include <memory>

#include "common/zip/inflater.h"

namespace common {

/// A raw deflate inflater over zlib, which starts its stream on restart().
std::unique_ptr<Inflater> make_zlib_inflater();

}  // namespace common
