// The Linux window's log view: what it shows, selects and copies, drawn from its compact store.

#include "app/qt/log_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

namespace shotdater {
namespace {

class LogWidgetTest : public ::testing::Test {
 protected:
  LogWidgetTest() {
    // The height decides how many lines are in view, and the scroll bar's range in the last test
    // depends on it.
    view_.resize(400, 200);
    view_.show();
  }
  std::vector<std::string> Lines(int count) {
    std::vector<std::string> lines;
    // Numbering starts at 1000 on every call, so a second batch repeats the names of the first.
    for (int i = 0; i < count; ++i) lines.push_back("IMG_" + std::to_string(1000 + i) + ".JPG");
    return lines;
  }
  TLogView view_;
};

TEST_F(LogWidgetTest, SelectAllCopiesTheWholeLogAndKeysNeverChangeIt) {
  view_.Append({"写真.JPG", "2020/01/02 3:04:06 -> 2008/10/30 17:03:40"});
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
  view_.setFocus();
  QTest::keyClick(&view_, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&view_, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("写真.JPG\n2020/01/02 3:04:06 -> 2008/10/30 17:03:40"));
  // The whole log is still selected here, so an editable view would replace all of it with the x.
  QTest::keyClicks(&view_, QStringLiteral("x\b"));
  EXPECT_EQ(view_.toPlainText(),
            QStringLiteral("写真.JPG\n2020/01/02 3:04:06 -> 2008/10/30 17:03:40"));
}

TEST_F(LogWidgetTest, AMouseDragSelectsFromWhereItStartsToWhereItEnds) {
  view_.Append(Lines(3));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
  const int height = view_.fontMetrics().lineSpacing();
  // From the start of the first line to the middle of the second.
  QWidget* surface = view_.viewport();
  // The sums take the text to start 4 pixels from the left and top edges. With a line height of 14
  // the press is at y=11, in the first line, and the move below at y=25, in the second.
  QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(1, 4 + height / 2));
  // A move event names no button of its own. The left button in the set of held buttons is what
  // makes it a drag.
  QMouseEvent move(
      QEvent::MouseMove,
      QPointF(4 + view_.fontMetrics().horizontalAdvance("IMG_"), 4 + height + height / 2),
      surface->mapToGlobal(QPointF(0, 0)), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(surface, &move);
  // Without a position the release lands in the middle of the viewport, yet the selection must
  // still end where the move left it.
  QTest::mouseRelease(surface, Qt::LeftButton);
  EXPECT_EQ(view_.SelectedText(), QStringLiteral("IMG_1000.JPG\nIMG_"));
}

TEST_F(LogWidgetTest, TheViewStaysWhereItIsWhileLinesComeAndTheBarsSpanTheLog) {
  view_.Append(Lines(1000));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
  QScrollBar* bar = view_.verticalScrollBar();
  // The range fits a bar that counts lines: 1000 less those in view, which must be between 1 and
  // 99.
  EXPECT_GT(bar->maximum(), 900);
  EXPECT_LT(bar->maximum(), 1000);
  EXPECT_FALSE(view_.AtEnd());
  bar->setValue(10);
  view_.Append(Lines(500));
  // Lines added below must not move what the user is reading. Only ScrollToEnd() goes to the end.
  EXPECT_EQ(bar->value(), 10);
  view_.ScrollToEnd();
  EXPECT_TRUE(view_.AtEnd());
  EXPECT_EQ(view_.LineCount(), 1500u);
  view_.Clear();
  EXPECT_EQ(bar->maximum(), 0);
  EXPECT_EQ(view_.toPlainText(), QString());
}

}  // namespace
}  // namespace shotdater
