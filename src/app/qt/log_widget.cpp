/*
 * Shows a log of UTF-8 lines and lets the user scroll, select and copy them. Append puts lines
 * into store_ and measures each for widest_; UpdateScrollBars turns the line count and widest_
 * into the ranges of the bars. The vertical bar counts lines, the horizontal one pixels.
 * paintEvent uses their values to map lines to pixels, SpotAt to map pixels back to lines. The
 * selection runs between anchor_ and cursor_, which may stand in either order, with columns in
 * UTF-16 units.
 */
#include "app/qt/log_widget.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace shotdater {

namespace {

// Room between the frame and the text, as a text box keeps it.
constexpr int kMargin = 4;

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

TLogView::TLogView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  // The viewport is filled with the Base colour before paintEvent runs, so that one draws text and
  // highlight alone.
  viewport()->setAutoFillBackground(true);
  horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth() * 2);
  // Needed before the first Append: NoteWidth sums from this table, which holds zeros until then.
  MeasureAscii();
  UpdateScrollBars();
}

void TLogView::MeasureAscii() {
  for (int c = 0; c < 128; ++c) asciiAdvance_[c] = fontMetrics().horizontalAdvance(QChar(c));
  widestAdvance_ = fontMetrics().maxWidth();
}

void TLogView::Clear() {
  store_.Clear();
  widest_ = 0;
  // Both spots name lines of the store; kept, they would point past the end of the emptied log.
  anchor_ = cursor_ = {};
  UpdateScrollBars();
  viewport()->update();
}

void TLogView::Append(const std::vector<std::string>& lines) {
  // The bars keep their values as long as their ranges allow, so the view stays where it is.
  for (const std::string& line : lines) {
    store_.Append(line);
    NoteWidth(line);
  }
  UpdateScrollBars();
  viewport()->update();
}

QString TLogView::toPlainText() const {
  std::string text = store_.Text("\n");
  // Drops the break after the last line. The check matters: pop_back on an empty string is
  // undefined.
  if (!text.empty()) text.pop_back();
  return FromUtf8(text);
}

void TLogView::setPlainText(const QString& text) {
  Clear();
  std::vector<std::string> lines;
  // split keeps empty parts: "a\n" gives the two lines "a" and "", and an empty text gives one
  // empty line.
  for (const QString& line : text.split(QChar('\n'))) lines.push_back(line.toStdString());
  Append(lines);
}

QString TLogView::LineText(std::size_t line) const {
  return FromUtf8(store_.Line(line));
}

QString TLogView::SelectedText() const {
  if (!HasSelection()) return {};
  const Spot from = std::min(anchor_, cursor_);
  const Spot to = std::max(anchor_, cursor_);
  QString text;
  for (std::size_t line = from.line; line <= to.line && line < store_.Lines(); ++line) {
    const QString whole = LineText(line);
    const int start = line == from.line ? from.column : 0;
    const int end = line == to.line ? to.column : int(whole.size());
    text += whole.mid(start, end - start);
    if (line != to.line) text += QChar('\n');
  }
  return text;
}

void TLogView::SelectAll() {
  // On an empty log the unsigned Lines() - 1 would wrap round.
  if (store_.Lines() == 0) return;
  anchor_ = {};
  cursor_ = {store_.Lines() - 1, int(LineText(store_.Lines() - 1).size())};
  viewport()->update();
}

void TLogView::CopySelection() const {
  if (HasSelection()) QApplication::clipboard()->setText(SelectedText());
}

