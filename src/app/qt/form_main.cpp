/*
 * Puts the shared window logic on screen with Qt widgets: the base class decides what happens and
 * calls the primitives here, which pass the request on to a button, a check box or the log. The
 * constructor builds the controls first and then runs FormCreate, which calls back into these
 * overrides. Log lines come from LogView through LogAtEnd, AppendLogText, ScrollLogToEnd and
 * PaintNow into status. User actions go the other way, from clicks, the menu and closeEvent to
 * btnExitClick, SaveLogClick and FormClose, and may arrive inside ProcessMessages while a batch
 * runs.
 */
#include "app/qt/form_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionButton>

#include "app/qt/log_widget.h"
#include "app/run_guarded.h"

namespace shotdater {

namespace {

// Bytes that are not UTF-8, as a file name may hold, show as replacement characters.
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

// What a check box needs for its square and its whole caption, as its style draws them.
int NeededWidth(const QCheckBox* box) {
  QStyleOptionButton option;
  option.initFrom(box);
  option.text = box->text();
  const int captionRoom =
      box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
  // Width less caption room is what the square and its gap take. A box 100 wide with 80 for a
  // caption that needs 95 gives 100 - 80 + 95 = 115.
  return box->width() - captionRoom + box->fontMetrics().horizontalAdvance(box->text());
}

}  // namespace

TformMain::TformMain(std::string settingsPath, QWidget* parent)
    : QWidget(parent),
      MainForm(std::move(settingsPath)),
      btnExit(new QPushButton(this)),
      status(new TLogView(this)),
      checkSubDir(new QCheckBox(this)),
      checkCR2(new QCheckBox(this)),
      checkBackup(new QCheckBox(this)),
      checkJPG(new QCheckBox(this)),
      checkMovie(new QCheckBox(this)) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);
  // Set before BuildControls, since the check boxes inherit this font and are measured with it.
  setFont(DesignFont());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  BuildControls();
  // Last, because it clears the log and applies the settings through virtual calls that need the
  // controls to exist.
  FormCreate();
}

TformMain::~TformMain() {
  // The override cursor belongs to the whole application and would outlast a window destroyed
  // while busy.
  if (ScreenCursor() == crHourGlass) QApplication::restoreOverrideCursor();
}

void TformMain::BuildControls() {
  for (const ControlDesign& design : kDesign) {
    QWidget* widget = Widget(design.control);
    const DesignRect& r = design.rect;
    widget->setGeometry(r.left, r.top, r.width, r.height);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      button->setText(FromUtf8(DesignText(design.control)));
    }
  }
  connect(btnExit, &QPushButton::clicked, this, [this] {
    // True only when no batch runs; close then goes through closeEvent, which saves the settings.
    if (btnExitClick()) close();
  });

  status->setPlainText(FromUtf8(DesignText(Control::kStatus)));
  status->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  status->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Drops onto the log go to the window like drops anywhere else.
  status->setAcceptDrops(false);
  status->viewport()->setAcceptDrops(false);
  status->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(status, &QWidget::customContextMenuRequested, this, &TformMain::ShowLogMenu);
  auto* save = new QShortcut(QKeySequence::Save, this);
  connect(save, &QShortcut::activated, this, [this] { SaveLogClick(); });

  // The design's widths assume a narrower font than a Japanese desktop font at this height.
  for (const ControlDesign& design : kDesign) {
    if (design.kind != ControlKind::kCheckBox) continue;
    QCheckBox* box = Box(design.control);
    // Measured only now that the first loop has set the captions. Design pixels are used unscaled,
    // as in setGeometry, so the function passed returns its argument.
    box->resize(FittedWidth(design.control, NeededWidth(box), [](int pixels) { return pixels; }),
                box->height());
  }

  const auto order = TabOrder();
  for (std::size_t i = 1; i < order.size(); ++i) {
    setTabOrder(Widget(order[i - 1]), Widget(order[i]));
  }
}

QWidget* TformMain::Widget(Control control) const {
  switch (control) {
    case Control::kExit:
      return btnExit;
    case Control::kStatus:
      return status;
    default:
      // Box falls back to checkSubDir, so a new Control needs its own case here or there.
      return Box(control);
  }
}

QCheckBox* TformMain::Box(Control box) const {
  switch (box) {
    case Control::kRaw:
      return checkCR2;
    case Control::kBackup:
      return checkBackup;
    case Control::kJpg:
      return checkJPG;
    case Control::kMovie:
      return checkMovie;
    default:
      return checkSubDir;
  }
}

