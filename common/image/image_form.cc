/*
 * Decides which image lengths are accepted and converts between the headerless and headered forms.
 * Only two lengths pass: the cartridge data alone, and that plus a 512-byte copier header. A
 * rejected length becomes a one-line French message for the user.
 */
#include "common/image/image_form.h"

namespace common {

bool has_image_length(std::int64_t length) {
  return has_headered_length(length) || length == static_cast<std::int64_t>(kHeaderlessImageLength);
}

bool has_headered_length(std::int64_t length) {
  return length == static_cast<std::int64_t>(kHeaderedImageLength);
}

// Example: 2,097,664 gives 512, while 2,097,152 or any other length gives 0.
std::int64_t cartridge_offset(std::int64_t image_length) {
  return has_headered_length(image_length) ? static_cast<std::int64_t>(kCopierHeaderLength) : 0;
}

std::string_view after_copier_header(std::string_view headered_image) {
  return headered_image.size() < kCopierHeaderLength ? std::string_view()
                                                     : headered_image.substr(kCopierHeaderLength);
}

std::string copier_header_for(std::string_view cartridge) {
  std::string header(kCopierHeaderLength, '\0');
  // Example: 2,097,152 bytes are 256 blocks of 8 KiB, so header bytes 0 and 1 are 0x00 and 0x01. A
  // trailing partial block is dropped by the division.
  const std::size_t blocks = cartridge.size() / kCopierBlockLength;
  header[0] = static_cast<char>(blocks & 0xFF);
  header[1] = static_cast<char>(blocks >> 8 & 0xFF);
  return header;
}

std::string headered_form(std::string image) {
  // Any other length, an already headered image included, is returned unchanged.
  if (image.size() != kHeaderlessImageLength) return image;
  return copier_header_for(image) + image;
}

std::string describe_length_refusal(std::string_view name, std::uint64_t length, HeaderRule rule) {
  // A length above INT64_MAX turns negative here and matches neither accepted length, so it is
  // refused.
  const auto as_length = static_cast<std::int64_t>(length);
  if (rule == HeaderRule::kOptional ? has_image_length(as_length)
                                    : has_headered_length(as_length)) {
    // An empty string means the length is accepted.
    return {};
  }
  const std::string start =
      std::string(name) + ": l'image fait " + std::to_string(length) + " octets ; ";
  const std::string header = std::to_string(kCopierHeaderLength);
  if (rule == HeaderRule::kRequired) {
    return start + "il faut l'image avec son en-tête de copieur de " + header + " octets, " +
           std::to_string(kHeaderedImageLength) + " octets";
  }
  return start + "le programme d'installation n'accepte que " +
         std::to_string(kHeaderedImageLength) + " octets (avec l'en-tête de copieur de " + header +
         " octets) ou " + std::to_string(kHeaderlessImageLength) + " octets (sans en-tête)";
}

}  // namespace common
