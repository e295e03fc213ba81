#pragma once
// A drop onto the Linux window as a file manager makes it, for the window's benchmarks: the
// folder dragged over the log and dropped there.

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>
#include <QWindow>
#include <filesystem>

#include "app/qt/form_main.h"

namespace shotdater::bench {

// Sends the drag's entry and the drop; the window answers at once and runs the batch from its
// event queue.
inline void SendDrop(TformMain& form, const std::filesystem::path& folder) {
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder.string()))});
  const QPoint at = form.status->geometry().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.windowHandle(), &enter);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.windowHandle(), &drop);
}

}  // namespace shotdater::bench
