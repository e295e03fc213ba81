#include "app/qt/form_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSysInfo>
#include <QTimer>
#include <algorithm>
#include <exception>

namespace shotdater {

namespace {

// The design's client area, in pixels at 96 dpi; the framework scales it on denser screens.
constexpr int kClientWidth = 428;
constexpr int kClientHeight = 302;
// The design's character height; the framework scales it with the layout.
constexpr int kFontPixels = 11;
// Room kept between a widened check box and its neighbour, and before the window's edge.
constexpr int kGap = 2;
constexpr int kMargin = 8;
// Repaints that come faster than this are merged with the next one.
constexpr int kRepaintMs = 50;

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The desktop's UI font at the design's height, followed by fonts with Japanese glyphs, so that
// the captions and Japanese file names show in Japanese forms whatever the desktop's font.
QFont DesignFont() {
  QFont font = QApplication::font();
  font.setPixelSize(kFontPixels);
  QStringList families = {font.family()};
  for (const char* japanese : {"Noto Sans CJK JP", "Source Han Sans JP", "IPAGothic", "IPAexGothic",
                               "VL Gothic", "TakaoGothic", "Droid Sans Japanese"}) {
    if (!families.contains(QLatin1String(japanese))) families << QLatin1String(japanese);
  }
  font.setFamilies(families);
  return font;
}

// A file URL's path: percent escapes give back the name's bytes as they are on disk, also
// bytes that are not UTF-8. Empty for URLs of other schemes or other machines.
std::string FileUrlPath(QByteArray url) {
  if (!url.toLower().startsWith("file:")) return {};
  url.remove(0, 5);
  if (url.startsWith("//")) {
    const qsizetype slash = url.indexOf('/', 2);
    if (slash < 0) return {};
    const QByteArray host = url.mid(2, slash - 2);
    if (!host.isEmpty() && host.compare("localhost", Qt::CaseInsensitive) != 0 &&
        host.compare(QSysInfo::machineHostName().toUtf8(), Qt::CaseInsensitive) != 0) {
      return {};
    }
    url.remove(0, slash);
  }
  if (!url.startsWith('/')) return {};
  // A query or fragment is no part of a file's name.
  const qsizetype end = url.indexOf('#');
  if (end >= 0) url.truncate(end);
  const QByteArray path = QByteArray::fromPercentEncoding(url);
  return path.toStdString();
}

// The room a check box's style leaves for its caption.
int CaptionRoom(const QCheckBox* box) {
  QStyleOptionButton option;
  option.initFrom(box);
  option.text = box->text();
  return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
}

void FitCaption(QCheckBox* box, int rightLimit) {
  const int missing = box->fontMetrics().horizontalAdvance(box->text()) - CaptionRoom(box);
  if (missing <= 0) return;
  box->resize(std::min(box->width() + missing, rightLimit - box->x()), box->height());
}

}  // namespace

TformMain::TformMain(std::string settingsPath, QWidget* parent)
    : QWidget(parent),
      btnExit(new QPushButton(this)),
      status(new QPlainTextEdit(this)),
      checkSubDir(new QCheckBox(this)),
      checkCR2(new QCheckBox(this)),
      checkBackup(new QCheckBox(this)),
      checkJPG(new QCheckBox(this)),
      settingsPath_(std::move(settingsPath)),
      batch_(*this) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);
  setFont(DesignFont());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  btnExit->setGeometry(8, 8, 41, 25);
  btnExit->setText(QStringLiteral("終了"));
  connect(btnExit, &QPushButton::clicked, this, &TformMain::btnExitClick);

  status->setGeometry(8, 55, 410, 239);
  status->setReadOnly(true);
  // Read-only, yet reachable by Tab and scrollable from the keyboard.
  status->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  status->setTabChangesFocus(true);
  status->setLineWrapMode(QPlainTextEdit::NoWrap);
  status->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  status->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  status->setUndoRedoEnabled(false);
  status->setPlainText(QStringLiteral("status"));
  // Drops onto the log go to the window like drops anywhere else.
  status->setAcceptDrops(false);
  status->viewport()->setAcceptDrops(false);

  checkSubDir->setGeometry(64, 8, 121, 20);
  checkSubDir->setText(QStringLiteral("サブディレクトリも検索"));
  checkCR2->setGeometry(207, 29, 155, 17);
  checkCR2->setText(QStringLiteral("RAWファイル(*.CR2)を変更"));
  checkBackup->setGeometry(64, 29, 121, 17);
  checkBackup->setText(QStringLiteral("バックアップを作成する"));
  checkJPG->setGeometry(207, 11, 155, 14);
  checkJPG->setText(QStringLiteral("JPEGファイル(*.JPG)を変更"));

  // The design's widths assume a narrower font than a Japanese desktop font at this height;
  // a box whose caption would be cut grows to the right, up to its neighbour.
  FitCaption(checkSubDir, checkJPG->x() - kGap);
  FitCaption(checkBackup, checkCR2->x() - kGap);
  FitCaption(checkJPG, kClientWidth - kMargin);
  FitCaption(checkCR2, kClientWidth - kMargin);

  setTabOrder(btnExit, checkSubDir);
  setTabOrder(checkSubDir, checkBackup);
  setTabOrder(checkBackup, checkJPG);
  setTabOrder(checkJPG, checkCR2);
  setTabOrder(checkCR2, status);

  FormCreate(*this, settingsPath_);
}

