// PNG: the signature, then chunks of a 32-bit big-endian length, a four-letter type, the data
// and a CRC, up to IEND. Exif lies in eXIf (before the image data or after it, where
// ImageMagick writes it), or as hex in ImageMagick's "Raw profile type exif" text chunk, often
// zlib-compressed (zTXt); XMP in the iTXt chunk "XML:com.adobe.xmp". The CRCs are not checked.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "exifdate/detail/png_text.h"
#include "exifdate/detail/tiff.h"
#include "exifdate/detail/tiff_part.h"
#include "exifdate/detail/xmp_scan.h"
#include "exifdate/still_readers.h"

namespace shotdater {

using namespace exifdate_detail;

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::string_view kExifProfile = "Raw profile type exif";
constexpr std::string_view kXmpKeyword = "XML:com.adobe.xmp";
constexpr std::uint8_t kExifIdentifier[6] = {'E', 'x', 'i', 'f', 0, 0};
// A PNG's chunks are few but for its image data, which encoders split into pieces of 8 KiB and
// more; past this many the walk gives up.
constexpr int kMaxChunks = 1 << 16;
// A chunk's length never passes 2^31 - 1.
constexpr std::int64_t kMaxChunk = (std::int64_t{1} << 31) - 1;
// Hex doubles a profile's size; camera Exif with its thumbnail stays under 64 KiB.
constexpr std::size_t kMaxProfileText = 4 << 20;
// A keyword is 1 to 79 bytes; iTXt's language tag and translated keyword follow it.
constexpr std::size_t kTextHead = 256;

struct Place {
  std::int64_t at = -1;  // -1: none
  std::int64_t length = 0;
  bool compressed = false;
};

// A TIFF structure in memory, with or without "Exif\0\0" before it.
ReadResult ReadTiffBytes(const std::vector<std::uint8_t>& bytes) {
  std::size_t skip = 0;
  if (bytes.size() >= sizeof kExifIdentifier &&
      std::memcmp(bytes.data(), kExifIdentifier, sizeof kExifIdentifier) == 0)
    skip = sizeof kExifIdentifier;
  const auto tiff = MemoryReadStream(bytes.data() + skip, bytes.size() - skip);
  return ReadTiffTime(*tiff, Message::kNoDateJpeg);
}

ReadResult ReadProfile(ReadStream& stream, const Place& place) {
  std::string text;
  switch (ReadChunkText(stream, place.at, place.length, place.compressed, kMaxProfileText, text)) {
    case TextRead::kTooLarge:
    case TextRead::kDamaged:
      return Message::kBadExif;
    case TextRead::kRead:
    case TextRead::kCut:
      break;
  }
  std::vector<std::uint8_t> bytes;
  if (!DecodeRawProfile(text, bytes)) return Message::kBadExif;
  return ReadTiffBytes(bytes);
}

// The eXIf chunk's TIFF structure, "Exif\0\0" before it passed over where a writer put it.
ReadResult ReadExifChunk(ReadStream& stream, std::int64_t at, std::int64_t length) {
  std::array<std::uint8_t, sizeof kExifIdentifier> start{};
  if (length >= static_cast<std::int64_t>(start.size()) && stream.Seek(at) &&
      stream.ReadRecord(start.data(), start.size()) &&
      std::memcmp(start.data(), kExifIdentifier, start.size()) == 0) {
    at += static_cast<std::int64_t>(start.size());
    length -= static_cast<std::int64_t>(start.size());
  }
  return ReadTiffPart(stream, at, length, Message::kNoDateJpeg);
}

// Where a text chunk's text lies, when its keyword is the one looked for; iTXt's compression
// flag and method, language tag and translated keyword come between.
bool TextOf(ReadStream& stream, std::int64_t at, std::int64_t length, bool international,
            std::string_view keyword, Place& place) {
  std::array<char, kTextHead> head;
  const std::size_t size = static_cast<std::size_t>(std::min<std::int64_t>(length, kTextHead));
  if (!stream.Seek(at) || !stream.ReadRecord(head.data(), size)) return false;
  const std::string_view view(head.data(), size);
  if (!view.starts_with(keyword) || view.size() <= keyword.size() || view[keyword.size()] != '\0')
    return false;
  std::size_t text = keyword.size() + 1;
  bool compressed = false;
  if (international) {
    if (view.size() < text + 2) return false;
    compressed = view[text] != 0;
    text += 2;
    for (int field = 0; field < 2; ++field) {  // language tag, translated keyword
      const std::size_t end = view.find('\0', text);
      if (end == std::string_view::npos) return false;
      text = end + 1;
    }
  }
  place = {at + static_cast<std::int64_t>(text), length - static_cast<std::int64_t>(text),
           compressed};
  return true;
}

}  // namespace

ReadResult ReadPngDate(ReadStream& stream) {
  std::array<std::uint8_t, 8> bytes;
  if (!stream.Seek(0) || !stream.ReadRecord(bytes.data(), bytes.size()))
    return Message::kCannotRead;
  if (bytes != kSignature) return Message::kNotPng;

  bool exifSeen = false;
  ReadResult exif = Message::kNoExif;
  Place profile, xmp;
  bool cut = false;
  std::int64_t at = kSignature.size();
  for (int i = 0; i < kMaxChunks; ++i) {
    if (!stream.Seek(at) || !stream.ReadRecord(bytes.data(), bytes.size())) {
      cut = true;
      break;
    }
    const std::int64_t length = Be32(bytes.data());
    if (length > kMaxChunk) return exifSeen ? exif : Message::kBadExif;
    const std::string_view type(reinterpret_cast<const char*>(bytes.data() + 4), 4);
    const std::int64_t data = at + 8;
    if (type == "eXIf" && !exifSeen) {
      exifSeen = true;
      exif = ReadExifChunk(stream, data, length);
      if (!NeedsXmp(exif)) return exif;
    } else if ((type == "tEXt" || type == "zTXt") && profile.at < 0) {
      if (TextOf(stream, data, length, false, kExifProfile, profile) && type == "zTXt") {
        // zTXt: the compression method's byte, then the zlib stream.
        ++profile.at;
        --profile.length;
        profile.compressed = true;
      }
    } else if (type == "iTXt" && xmp.at < 0) {
      TextOf(stream, data, length, true, kXmpKeyword, xmp);
    } else if (type == "IEND") {
      break;
    }
    at = data + length + 4;
  }

  ReadResult result = exif;
  if (NeedsXmp(exif) && profile.at >= 0) {
    const ReadResult fromProfile = ReadProfile(stream, profile);
    if (!NeedsXmp(fromProfile)) return fromProfile;
    if (!exifSeen) result = fromProfile;
    exifSeen = true;
  }
  if (xmp.at >= 0 && !xmp.compressed) {
    if (auto time = XmpShotTimeAt(stream, xmp.at, xmp.length)) return *time;
  } else if (xmp.at >= 0) {
    std::string text;
    if (ReadChunkText(stream, xmp.at, xmp.length, true, kMaxXmpScanned, text) != TextRead::kDamaged)
      if (auto time = XmpShotTime(text)) return *time;
  }
  if (!exifSeen && cut) return Message::kCannotRead;
  return result;
}

}  // namespace shotdater
