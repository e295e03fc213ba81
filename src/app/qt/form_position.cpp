// The window's position under a window manager: the frame's top-left in the screen's pixels,
// restored before the first show, or, for one axis alone, once the window manager has placed
// the window; brought back onto a screen when its title bar would lie off every one.

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QWindow>
#include <cstdlib>
#include <vector>

#include "app/qt/form_main.h"

namespace shotdater {

namespace {

// Qt lays windows out in pixels of its own, the screen's divided by the scale factor where Qt
// scales (QT_SCALE_FACTOR, a screen's scale factor). A screen keeps its top-left in both; the
// rest is scaled from there.
QRect DeviceGeometry(const QScreen& screen) {
  const QRect logical = screen.geometry();
  const qreal factor = screen.devicePixelRatio();
  return {logical.topLeft(),
          QSize(qRound(logical.width() * factor), qRound(logical.height() * factor))};
}

ScreenPoint ToDevice(QPoint logical, const QScreen* screen) {
  if (screen == nullptr) return {logical.x(), logical.y()};
  const QPoint origin = screen->geometry().topLeft();
  const qreal factor = screen->devicePixelRatio();
  return {origin.x() + qRound((logical.x() - origin.x()) * factor),
          origin.y() + qRound((logical.y() - origin.y()) * factor)};
}

// A rectangle of the screen in its own pixels.
ScreenRect ToDevice(const QRect& logical, const QScreen& screen) {
  const ScreenPoint topLeft = ToDevice(logical.topLeft(), &screen);
  const qreal factor = screen.devicePixelRatio();
  return {topLeft.x, topLeft.y, topLeft.x + qRound(logical.width() * factor),
          topLeft.y + qRound(logical.height() * factor)};
}

std::vector<ScreenRect> WorkAreas() {
  std::vector<ScreenRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    areas.push_back(ToDevice(screen->availableGeometry(), *screen));
  }
  return areas;
}

QPoint FromDevice(ScreenPoint device) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  for (const QScreen* candidate : QGuiApplication::screens()) {
    if (DeviceGeometry(*candidate).contains(device.x, device.y)) screen = candidate;
  }
  if (screen == nullptr) return {device.x, device.y};
  const QPoint origin = screen->geometry().topLeft();
  const qreal factor = screen->devicePixelRatio();
  return origin +
         QPoint(qRound((device.x - origin.x()) / factor), qRound((device.y - origin.y()) / factor));
}

}  // namespace

ScreenPoint TformMain::FramePosition() const {
  // pos() is the frame's top-left once the window manager has framed the window.
  const QPoint logical = pos();
  ScreenPoint device = ToDevice(logical, screen());
  if (putAt_ && screen() != nullptr && screen()->devicePixelRatio() != 1.0) {
    // Within a pixel of Qt's own rounding, the window stands where it was put.
    if (std::abs(logical.x() - putAtLogical_.x()) <= 1) device.x = putAt_->x;
    if (std::abs(logical.y() - putAtLogical_.y()) <= 1) device.y = putAt_->y;
  }
  return device;
}

void TformMain::MoveFrame(ScreenPoint frame) {
  putAt_ = frame;
  putAtLogical_ = FromDevice(frame);
  move(putAtLogical_);
}

FrameSize TformMain::FrameSizeOnScreen(bool* framed) const {
  const qreal factor = screen() != nullptr ? screen()->devicePixelRatio() : 1.0;
  QRect frame = frameGeometry();
  int titleBar = geometry().top() - frame.top();
  *framed = titleBar > 0;
  if (!*framed) {
    // Not framed yet: the window manager's title bar is taken to be as high as the style draws
    // one.
    titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    frame.setTop(frame.top() - titleBar);
  }
  return {qRound(frame.width() * factor), qRound(frame.height() * factor),
          qRound(titleBar * factor)};
}

void TformMain::PlaceFrame(ScreenPoint frame) {
  bool framed = false;
  const FrameSize size = FrameSizeOnScreen(&framed);
  const ScreenPoint place = ReachablePosition(WorkAreas(), frame, size);
  MoveFrame(place);
  // Brought back by a guess at the frame's size: placed again once the window manager has
  // framed the window, so that all of the frame shows.
  if (place != frame && !framed && !isVisible()) pendingPosition_ = {frame.x, frame.y};
}

void TformMain::RestorePosition(const SavedPosition& saved) {
  pendingPosition_ = {};
  if (saved.WaitsForPlacement() && !isVisible()) {
    pendingPosition_ = saved;
  } else if (saved.AnySet()) {
    // Before the first show, Qt asks the window manager to put the frame, not the client area,
    // at this point.
    PlaceFrame(saved.Over(FramePosition()));
  }
}

void TformMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (pendingPosition_.AnySet() && windowHandle() != nullptr) {
    windowHandle()->installEventFilter(this);
  }
}

bool TformMain::eventFilter(QObject* watched, QEvent* event) {
  // The window is exposed once the window manager has framed and placed it.
  if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
    windowHandle()->removeEventFilter(this);
    PlaceAfterTheWindowManager();
  }
  return QWidget::eventFilter(watched, event);
}

void TformMain::PlaceAfterTheWindowManager() {
  const SavedPosition saved = pendingPosition_;
  pendingPosition_ = {};
  if (saved.AnySet()) PlaceFrame(saved.Over(FramePosition()));
}

}  // namespace shotdater
