// Drops from file managers: text/uri-list of local files, answered as a copy.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSysInfo>
#include <QTimer>

#include "app/qt/form_main.h"

namespace shotdater {

namespace {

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
  // A fragment is no part of a file's name. A "?" stays: a file URL has no query, and a name
  // may hold one.
  const qsizetype end = url.indexOf('#');
  if (end >= 0) url.truncate(end);
  const QByteArray path = QByteArray::fromPercentEncoding(url);
  return path.toStdString();
}

// The local paths that a drag carries; fetching them asks the file manager for its data.
std::vector<std::string> PathsOf(const QDropEvent& event) {
  const QMimeData& mime = *event.mimeData();
  if (!mime.hasFormat(QStringLiteral("text/uri-list"))) return {};
  return TformMain::LocalPaths(mime);
}

// File managers offer copy, move or link. The program neither copies nor moves what is dropped,
// and answering "move" could make a file manager delete the originals: answer copy (or link).
bool AcceptAsCopy(QDropEvent* event, bool carriesLocalFiles) {
  if (!carriesLocalFiles) {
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

void TformMain::dragEnterEvent(QDragEnterEvent* event) {
  AcceptAsCopy(event, !PathsOf(*event).empty());
}

void TformMain::dragMoveEvent(QDragMoveEvent* event) {
  AcceptAsCopy(event, !PathsOf(*event).empty());
}

void TformMain::dropEvent(QDropEvent* event) {
  // The paths are fetched once: each fetch is a round trip to the file manager, which may be
  // gone by a second one.
  std::vector<std::string> paths = PathsOf(*event);
  if (!AcceptAsCopy(event, !paths.empty())) return;
  // The batch runs once the file manager has its answer, as after a posted drop message, so the
  // file manager is not kept waiting for the whole batch.
  QTimer::singleShot(0, this, [this, paths = std::move(paths)] { DropFiles(paths); });
}

}  // namespace shotdater
