#pragma once
// The movie reader: the instant a camera's or a phone's movie was recorded (MP4, MOV, M4V, 3GP,
// 3G2, Canon's CRM), from its ISO base media boxes.

#include "base/read_stream.h"
#include "exifdate/shot_time.h"

namespace shotdater {

// How the movie header's creation time is read. The format defines it as UTC, as phones write
// it; some cameras write their clock's local time there instead.
enum class MovieHeaderTime { kUtc, kLocal };

// The first of: Apple's creation date with its zone (an instant; a local time without one);
// Canon's Exif in its box, as in CR3 (a local time, as the camera's photos); the movie header's
// creation time (an instant as UTC, or a local time as headerTime says); a zero time, or one
// before 1970, is no date. An instant comes with the time as the file writes it, in its zone,
// as its local time. Reads only the boxes the time needs, seeking over the movie data.
ReadResult ReadMovieDate(ReadStream& stream, MovieHeaderTime headerTime);
// The same as readers of the kinds' table: the header's time as UTC, or as local time.
ReadResult ReadMovieDateUtc(ReadStream& stream);
ReadResult ReadMovieDateLocal(ReadStream& stream);

}  // namespace shotdater
