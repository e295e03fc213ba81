#pragma once
// The main window's design: each control's place, size, caption and tab order, in pixels of the
// client area at 96 dpi, and the rule for a check box whose caption does not fit. Both windows
// are built from this one table, in either language: the captions are the program's messages.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "base/texts.h"
#include "batch/host.h"

namespace shotdater {

inline constexpr char kMainCaption[] = "Shotdater for EOS Utility Version0.50";
// Wide enough for the longest caption, the JPEG box's in either language, in both windows at
// 96 and 144 dpi; high enough for the file kinds' three rows above the log.
inline constexpr int kClientWidth = 478;
inline constexpr int kClientHeight = 320;
// The character height of the window's font.
inline constexpr int kFontPixels = 11;

// The controls, in the order in which the window declares them.
enum class Control { kExit, kStatus, kSubDir, kRaw, kBackup, kJpg, kMovie };
enum class ControlKind { kButton, kMemo, kCheckBox };

struct DesignRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
};

struct ControlDesign {
  Control control;
  ControlKind kind;
  DesignRect rect;
  std::optional<Message> caption;  // none for the log
  int tabOrder;
};

// The log's design-time text, which the create handler empties.
inline constexpr char kStatusDesignText[] = "status";

// The file kinds' boxes stand far enough right for the left boxes' Japanese captions at 144 dpi,
// one below the other; the log begins below the last of them.
inline constexpr std::array<ControlDesign, 7> kDesign = {{
    {Control::kExit, ControlKind::kButton, {8, 8, 41, 25}, Message::kCaptionExit, 0},
    {Control::kStatus, ControlKind::kMemo, {8, 73, 460, 239}, std::nullopt, 6},
    {Control::kSubDir, ControlKind::kCheckBox, {64, 8, 121, 20}, Message::kCaptionSubDir, 1},
    {Control::kRaw, ControlKind::kCheckBox, {210, 29, 155, 17}, Message::kCaptionRaw, 4},
    {Control::kBackup, ControlKind::kCheckBox, {64, 29, 121, 17}, Message::kCaptionBackup, 2},
    {Control::kJpg, ControlKind::kCheckBox, {210, 11, 155, 14}, Message::kCaptionJpg, 3},
    {Control::kMovie, ControlKind::kCheckBox, {210, 47, 155, 17}, Message::kCaptionMovie, 5},
}};

const ControlDesign& DesignOf(Control control);
// A control's text in the language of the program's texts: its caption, or the log's
// design-time text.
std::string DesignText(Control control);
// The controls in the order that Tab moves through them.
std::array<Control, kDesign.size()> TabOrder();
// The check box of an option.
Control ControlOf(Option option);
// The controls that the busy state disables, in the order in which they are switched.
inline constexpr std::array<Control, 6> kBusyControls = {Control::kExit,   Control::kSubDir,
                                                         Control::kJpg,    Control::kRaw,
                                                         Control::kBackup, Control::kMovie};

// The design's pixels in a face's pixels (Windows scales the design to the screen's dpi).
using DesignScale = std::function<int(int designPixels)>;

// The width for a check box whose square and caption need `needed` pixels: the designed width
// when that is enough; else the box grows to the right as far as needed, but never past its
// neighbour on the right (less a gap) nor past the window's edge (less a margin). In the face's
// pixels, `scale` giving them.
int FittedWidth(Control box, int needed, const DesignScale& scale);

}  // namespace shotdater
