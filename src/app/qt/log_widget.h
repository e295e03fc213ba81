#pragma once
// The window's log on Linux: a read-only view that draws only the lines it shows, over the
// compact LogStore, with scroll bars, a selection by mouse and keyboard, copy and select all.
// A text document would hold every line as a block of its own, some hundred bytes each.

#include <QAbstractScrollArea>
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "app/log_store.h"

namespace shotdater {

class TLogView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TLogView(QWidget* parent = nullptr);

  void Clear();
  // Appends whole lines, leaving the view and the selection where they are.
  void Append(const std::vector<std::string>& lines);
  std::size_t LineCount() const { return store_.Lines(); }
  const LogStore& Store() const { return store_; }
  // The whole log, one line a line (as a text box's plain text: no line break after the last).
  QString toPlainText() const;
  void setPlainText(const QString& text);
  QString SelectedText() const;
  bool HasSelection() const { return anchor_ != cursor_; }
  void SelectAll();
  void CopySelection() const;
  bool AtEnd() const;
  void ScrollToEnd();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // A place in the log: a line and a position in its UTF-16 text.
  struct Spot {
    std::size_t line = 0;
    int column = 0;
    bool operator==(const Spot&) const = default;
    bool operator<(const Spot& other) const {
      return line != other.line ? line < other.line : column < other.column;
    }
  };
  QString LineText(std::size_t line) const;
  int LineHeight() const;
  int VisibleLines() const;
  void UpdateScrollBars();
  // Notes a line's width for the horizontal scroll bar. A line of ASCII alone (names, times,
  // folders) is summed from a table of the font's advances, kerning left out; only a line with
  // other characters is laid out by the font, and only when it could be the widest.
  void NoteWidth(std::string_view line);
  void MeasureAscii();
  Spot SpotAt(const QPoint& point) const;

  LogStore store_;
  int widest_ = 0;
  std::array<int, 128> asciiAdvance_{};
  int widestAdvance_ = 0;
  Spot anchor_;
  Spot cursor_;
};

}  // namespace shotdater
