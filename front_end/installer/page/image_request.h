// The image for the page's patch action: the page has no image beside it, so
// Patcher takes the files given to the page, and asks for them when the player
// has given none yet.
#pragma once

#include "front_end/core/platform.h"
#include "front_end/installer/texts.h"
#include "front_end/web/given_files.h"

namespace front_end {

/// What the page shows beside the screen while the program asks for a file.
class FileRequestControls {
 public:
  /// Forgets the controls.
  virtual ~FileRequestControls() = default;

  /// Shows (true) or hides (false) the means to give a file and to cancel.
  virtual void show_file_request(bool shown) = 0;
};

/// The image among the files given: one file is the image given; of several, krv.smc when it is
/// among them, else the first by name, with the others tried after it. Nothing when none was
/// given.
GivenImage image_of_given_files(const GivenFiles& files, const Texts& texts);

/// The image given to the page. When none was given, shows texts.image_request_text (and its
/// cancel line) under the header, shows the page's controls for it, and waits for a file (the
/// page wakes the program with a key of its own when one comes) or a key; a tap on the screen is
/// no answer. A key alone gives an image `declined`.
GivenImage request_image(Platform& platform, const Texts& texts, const GivenFiles& files,
                         FileRequestControls& controls);

}  // namespace front_end
