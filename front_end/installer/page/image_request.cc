#include "front_end/installer/page/image_request.h"

#include <algorithm>

#include "front_end/core/cp437.h"
#include "front_end/core/dos_keys.h"
#include "front_end/installer/header.h"

namespace front_end {

namespace {

// Shows the page's controls for the request while it lasts.
class ShownRequest {
 public:
  explicit ShownRequest(FileRequestControls& controls) : controls_(controls) {
    controls_.show_file_request(true);
  }
  ~ShownRequest() { controls_.show_file_request(false); }
  ShownRequest(const ShownRequest&) = delete;
  ShownRequest& operator=(const ShownRequest&) = delete;

 private:
  FileRequestControls& controls_;
};

}  // namespace

GivenImage image_of_given_files(const GivenFiles& files, const Texts& texts) {
  const std::vector<std::string> names = files.names();
  if (names.empty()) return {};
  if (names.size() == 1) return GivenImage{names.front(), names.front()};
  // Several files are looked through as the files of a folder: krv.smc first.
  const std::string usual = utf8_from_cp437(texts.source_image_name);
  const bool usual_given = std::find(names.begin(), names.end(), usual) != names.end();
  const std::string& first = usual_given ? usual : names.front();
  GivenImage image{first, first};
  image.with_others = true;
  return image;
}

GivenImage request_image(Platform& platform, const Texts& texts, const GivenFiles& files,
                         FileRequestControls& controls) {
  if (!files.names().empty()) return image_of_given_files(files, texts);
  draw_header(platform, texts);
  platform.print_line("");
  platform.print_line(texts.image_request_text);
  if (!texts.image_request_cancel_text.empty()) {
    platform.print_line(texts.image_request_cancel_text);
  }
  // Keys typed before the request are not an answer to it.
  platform.drop_typed_keys();
  {
    const ShownRequest shown(controls);
    while (dos_key::tapped_cell(platform.wait_key())) {
    }
  }
  GivenImage image = image_of_given_files(files, texts);
  image.declined = !image.given();
  return image;
}

}  // namespace front_end
