/*
 * Serves reads from one block held in memory and calls ReadAt only when that block has no byte
 * left at the current position. Seek moves position_ alone; the next read finds out through
 * Buffered() whether the block still covers it. If not, Fill() replaces the block with one that
 * starts at exactly that position.
 */
#include "base/buffered_read_stream.h"

#include <algorithm>
#include <cstring>

namespace shotdater {

bool BufferedReadStream::ReadRecord(void* buffer, std::size_t size) {
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (size > 0) {
    // On failure the bytes already copied stay in buffer and position_ stays past them.
    if (Buffered() == 0 && !Fill()) return false;
    const std::size_t count = std::min(size, Buffered());
    std::memcpy(out, block_ + (position_ - bufferStart_), count);
    position_ += static_cast<std::int64_t>(count);
    out += count;
    size -= count;
  }
  return true;
}

bool BufferedReadStream::Seek(std::int64_t position) {
  if (position < 0) return false;
  position_ = position;
  return true;
}

int BufferedReadStream::GetC() {
  if (Buffered() == 0 && !Fill()) return -1;
  return block_[static_cast<std::size_t>(position_++ - bufferStart_)];
}

std::size_t BufferedReadStream::ReadSome(void* buffer, std::size_t size) {
  if (size == 0 || (Buffered() == 0 && !Fill())) return 0;
  const std::size_t count = std::min(size, Buffered());
  std::memcpy(buffer, block_ + (position_ - bufferStart_), count);
  position_ += static_cast<std::int64_t>(count);
  return count;
}

std::size_t BufferedReadStream::Buffered() const {
  if (block_ == nullptr || position_ < bufferStart_) return 0;
  const std::int64_t end = bufferStart_ + static_cast<std::int64_t>(bufferSize_);
  // With 4096 bytes held from offset 0, position 4000 leaves 96 and position 5000 leaves 0.
  return position_ < end ? static_cast<std::size_t>(end - position_) : 0;
}

bool BufferedReadStream::Fill() {
  // A short read only happens at the end; should it happen elsewhere, the next call reads on.
  std::uint8_t* into = first_.data();
  std::size_t size = first_.size();
  // block_ is set even when the read fails, so first_ is filled at most once.
  if (block_ != nullptr) {
    if (!later_) later_ = std::make_unique_for_overwrite<std::uint8_t[]>(kLaterBlock);
    into = later_.get();
    size = kLaterBlock;
  }
  block_ = into;
  bufferStart_ = position_;
  bufferSize_ = ReadAt(position_, into, size);
  return bufferSize_ > 0;
}

}  // namespace shotdater