bool TLogView::AtEnd() const {
  // Also true when the whole log fits, as the maximum is then 0.
  return verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

void TLogView::ScrollToEnd() {
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

int TLogView::LineHeight() const {
  // At least 1, since VisibleLines and SpotAt divide by it.
  return std::max(1, fontMetrics().lineSpacing());
}

int TLogView::VisibleLines() const {
  // Whole lines only: a viewport 215 pixels high with lines of 20 gives (215 - 8) / 20 = 10. A
  // line cut off at the bottom is not counted, so the last one shows in full at the end of the
  // range.
  return std::max(1, (viewport()->height() - 2 * kMargin) / LineHeight());
}

void TLogView::NoteWidth(std::string_view line) {
  int ascii = 0;
  bool onlyAscii = true;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 128) {
      onlyAscii = false;
      break;
    }
    ascii += asciiAdvance_[byte];
  }
  if (onlyAscii) {
    // widest_ only grows here; Clear and a change of font set it back to 0.
    widest_ = std::max(widest_, ascii);
    return;
  }
  // No character of more than one byte is wider than the font's widest.
  const int bound = int(std::min<std::size_t>(line.size(), 1 << 20)) * widestAdvance_;
  // With a widest advance of 20, a line of 30 bytes takes at most 600 pixels; once widest_ has
  // reached that, the costly layout is spared.
  if (bound <= widest_) return;
  widest_ = std::max(widest_, fontMetrics().horizontalAdvance(FromUtf8(line)));
}

void TLogView::UpdateScrollBars() {
  // Capped at 2^30 so that the count fits the bar's int.
  const int lines = int(std::min<std::size_t>(store_.Lines(), std::size_t(1) << 30));
  const int page = VisibleLines();
  // The value is the first line shown: 100 lines with a page of 10 give 0 to 90.
  verticalScrollBar()->setRange(0, std::max(0, lines - page));
  verticalScrollBar()->setPageStep(page);
  const int room = viewport()->width() - 2 * kMargin;
  horizontalScrollBar()->setRange(0, std::max(0, widest_ - room));
  horizontalScrollBar()->setPageStep(std::max(1, room));
}

void TLogView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void TLogView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    MeasureAscii();
    // Starts from 0 because the new font may be narrower. MeasureAscii has to come first, as
    // NoteWidth reads its table.
    widest_ = 0;
    for (std::size_t i = 0; i < store_.Lines(); ++i) NoteWidth(store_.Line(i));
    UpdateScrollBars();
  }
}

bool TLogView::event(QEvent* event) {
  // Only the widget's own paint event is taken over here; the viewport's reaches paintEvent.
  // Returning true without calling the base class keeps the style's frame from being drawn.
  if (event->type() != QEvent::Paint) return QAbstractScrollArea::event(event);
  // The frame as filled one-pixel bands: the style's lines fall between the screen's pixels
  // under a scale of one and a half (the log's top at 55 design pixels is 82.5 on screen) and
  // are then left out in part.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QColor outline = palette().color(QPalette::Window).darker(140);
  const QRectF r = rect();
  const qreal w = frameWidth();
  painter.fillRect(QRectF(r.left(), r.top(), r.width(), w), outline);
  painter.fillRect(QRectF(r.left(), r.bottom() + 1 - w, r.width(), w), outline);
  painter.fillRect(QRectF(r.left(), r.top(), w, r.height()), outline);
  painter.fillRect(QRectF(r.right() + 1 - w, r.top(), w, r.height()), outline);
  return true;
}

void TLogView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QPalette& colours = palette();
  const int height = LineHeight();
  const int ascent = fontMetrics().ascent();
  const int left = kMargin - horizontalScrollBar()->value();
  const std::size_t first = std::size_t(verticalScrollBar()->value());
  const Spot from = std::min(anchor_, cursor_);
  const Spot to = std::max(anchor_, cursor_);
  const QColor highlight =
      colours.color(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
  const QColor highlighted =
      colours.color(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::HighlightedText);
  // Stops at the first line below the viewport, so the cost depends on the window's height, not on
  // the log's length.
  for (std::size_t line = first; line < store_.Lines(); ++line) {
    const int top = kMargin + int(line - first) * height;
    if (top >= viewport()->height()) break;
    const QString text = LineText(line);
    painter.setPen(colours.color(QPalette::Text));
    // drawText takes the baseline, hence the ascent added to the line's top.
    painter.drawText(left, top + ascent, text);
    if (!HasSelection() || line < from.line || line > to.line) continue;
    // The selected part drawn again over its highlight; a selection running on past the line's
    // end shows a little of it, as a text box does.
    const int start = line == from.line ? from.column : 0;
    const int end = line == to.line ? to.column : int(text.size());
    const int x0 = left + fontMetrics().horizontalAdvance(text.left(start));
    int x1 = left + fontMetrics().horizontalAdvance(text.left(end));
    if (line != to.line) x1 += fontMetrics().averageCharWidth() / 2;
    // Nothing to highlight, as when the selection ends at column 0 of its last line.
    if (x1 <= x0) continue;
    const QRect band(x0, top, x1 - x0, height);
    painter.fillRect(band, highlight);
    painter.save();
    // The whole line is drawn again and clipped to the band, so the characters keep their places
    // and only the colour changes.
    painter.setClipRect(band);
    painter.setPen(highlighted);
    painter.drawText(left, top + ascent, text);
    painter.restore();
  }
}

