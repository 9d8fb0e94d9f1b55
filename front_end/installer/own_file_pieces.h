// The pieces read from a file that holds them where a layout record says: on
// Linux and Windows the program's own file, behind the front end; in the page
// the block of pieces that it carries (page/page_pieces.h). The release line's
// record is read from there when it is first asked for; its patches are
// copied out as the other pieces are.
#pragma once

#include <memory>

#include "front_end/installer/distribution_layout.h"
#include "front_end/installer/installer_system.h"

namespace front_end {

/// The tool and the patch read from the file that carries them.
class OwnFilePieces : public CarriedPieces {
 public:
  /// Reads from `own_file` (nullptr when it could not be opened: no piece is whole) at the
  /// places that `layout` gives; `image` is what the build knew of the image.
  OwnFilePieces(std::unique_ptr<RandomAccessFile> own_file, const DistributionLayout& layout,
                const common::ImageKnowledge& image);

  const common::ImageKnowledge& image() const override { return image_; }
  const common::ReleaseLine& line() override;
  bool whole() override;
  void write_patch(RandomAccessFile& to) override;
  void write_tool(RandomAccessFile& to) override;
  void write_line_patch(const common::PatchPlace& place, RandomAccessFile& to) override;

 private:
  /// Reads the release line's record from the own file, once; false when it cannot be read.
  bool read_line();

  /// Copies `length` bytes from `offset` of the own file into `to`, in large blocks.
  void write_piece(std::int64_t offset, std::int64_t length, RandomAccessFile& to);

  std::unique_ptr<RandomAccessFile> own_file_;
  DistributionLayout layout_;
  common::ImageKnowledge image_;
  common::ReleaseLine line_;
  bool line_read_ = false;
  bool line_whole_ = false;
};

}  // namespace front_end
