// The Linux window, driven as a user would: its layout, the settings file on create and close,
// and what a drop's list of URLs gives. Runs on Qt's offscreen platform.

#include "app/qt/form_main.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/qt/window_test_support.h"
#include "base/texts.h"
#include "support/scoped_language.h"

namespace shotdater {
namespace {

using test::BoxAnswerer;
using test::Idle;
using test::ReadText;
using test::WindowTest;

// The design in either language: the same places and sizes, each caption whole, check boxes
// widened as far as their captions need, nothing overlapping. Runs once more with the window
// scaled to 144 dpi (QT_SCALE_FACTOR=1.5).
TEST_F(WindowTest, LayoutOfTheDesign) {
  struct Captions {
    Language language;
    std::array<const char*, 7> captions;  // in the order of the design
  };
  // The three arrays of this test are matched by index alone. Entry 1 belongs to the log, which is
  // no button, so its caption is never compared and serves only the trace.
  const std::array<Captions, 2> kLanguages = {{
      {Language::kJapanese,
       {"終了", "", "サブディレクトリも検索", "RAWファイル(CR2,CR3,NEF,ARW…)を変更",
        "バックアップを作成する", "画像ファイル(JPEG,HEIF,PNG,TIFF…)を変更",
        "動画ファイル(*.MP4,*.MOV)を変更"}},
      {Language::kEnglish,
       {"Exit", "", "Search subfolders", "Change RAW files (CR2,CR3,NEF,ARW…)", "Make backups",
        "Change image files (JPEG,HEIF,PNG,TIFF…)", "Change movie files (*.MP4,*.MOV)"}},
  }};
  for (const Captions& language : kLanguages) {
    SCOPED_TRACE(std::string(NameOf(language.language)));
    // Must come before the form, which takes its captions from the language in force, and by being
    // declared first it also outlives the form.
    const test::ScopedLanguage chosen(language.language);
    TformMain form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The sizes below are device-independent pixels, so the same numbers hold at a scale of 1.5.
    // Only the pixel ratio changes with the variable.
    const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                            ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                            : 1.0;
    EXPECT_EQ(form.devicePixelRatioF(), scale);

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Shotdater for EOS Utility Version0.50"));
    EXPECT_EQ(form.size(), QSize(478, 320));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    // pixelSize() gives -1 for a font set in points, so this also proves that the size was set in
    // pixels.
    EXPECT_EQ(form.font().pixelSize(), 11);

    struct Control {
      QWidget* widget;
      QRect geometry;
      QString caption;
    };
    // Same order as the captions and the geometries: index 3, for instance, joins checkCR2, the
    // rectangle at (210, 29) and the RAW caption. A change to one array needs the same change in
    // the other two.
    const std::array<QWidget*, 7> widgets = {form.btnExit,   form.status,      form.checkSubDir,
                                             form.checkCR2,  form.checkBackup, form.checkJPG,
                                             form.checkMovie};
    const std::array<QRect, 7> geometries = {{{8, 8, 41, 25},
                                              {8, 73, 460, 239},
                                              {64, 8, 121, 20},
                                              {210, 29, 155, 17},
                                              {64, 29, 121, 17},
                                              {210, 11, 155, 14},
                                              {210, 47, 155, 17}}};
    std::array<Control, 7> kControls;
    for (std::size_t i = 0; i < kControls.size(); ++i) {
      kControls[i] = {widgets[i], geometries[i], QString::fromUtf8(language.captions[i])};
    }
    for (const Control& c : kControls) {
      SCOPED_TRACE(c.caption.toStdString());
      const QRect actual = c.widget->geometry();
      EXPECT_EQ(c.widget->parentWidget(), &form);
      EXPECT_TRUE(c.widget->isEnabled());
      if (auto* box = qobject_cast<QCheckBox*>(c.widget)) {
        // A check box may be wider than designed, so that its caption is not cut.
        EXPECT_EQ(actual.topLeft(), c.geometry.topLeft());
        EXPECT_EQ(actual.height(), c.geometry.height());
        EXPECT_GE(actual.width(), c.geometry.width());
        // The style is asked how much room it leaves for the text beside the tick box. That room,
        // not the width of the whole widget, has to hold the caption.
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        EXPECT_GE(box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width(),
                  box->fontMetrics().horizontalAdvance(box->text()));
      } else {
        EXPECT_EQ(actual, c.geometry);
      }
      if (auto* button = qobject_cast<QAbstractButton*>(c.widget)) {
        EXPECT_EQ(button->text(), c.caption);
        // A check box is a QAbstractButton too, but its room was measured above with its own style
        // element, so only the push button is measured here.
        if (!qobject_cast<QCheckBox*>(c.widget)) {
          QStyleOptionButton option;
          option.initFrom(button);
          option.text = button->text();
          EXPECT_GE(button->style()
                        ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
                        .width(),
                    button->fontMetrics().horizontalAdvance(button->text()));
        }
      }
      // Nothing overlaps, and everything lies inside the client area.
      EXPECT_TRUE(form.rect().contains(actual));
      // Uses the actual rectangles, so it also limits how far a check box may widen. The boxes at
      // x=64 share rows with those at x=210, so they can grow from 121 to at most 146 pixels (64 +
      // 146 = 210) before they meet.
      for (const Control& other : kControls) {
        if (other.widget != c.widget) {
          EXPECT_FALSE(actual.intersects(other.widget->geometry()));
        }
      }
    }
    form.close();
  }

  TformMain form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // The log: empty when first shown, read-only, no word wrap, both scroll bars.
  EXPECT_EQ(form.status->toPlainText(), QString());
  // Typing changes nothing; a line wider than the log stays one line, reached by scrolling.
  form.status->setFocus();
  QTest::keyClicks(form.status, QStringLiteral("typed"));
  EXPECT_EQ(form.status->toPlainText(), QString());
  // In a log 460 pixels wide, 300 letters would fit only if each took about 1.5 pixels, so the
  // line is sure to run past the edge. With word wrap on, there would be nothing to scroll
  // sideways.
  form.AppendLogText({std::string(300, 'W')});
  EXPECT_EQ(form.status->LineCount(), 1u);
  EXPECT_GT(form.status->horizontalScrollBar()->maximum(), 0);
  // The bars must stay even when the log is empty and there is nothing to scroll, hence the check
  // of the policies and not of a range.
  form.ClearLogText();
  EXPECT_EQ(form.status->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(form.status->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_TRUE(Idle(form));

  // Tab goes round in the order of the design.
  form.activateWindow();
  // Key presses go to the focus widget, and focusWidget() can be null until the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.btnExit->setFocus();
  // Starts after the Exit button and ends on it, so the full circle is covered: down the left
  // column, down the right one, then the log. The log has to pass Tab on instead of keeping it.
  const std::array<QWidget*, 7> kTabOrder = {form.checkSubDir, form.checkBackup, form.checkJPG,
                                             form.checkCR2,    form.checkMovie,  form.status,
                                             form.btnExit};
  for (QWidget* next : kTabOrder) {
    // Each Tab is sent to the widget that has the focus now, so the steps build on each other and
    // one wrong stop usually makes the later ones fail too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
  }
}

TEST_F(WindowTest, FirstStartThenSettingsSurviveARestart) {
  // The defaults below mean something only if there is no file to read them from.
  ASSERT_FALSE(std::filesystem::exists(test::U8Path(SettingsFile())));
  {
    TformMain form;
    // Checked before show(), so the constructor alone must have set the boxes.
    EXPECT_TRUE(form.checkSubDir->isChecked());
    EXPECT_TRUE(form.checkJPG->isChecked());
    EXPECT_TRUE(form.checkCR2->isChecked());
    EXPECT_TRUE(form.checkBackup->isChecked());
    EXPECT_TRUE(form.checkMovie->isChecked());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Left where the system put it: the program did not place the window.
    EXPECT_FALSE(form.testAttribute(Qt::WA_Moved));

    // These three leave their default, so the second window cannot pass by falling back to the
    // defaults. The other two stay checked to show that both values are kept.
    form.checkJPG->setChecked(false);
    form.checkBackup->setChecked(false);
    form.checkMovie->setChecked(false);
    form.move(120, 45);
    EXPECT_TRUE(form.close());
  }
  const int x = 120, y = 45;
  // The whole text is compared, so the order of the keys and the absence of other lines count as
  // well. movlocal is written although nothing in this test sets it.
  EXPECT_EQ(ReadText(SettingsFile()), "[System]\nx=" + std::to_string(x) +
                                          "\ny=" + std::to_string(y) +
                                          "\nsub=1\ncr2=1\njpg=0\nbkup=0\nmov=0\nmovlocal=0\n");
  TformMain again;
  again.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
  // move() and pos() both refer to the top left corner of the window's frame, so the numbers given
  // to the first window can be compared directly.
  EXPECT_EQ(again.pos(), QPoint(x, y));
  EXPECT_TRUE(again.checkSubDir->isChecked());
  EXPECT_FALSE(again.checkJPG->isChecked());
  EXPECT_TRUE(again.checkCR2->isChecked());
  EXPECT_FALSE(again.checkBackup->isChecked());
  EXPECT_FALSE(again.checkMovie->isChecked());
  again.close();
}

TEST_F(WindowTest, RefusedWriteKeepsTheWindowOpen) {
  const std::string path = SettingsFile();
  TformMain form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // The fixture only names this folder in XDG_CONFIG_HOME, so by now the program must have made
  // it.
  ASSERT_TRUE(std::filesystem::exists(test::U8Path(config_ / "config")));
  // Written after the form has started, so the form has not read it. Its short contents show later
  // whether the refused write changed anything.
  config_.Write("config/app_qt_tests.ini", std::string("[System]\nx=1\n"));
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);

  {
    // Has to exist before close(), which does not return while the modal box is open. The box's
    // own event loop runs the answerer's timer, and that presses OK.
    BoxAnswerer answerer;
    EXPECT_FALSE(form.close());
    EXPECT_EQ(answerer.seen.count, 1);
    EXPECT_EQ(answerer.seen.title, QStringLiteral("Shotdater"));
    EXPECT_EQ(answerer.seen.text.toStdString(), path + " に書き込めません");
    EXPECT_EQ(answerer.seen.icon, QMessageBox::Critical);
  }
  EXPECT_TRUE(form.isVisible());
  // A refused write must leave the old contents whole, not an emptied or half-written file.
  EXPECT_EQ(ReadText(path), "[System]\nx=1\n");

  // A later close tries the whole write again.
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  EXPECT_TRUE(form.close());
  EXPECT_FALSE(form.isVisible());
  // The old contents had no bkup key, so finding it proves that this close wrote the settings. The
  // value is 1 because the box was never changed from its default.
  EXPECT_NE(ReadText(path).find("bkup=1"), std::string::npos);
}

TEST(WindowDropList, LocalFilesInTheOrderGiven) {
  struct Case {
    const char* uriList;
    std::vector<std::string> paths;
  };
  // Both kinds of line end, a comment line and the host localhost are accepted. %20 becomes a
  // space, and %E9, which is not valid UTF-8 by itself, must arrive as the single byte E9, since
  // Linux file names are plain bytes. Other schemes and a foreign host are left out without losing
  // the local file after them.
  const std::vector<Case> kCases = {
      {"file:///home/a/IMG_1.JPG\r\nfile:///home/a/photos\r\n",
       {"/home/a/IMG_1.JPG", "/home/a/photos"}},
      {"file:///b/2\nfile:///a/1", {"/b/2", "/a/1"}},
      {"# comment\r\nfile://localhost/x%20y.jpg\r\n", {"/x y.jpg"}},
      {"file:///%E5%86%99%E7%9C%9F.JPG", {"/写真.JPG"}},
      {"file:///latin1-%E9.jpg", {"/latin1-\xE9.jpg"}},
      {"http://example.com/a.jpg\nsmb://server/share/b.jpg\nfile://otherhost/c.jpg\n"
       "file:///d.jpg",
       {"/d.jpg"}},
      {"", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.uriList);
    QMimeData mime;
    // Set as raw bytes and not through setUrls(), so that comments, line ends and the odd escape
    // reach LocalPaths() exactly as written.
    mime.setData(QStringLiteral("text/uri-list"), QByteArray(c.uriList));
    EXPECT_EQ(TformMain::LocalPaths(mime), c.paths);
  }
}

}  // namespace
}  // namespace shotdater
