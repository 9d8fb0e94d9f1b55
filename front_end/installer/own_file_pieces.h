// The pieces as Linux and Windows carry them: behind the front end in the
// program's own file, where its layout record says.
#pragma once

#include <memory>

#include "front_end/installer/distribution_layout.h"
#include "front_end/installer/installer_system.h"

namespace front_end {

/// The tool and the patch read from the program's own file.
class OwnFilePieces : public CarriedPieces {
 public:
  /// Reads from `own_file` (nullptr when it could not be opened: no piece is whole) at the
  /// places that `layout` gives; `image` is what the build knew of the image.
  OwnFilePieces(std::unique_ptr<RandomAccessFile> own_file, const DistributionLayout& layout,
                const common::ImageKnowledge& image);

  const common::ImageKnowledge& image() const override { return image_; }
  bool whole() override;
  void write_patch(RandomAccessFile& to) override;
  void write_tool(RandomAccessFile& to) override;

 private:
  /// Copies `length` bytes from `offset` of the own file into `to`, in large blocks.
  void write_piece(std::int64_t offset, std::int64_t length, RandomAccessFile& to);

  std::unique_ptr<RandomAccessFile> own_file_;
  DistributionLayout layout_;
  common::ImageKnowledge image_;
};

}  // namespace front_end
