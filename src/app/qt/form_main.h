#pragma once
// The main window on Linux: the shared main window in Qt widgets, drops from file managers and
// the frame's position under a window manager.

#include <QPoint>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/qt/log_widget.h"
#include "app/settings.h"

class QCheckBox;
class QMimeData;
class QPushButton;

namespace shotdater {

class TformMain : public QWidget, public MainForm {
  Q_OBJECT

 public:
  // Builds the controls of the design and runs FormCreate with the settings file at
  // settingsPath.
  explicit TformMain(std::string settingsPath = SettingsPath(), QWidget* parent = nullptr);
  ~TformMain() override;

  // The controls, in the order of the design.
  QPushButton* btnExit;
  TLogView* status;
  QCheckBox* checkSubDir;
  QCheckBox* checkCR2;
  QCheckBox* checkBackup;
  QCheckBox* checkJPG;
  QCheckBox* checkMovie;

  // The local paths of a drop, in the order given: file URLs of this machine, decoded to the
  // bytes of the file system's names. Other URLs are left out.
  static std::vector<std::string> LocalPaths(const QMimeData& mime);
  // The standard error box: the message, the application title, an error icon and OK.
  static void ShowErrorBox(QWidget* parent, const std::string& message);

  // MainForm
  void SetCaption(const std::string& caption) override;
  ScreenPoint FramePosition() const override;
  void RestorePosition(const SavedPosition& saved) override;
  bool Checked(Control box) const override;
  void SetChecked(Control box, bool checked) override;
  void SetEnabled(Control control, bool enabled) override;
  void ShowCursor(TCursor cursor) override;
  void AcceptDrops() override;
  void ShowError(const std::string& message) override;
  void EndProgram() override;
  void ProcessMessages() override;
  void ShowWarning(const std::string& text, const std::string& caption) override;
  void SetText(Control control, const std::string& text) override;
  std::optional<std::string> AskSaveLogPath() override;
  std::string LogText() const override;

  // LogFace
  void ClearLogText() override;
  void AppendLogText(const std::vector<std::string>& lines) override;
  bool LogAtEnd() const override;
  void ScrollLogToEnd() override;
  void PaintNow() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QWidget* Widget(Control control) const;
  QCheckBox* Box(Control box) const;
  void BuildControls();
  // The log's menu: the edit's own (copy, select all) and the save.
  void ShowLogMenu(const QPoint& at);
  void PlaceAfterTheWindowManager();
  void MoveFrame(ScreenPoint frame);
  // Moves the frame there, or onto the nearest screen when its title bar would be out of reach.
  void PlaceFrame(ScreenPoint frame);
  // The frame's size in the screen's pixels; guessed, and `framed` false, while the window
  // manager has not framed the window yet.
  FrameSize FrameSizeOnScreen(bool* framed) const;

  // A saved position of one axis only, or one brought back onto a screen, kept until the window
  // manager has framed and placed the window.
  SavedPosition pendingPosition_;
  // Where the frame was put, in the screen's pixels and in Qt's. Under Qt's scaling the two do
  // not map back and forth exactly; a window that was not moved keeps the pixels it was given.
  std::optional<ScreenPoint> putAt_;
  QPoint putAtLogical_;
  PumpGate pumpGate_;
};

}  // namespace shotdater
