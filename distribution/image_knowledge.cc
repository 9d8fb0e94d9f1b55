#include "distribution/image_knowledge.h"

#include "common/ips/memory_apply.h"

namespace distribution {

common::ImageKnowledge know_image(const std::string& image, std::string_view patch) {
  return common::knowledge_of(image, ips::apply_in_memory(image, patch).value_or(image));
}

}  // namespace distribution