TLogView::Spot TLogView::SpotAt(const QPoint& point) const {
  if (store_.Lines() == 0) return {};
  const int row = std::max(0, (point.y() - kMargin) / LineHeight());
  // A point above the text takes the first line shown, one below the last line takes the last, so
  // a log with lines gives a valid index.
  const std::size_t line =
      std::min(store_.Lines() - 1, std::size_t(verticalScrollBar()->value()) + std::size_t(row));
  const QString text = LineText(line);
  const int x = point.x() - kMargin + horizontalScrollBar()->value();
  // The nearest gap between characters: the first whose middle lies right of x.
  int column = 0;
  // With characters 10 pixels wide, x = 14 stops at column 1, whose middle is 15; x = 16 passes it
  // and gives column 2.
  while (column < text.size() && fontMetrics().horizontalAdvance(text.left(column)) +
                                         fontMetrics().horizontalAdvance(text.at(column)) / 2 <
                                     x) {
    ++column;
  }
  return {line, column};
}

void TLogView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  cursor_ = SpotAt(event->position().toPoint());
  // With Shift the anchor stays, and the click extends the selection.
  if (!(event->modifiers() & Qt::ShiftModifier)) anchor_ = cursor_;
  viewport()->update();
}

void TLogView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPoint at = event->position().toPoint();
  // Dragging past the top or the bottom scrolls on.
  if (at.y() < 0) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  if (at.y() > viewport()->height()) {
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  }
  // Found after the scrolling, since SpotAt reads the bar's new value; the selection thus takes in
  // the line just scrolled to.
  cursor_ = SpotAt(at);
  viewport()->update();
}

void TLogView::mouseDoubleClickEvent(QMouseEvent* event) {
  // The whole line: a name, a folder or a time, as it is meant to be copied.
  const Spot at = SpotAt(event->position().toPoint());
  anchor_ = {at.line, 0};
  cursor_ = {at.line, store_.Lines() == 0 ? 0 : int(LineText(at.line).size())};
  viewport()->update();
}

void TLogView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::SelectAll)) return SelectAll();
  if (event->matches(QKeySequence::Copy)) return CopySelection();
  QScrollBar* vertical = verticalScrollBar();
  QScrollBar* horizontal = horizontalScrollBar();
  // No update() is needed in these cases: a changed bar value makes the scroll area repaint the
  // viewport.
  switch (event->key()) {
    case Qt::Key_Up:
      return vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
    case Qt::Key_Down:
      return vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    case Qt::Key_PageUp:
      return vertical->triggerAction(QAbstractSlider::SliderPageStepSub);
    case Qt::Key_PageDown:
      return vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
    case Qt::Key_Left:
      return horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
    case Qt::Key_Right:
      return horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    case Qt::Key_Home:
      if (event->modifiers() & Qt::ControlModifier) vertical->setValue(0);
      return horizontal->setValue(0);
    case Qt::Key_End:
      if (event->modifiers() & Qt::ControlModifier) vertical->setValue(vertical->maximum());
      return;
    default:
      QAbstractScrollArea::keyPressEvent(event);
  }
}

}  // namespace shotdater
