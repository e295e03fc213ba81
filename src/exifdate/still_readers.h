#pragma once
// The readers of the stills beyond JPEG, HEIF and Canon's raws: the raw files of every other
// maker, and the processed images of editors, phones and the web. Each takes the file's stream,
// opened by the caller, and gives the shot time or the message that ends the photo. The time is
// Exif DateTimeOriginal, else IFD0 DateTime, the first a file date can hold; where the file
// holds no Exif time, the shot time of its own XMP packet.

#include "base/read_stream.h"
#include "exifdate/shot_time.h"

namespace shotdater {

// TIFF-based raws (NEF, NRW, ARW, SR2, SRF, DNG, ORF, RW2, RWL, PEF, SRW, 3FR, FFF, IIQ, ERF,
// MEF, MOS, KDC, DCR, GPR): a TIFF header in either byte order, with TIFF's magic number or
// Olympus's or Panasonic's, and IFD0 where it says. The RAW box's lines.
ReadResult ReadTiffRawDate(ReadStream& stream);
// Fujifilm's RAF: the Exif of the JPEG preview that its header points to.
ReadResult ReadRafDate(ReadStream& stream);
// Canon's CRW: the capture time record of its CIFF heaps.
ReadResult ReadCrwDate(ReadStream& stream);
// Minolta's MRW: the TIFF structure of its TTW block.
ReadResult ReadMrwDate(ReadStream& stream);

// TIFF and TIF images, with the JPEG box's lines; the XMP of tag 700 where the Exif holds no
// time.
ReadResult ReadTiffImageDate(ReadStream& stream);
// PNG: the eXIf chunk, else the Exif that ImageMagick keeps as hex in a "Raw profile type exif"
// text chunk; else the XMP of the "XML:com.adobe.xmp" text chunk.
ReadResult ReadPngDate(ReadStream& stream);
// WebP: the EXIF chunk, else the XMP chunk.
ReadResult ReadWebpDate(ReadStream& stream);
// JPEG XL in its container: the Exif box, else the "xml " box. Boxes kept brotli-compressed
// ("brob") are not read; a bare codestream holds no Exif.
ReadResult ReadJxlDate(ReadStream& stream);

}  // namespace shotdater
