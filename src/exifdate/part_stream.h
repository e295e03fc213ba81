#pragma once
// A stream over one part of a file, such as the content of one box: records whole within the
// part or failure, -1 at the part's end, and no seek outside it, so that a reader over it never
// reaches the bytes around the part, whatever the offsets inside the part say.

#include <cstdint>

#include "platform/files.h"

namespace shotdater::exifdate_detail {

class PartStream final : public ReadStream {
 public:
  // The part runs from begin for length bytes of the file, both within the file.
  PartStream(ReadStream& file, std::int32_t begin, std::int32_t length)
      : file_(file), begin_(begin), length_(length) {}

  // Positions count from the part's start.
  bool ReadRecord(void* buffer, std::size_t size) override;
  // False for a position outside the part, its end included: nothing can be read there.
  bool Seek(std::int32_t position) override;
  int GetC() override;
  std::int64_t Length() override { return length_; }

 private:
  ReadStream& file_;
  std::int32_t begin_;
  std::int32_t length_;
  std::int32_t position_ = 0;
};

}  // namespace shotdater::exifdate_detail
