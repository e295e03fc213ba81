#pragma once
// The main window on Linux: the controls of the design, drops from file managers, the busy
// state, and the settings file on create and close.

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "batch/batch.h"

class QCheckBox;
class QMimeData;
class QPlainTextEdit;
class QPushButton;

namespace shotdater {

class TformMain : public QWidget, public MainForm {
  Q_OBJECT

 public:
  // Builds the controls and runs FormCreate with the settings file at settingsPath.
  explicit TformMain(std::string settingsPath = SettingsPath(), QWidget* parent = nullptr);
  ~TformMain() override;

  // The controls, in the order of the design.
  QPushButton* btnExit;
  QPlainTextEdit* status;
  QCheckBox* checkSubDir;
  QCheckBox* checkCR2;
  QCheckBox* checkBackup;
  QCheckBox* checkJPG;

  // Treats one drop of paths, as a drop from a file manager does once it has been accepted.
  void WMDropFiles(const std::vector<std::string>& paths);

  // MainForm
  void SetCaption(const std::string& caption) override;
  int Left() const override;
  int Top() const override;
  void SetLeft(int left) override;
  void SetTop(int top) override;
  void SetChecked(Option option, bool checked) override;
  void AcceptDrops() override;

  // Host
  bool IsChecked(Option option) const override;
  void SetControlEnabled(BusyControl control, bool enabled) override;
  TCursor ScreenCursor() const override;
  void SetScreenCursor(TCursor cursor) override;
  void ClearLog() override;
  void AppendLine(LineKind kind, const std::string& line) override;
  void Repaint() override;
  void ProcessMessages() override;
  void ShowWarning(const std::string& text, const std::string& caption) override;

  // The local paths of a drop, in the order given: file URLs of this machine, decoded to the
  // bytes of the file system's names. Other URLs are left out.
  static std::vector<std::string> LocalPaths(const QMimeData& mime);
  // The standard error box: the message, the application title, an error icon and OK.
  static void ShowError(QWidget* parent, const QString& message);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void btnExitClick();
  void FlushLog();
  QCheckBox* OptionBox(Option option) const;

  std::string settingsPath_;
  Batch batch_;
  TCursor cursor_ = crDefault;
  // Log lines not yet shown; the memo takes them at most every few dozen milliseconds.
  QString pendingLines_;
  QElapsedTimer sinceRepaint_;
  // A saved position applied on one axis only waits until the system has placed the window.
  std::optional<int> pendingLeft_;
  std::optional<int> pendingTop_;
  bool shown_ = false;
  // A close during a batch has written the settings; the program ends when the batch ends.
  bool quitAfterBatch_ = false;
};

}  // namespace shotdater
