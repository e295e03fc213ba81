#include "exifdate/part_stream.h"

namespace shotdater::exifdate_detail {

bool PartStream::ReadRecord(void* buffer, std::size_t size) {
  // The file's own position is set for each read: seeks cost nothing, and the part never
  // depends on where anything else left the file.
  const auto left = static_cast<std::size_t>(length_ - position_);
  if (size > left || !file_.Seek(begin_ + position_) || !file_.ReadRecord(buffer, size)) {
    position_ = length_;
    return false;
  }
  position_ += static_cast<std::int32_t>(size);
  return true;
}

bool PartStream::Seek(std::int32_t position) {
  if (position < 0 || position >= length_) return false;
  position_ = position;
  return true;
}

int PartStream::GetC() {
  if (position_ >= length_ || !file_.Seek(begin_ + position_)) return -1;
  const int c = file_.GetC();
  position_ = c < 0 ? length_ : position_ + 1;
  return c;
}

}  // namespace shotdater::exifdate_detail