TformMain::~TformMain() {
  if (cursor_ == crHourGlass) QApplication::restoreOverrideCursor();
}

void TformMain::WMDropFiles(const std::vector<std::string>& paths) {
  try {
    batch_.WMDropFiles(paths);
  } catch (const std::exception& error) {
    ShowError(this, QString::fromUtf8(error.what()));
  } catch (...) {
    ShowError(this, QString());
  }
  // A drop held while a batch runs comes back here before the batch has ended.
  if (batch_.IsRunning()) return;
  FlushLog();
  update();
  if (quitAfterBatch_) {
    quitAfterBatch_ = false;
    hide();
    QCoreApplication::quit();
  }
}

void TformMain::SetCaption(const std::string& caption) {
  setWindowTitle(FromUtf8(caption));
}

int TformMain::Left() const {
  return x();
}
int TformMain::Top() const {
  return y();
}

void TformMain::SetLeft(int left) {
  if (shown_) {
    move(left, y());
  } else {
    pendingLeft_ = left;
  }
}

void TformMain::SetTop(int top) {
  if (shown_) {
    move(x(), top);
  } else {
    pendingTop_ = top;
  }
}

void TformMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_ || event->spontaneous()) return;
  shown_ = true;
  if (pendingLeft_ && pendingTop_) {
    // Before the window is mapped: the system puts it there in the first place.
    move(*pendingLeft_, *pendingTop_);
  } else if (pendingLeft_ || pendingTop_) {
    // One axis only: the other stays where the system placed the window.
    QTimer::singleShot(0, this, [this, left = pendingLeft_, top = pendingTop_] {
      move(left.value_or(x()), top.value_or(y()));
    });
  }
  pendingLeft_.reset();
  pendingTop_.reset();
}

QCheckBox* TformMain::OptionBox(Option option) const {
  switch (option) {
    case Option::kSubDir:
      return checkSubDir;
    case Option::kJpg:
      return checkJPG;
    case Option::kCr2:
      return checkCR2;
    case Option::kBackup:
      return checkBackup;
  }
  return checkSubDir;
}

void TformMain::SetChecked(Option option, bool checked) {
  OptionBox(option)->setChecked(checked);
}

void TformMain::AcceptDrops() {
  setAcceptDrops(true);
}

bool TformMain::IsChecked(Option option) const {
  return OptionBox(option)->isChecked();
}

void TformMain::SetControlEnabled(BusyControl control, bool enabled) {
  QWidget* widget = btnExit;
  switch (control) {
    case BusyControl::kExit:
      widget = btnExit;
      break;
    case BusyControl::kSubDir:
      widget = checkSubDir;
      break;
    case BusyControl::kJpg:
      widget = checkJPG;
      break;
    case BusyControl::kCr2:
      widget = checkCR2;
      break;
    case BusyControl::kBackup:
      widget = checkBackup;
      break;
  }
  widget->setEnabled(enabled);
}