void TformMain::ShowLogMenu(const QPoint& at) {
  // Copy and Select All in Qt's own words (its translations give them in Japanese), as a text
  // box's menu has them; then the save.
  QMenu menu;
  QAction* copy = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"));
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(status->HasSelection());
  connect(copy, &QAction::triggered, status, &TLogView::CopySelection);
  QAction* all = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"));
  all->setShortcut(QKeySequence::SelectAll);
  all->setEnabled(status->LineCount() > 0);
  connect(all, &QAction::triggered, status, &TLogView::SelectAll);
  menu.addSeparator();
  QAction* save = menu.addAction(FromUtf8(MessageText(Message::kMenuSaveLog)));
  connect(save, &QAction::triggered, this, [this] { SaveLogClick(); });
  // The position arrives in the viewport's coordinates. exec returns only when the menu has
  // closed, so the menu can live on the stack.
  menu.exec(status->viewport()->mapToGlobal(at));
}

void TformMain::SetText(Control control, const std::string& text) {
  // The log is no button, so the cast gives null and the call does nothing for it.
  if (auto* button = qobject_cast<QAbstractButton*>(Widget(control))) {
    button->setText(FromUtf8(text));
  }
}

std::optional<std::string> TformMain::AskSaveLogPath() {
  const QString path = QFileDialog::getSaveFileName(
      this, FromUtf8(MessageText(Message::kSaveLogTitle)), QStringLiteral("shotdater-log.txt"),
      FromUtf8(MessageText(Message::kSaveLogFilter)));
  if (path.isEmpty()) return std::nullopt;
  return QFile::encodeName(path).toStdString();
}

std::string TformMain::LogText() const {
  // The last line gets its ending too: lines a and b give "a\nb\n". SaveLogClick flushes pending
  // lines before it reads this.
  return status->Store().Text("\n");
}

void TformMain::SetCaption(const std::string& caption) {
  setWindowTitle(FromUtf8(caption));
}

bool TformMain::Checked(Control box) const {
  return Box(box)->isChecked();
}

void TformMain::SetChecked(Control box, bool checked) {
  Box(box)->setChecked(checked);
}

void TformMain::SetEnabled(Control control, bool enabled) {
  Widget(control)->setEnabled(enabled);
}

// Qt stacks override cursors, so each hourglass needs exactly one restore. SetScreenCursor keeps
// them paired by calling this only when the cursor changes.
void TformMain::ShowCursor(TCursor cursor) {
  if (cursor == crHourGlass) {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void TformMain::AcceptDrops() {
  setAcceptDrops(true);
}

void TformMain::ClearLogText() {
  status->Clear();
}

void TformMain::AppendLogText(const std::vector<std::string>& lines) {
  status->Append(lines);
}

// LogView asks this before it appends, as the new lines themselves would move the end out of view.
bool TformMain::LogAtEnd() const {
  return status->AtEnd();
}

void TformMain::ScrollLogToEnd() {
  status->ScrollToEnd();
}

void TformMain::PaintNow() {
  // repaint paints before it returns, while update would only queue the paint. LogView times this
  // call as part of an update's cost.
  repaint();
}

void TformMain::ProcessMessages() {
  // With a gap of 10 ms, calls at 0, 4, 9 and 12 ms handle events at 0 and 12. A close or a click
  // can run in here, so their handlers check whether a batch is running.
  if (pumpGate_.Due()) QCoreApplication::processEvents();
}

void TformMain::ShowWarning(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::Critical, FromUtf8(caption), FromUtf8(text), QMessageBox::Ok, this);
  box.exec();
}

void TformMain::ShowErrorBox(QWidget* parent, const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), FromUtf8(message),
                  QMessageBox::Ok, parent);
  box.exec();
}

void TformMain::ShowError(const std::string& message) {
  ShowErrorBox(this, message);
}

void TformMain::closeEvent(QCloseEvent* event) {
  // False after a refused settings write or during a batch; in the latter case DropFiles ends the
  // program once the batch is over.
  if (FormClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TformMain::EndProgram() {
  // Hidden rather than closed: close would reach FormClose and save the settings, but this way of
  // ending writes nothing.
  hide();
  QCoreApplication::quit();
}

}  // namespace shotdater
