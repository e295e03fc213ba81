#pragma once
// A stream over one part of a file, such as the content of one box or one JPEG segment: records
// whole within the part or failure, -1 at the part's end, so that a reader over it never reaches
// the bytes around the part, whatever the offsets inside the part say. A part may run past the
// file's end; reads there fail as they would in the file.

#include <cstdint>

#include "base/read_stream.h"

namespace shotdater::exifdate_detail {

class PartStream final : public ReadStream {
 public:
  // The part runs from begin for length bytes of the file; both are at least 0.
  PartStream(ReadStream& file, std::int64_t begin, std::int64_t length)
      : file_(file), begin_(begin), length_(length) {}

  // Positions count from the part's start; seeks keep the streams' one rule.
  bool ReadRecord(void* buffer, std::size_t size) override;
  bool Seek(std::int64_t position) override;
  int GetC() override;
  std::size_t ReadSome(void* buffer, std::size_t size) override;
  std::int64_t Length() override { return length_; }

 private:
  ReadStream& file_;
  std::int64_t begin_;
  std::int64_t length_;
  std::int64_t position_ = 0;
};

}  // namespace shotdater::exifdate_detail
