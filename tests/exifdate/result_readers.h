#pragma once
// The readers of JPEG, HEIF and Canon's raws called as the other readers are: a stream in, a
// result out.

#include <string>

#include "exifdate/exifdate.h"
#include "exifdate/shot_time.h"
#include "platform/date_parse.h"
#include "platform/read_stream.h"

namespace shotdater::test::result {

class NoLines final : public LineSink {
 public:
  void AppendLine(LineKind, const std::string&) override {}
};

template <int (*reader)(ReadStream*, DateText&, LineSink&)>
ReadResult Converted(ReadStream& stream) {
  NoLines none;
  DateText text;
  if (reader(&stream, text, none) != 0) return Message::kCannotRead;
  ShotTime time;
  TDateTime local;
  if (TryStrToDateTime(text, local)) time.local = local;
  time.text = text;
  return time;
}

using Reader = ReadResult (*)(ReadStream&);
inline constexpr Reader ReadJpegDate = &Converted<&shotdater::ReadJpegDate>;
inline constexpr Reader ReadHeifDate = &Converted<&shotdater::ReadHeifDate>;
inline constexpr Reader ReadCr2Date = &Converted<&shotdater::ReadCr2Date>;
inline constexpr Reader ReadCr3Date = &Converted<&shotdater::ReadCr3Date>;

}  // namespace shotdater::test::result