TCursor TformMain::ScreenCursor() const {
  return cursor_;
}

void TformMain::SetScreenCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  if (cursor == crHourGlass) {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  } else if (cursor_ == crHourGlass) {
    QApplication::restoreOverrideCursor();
  }
  cursor_ = cursor;
}

void TformMain::ClearLog() {
  pendingLines_.clear();
  status->clear();
  sinceRepaint_.invalidate();
}

void TformMain::AppendLine(LineKind, const std::string& line) {
  if (!pendingLines_.isEmpty()) pendingLines_ += QChar('\n');
  pendingLines_ += FromUtf8(line);
}

void TformMain::FlushLog() {
  if (pendingLines_.isEmpty()) return;
  status->appendPlainText(pendingLines_);
  pendingLines_.clear();
}

void TformMain::Repaint() {
  // Thousands of files a second need no repaint each: one every few dozen milliseconds keeps
  // the log moving, and the end of the batch shows the rest.
  if (sinceRepaint_.isValid() && sinceRepaint_.elapsed() < kRepaintMs) return;
  FlushLog();
  repaint();
  sinceRepaint_.start();
}

void TformMain::ProcessMessages() {
  QCoreApplication::processEvents();
}

void TformMain::ShowWarning(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::Critical, FromUtf8(caption), FromUtf8(text), QMessageBox::Ok, this);
  box.exec();
}

void TformMain::ShowError(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), message,
                  QMessageBox::Ok, parent);
  box.exec();
}

void TformMain::btnExitClick() {
  close();
}

void TformMain::closeEvent(QCloseEvent* event) {
  try {
    FormClose(*this, settingsPath_);
  } catch (const std::exception& error) {
    // The settings were not written: the window stays, and a later close tries again.
    event->ignore();
    ShowError(this, QString::fromUtf8(error.what()));
    return;
  } catch (...) {
    event->ignore();
    ShowError(this, QString());
    return;
  }
  if (batch_.IsRunning()) {
    // The batch goes on to its end; then the program ends.
    event->ignore();
    quitAfterBatch_ = true;
    return;
  }
  event->accept();
}

std::vector<std::string> TformMain::LocalPaths(const QMimeData& mime) {
  std::vector<std::string> paths;
  const QByteArray list = mime.data(QStringLiteral("text/uri-list"));
  for (const QByteArray& rawLine : list.split('\n')) {
    const QByteArray line = rawLine.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    std::string path = FileUrlPath(line);
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return paths;
}

namespace {

// File managers offer copy, move or link. The program neither copies nor moves what is dropped,
// and answering "move" could make a file manager delete the originals: answer copy (or link).
bool AcceptAsCopy(QDropEvent* event) {
  if (!event->mimeData()->hasFormat(QStringLiteral("text/uri-list")) ||
      TformMain::LocalPaths(*event->mimeData()).empty()) {
    event->ignore();
    return false;
  }
  if (event->possibleActions() & Qt::CopyAction) {
    event->setDropAction(Qt::CopyAction);
  } else if (event->possibleActions() & Qt::LinkAction) {
    event->setDropAction(Qt::LinkAction);
  } else {
    event->ignore();
    return false;
  }
  event->accept();
  return true;
}

}  // namespace

void TformMain::dragEnterEvent(QDragEnterEvent* event) {
  AcceptAsCopy(event);
}

void TformMain::dragMoveEvent(QDragMoveEvent* event) {
  AcceptAsCopy(event);
}

void TformMain::dropEvent(QDropEvent* event) {
  if (!AcceptAsCopy(event)) return;
  // The batch runs once the file manager has its answer, as after a posted drop message, so the
  // file manager is not kept waiting for the whole batch.
  QTimer::singleShot(0, this,
                     [this, paths = LocalPaths(*event->mimeData())] { WMDropFiles(paths); });
}

}  // namespace shotdater
