#pragma once
// The program's texts, in Japanese and in English, each with its kind: the status log's lines,
// the windows' captions and boxes, the errors; the language they are shown in; and the sink that
// receives the log's lines. Kept at the bottom of the stack so that the readers and the stamping
// step log without knowing who shows the log.

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/language.h"

namespace shotdater {

// What a log line tells the user. The command line's exit status and anything else that must
// know whether something went wrong look at the kind, never at the text.
enum class LineKind {
  kPlain,    // a file's name, a folder searched, the old and the new time
  kWarning,  // something went wrong, yet the file was still treated
  kFailure,  // the file was left as it was
};

// The program's texts. "%s" in a text stands for an argument, in order.
enum class Message {
  // Lines of the batch.
  kFileName,          // the name of a file about to be treated
  kFolderSearched,    // a folder whose files are treated next
  kWarnNoKind,        // the warning box's text when neither kind of file is chosen
  kWarnNoKindTitle,   // and its caption
  kFailedWith,        // an error that ended the treatment of one file, with its message
  kFolderUnreadable,  // a folder whose listing could not be read, or a dropped item not checked
  kFolderReplaced,    // a subfolder that was no longer the folder listed (a link stands there)
  // Lines of the date readers.
  kCannotOpen,
  kCannotRead,
  kNoExif,
  kNotJpeg,
  kBadExif,
  kNoDateJpeg,
  kNoDateCr2,
  kReadFailedLater,
  kNotRaw,
  kNotHeif,
  kNotTiff,
  kNotPng,
  kNotWebp,
  kNotJxl,
  kNotMovie,
  // Lines of the stamping step.
  kBackupFailed,
  kDateChanged,  // the old and the new time
  kCannotSetDate,
  kOldTimeNotKept,  // after kCannotSetDate: the photo's old time could not be put back either
  // Messages of errors, shown as a kFailedWith line or in the error box.
  kNoFileDate,
  kNotADateTime,
  kCannotWriteSettings,
  kZoneNotLoaded,  // the time zone that TZ names has no data: every time would be off
  kCannotCreateWindow,
  kUnexpectedError,  // an exception not of the program's own, with what it says
  kUnknownError,     // a thrown object that says nothing
  // The window's captions.
  kCaptionExit,
  kCaptionSubDir,
  kCaptionJpg,
  kCaptionRaw,
  kCaptionMovie,
  kCaptionBackup,
  // A drop's answers, the batch's end and the window's log.
  kNotAKind,         // a dropped file of no kind that the boxes (the options) select
  kDropSeparator,    // between a batch's lines and those of a drop held meanwhile
  kSummary,          // a batch's last line: changed, failed, unchanged
  kSummaryStopped,   // the same for a batch stopped before its end
  kCaptionStop,      // the exit button while a batch runs
  kCaptionProgress,  // the window's caption while a batch runs: the caption, photos so far
  kMenuCopy,
  kMenuSelectAll,
  kMenuSaveLog,
  kSaveLogTitle,   // the title of the box that asks where to save the log
  kSaveLogFilter,  // and the kind of file it offers
  // Putting back the times a run set.
  kNoBackup,
  kBackupDiffers,  // the photo's bytes are no longer its backup's: it was edited since
};

// The language of every text from now on. Chosen once, when a program starts, before any
// text is made; until then the texts are Japanese.
void UseLanguage(Language language);
Language TextLanguage();

LineKind KindOf(Message message);
// The text with each "%s" replaced by the next argument. Throws std::logic_error when the number
// of arguments is not the number of "%s": a call that would drop a path or a time from the log
// fails its tests instead.
std::string MessageText(Message message, std::initializer_list<std::string_view> args = {});
// The same in a given language.
std::string MessageText(Message message, Language language,
                        std::initializer_list<std::string_view> args = {});

// Receives the status log, one whole line per call: UTF-8, without a line break.
class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void AppendLine(LineKind kind, const std::string& text) = 0;
};

// Appends one of the program's lines with its kind, each argument shown as EscapedForLog shows
// a name.
void Log(LineSink& sink, Message message, std::initializer_list<std::string_view> args = {});

}  // namespace shotdater
