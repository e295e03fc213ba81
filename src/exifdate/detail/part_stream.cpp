#include "exifdate/detail/part_stream.h"

#include <algorithm>

namespace shotdater::exifdate_detail {

bool PartStream::ReadRecord(void* buffer, std::size_t size) {
  // The file's own position is set for each read: seeks cost nothing, and the part never
  // depends on where anything else left the file.
  const std::int64_t left = position_ < length_ ? length_ - position_ : 0;
  if (static_cast<std::uint64_t>(left) < size || !file_.Seek(begin_ + position_) ||
      !file_.ReadRecord(buffer, size)) {
    position_ = length_;
    return false;
  }
  position_ += static_cast<std::int64_t>(size);
  return true;
}

bool PartStream::Seek(std::int64_t position) {
  if (position < 0) return false;
  position_ = position < length_ ? position : length_;
  return true;
}

int PartStream::GetC() {
  if (position_ >= length_ || !file_.Seek(begin_ + position_)) return -1;
  const int c = file_.GetC();
  position_ = c < 0 ? length_ : position_ + 1;
  return c;
}

std::size_t PartStream::ReadSome(void* buffer, std::size_t size) {
  const std::int64_t left = position_ < length_ ? length_ - position_ : 0;
  if (left == 0 || size == 0 || !file_.Seek(begin_ + position_)) return 0;
  const std::size_t count =
      file_.ReadSome(buffer, std::min<std::uint64_t>(size, static_cast<std::uint64_t>(left)));
  position_ = count == 0 ? length_ : position_ + static_cast<std::int64_t>(count);
  return count;
}

}  // namespace shotdater::exifdate_detail
