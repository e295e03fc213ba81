// A stand-in for a file manager, for tools/look: "drag_source drag X Y PATH..." shows a small
// window at X,Y whose mouse press starts a real X drag (XDND) of the paths' file URLs, offering
// copy, move and link as file managers do; "drag_source clip" prints the clipboard's text.

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class Source : public QWidget {
 public:
  explicit Source(QList<QUrl> urls) : urls_(std::move(urls)) {}

 protected:
  void mousePressEvent(QMouseEvent*) override {
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setUrls(urls_);
    drag->setMimeData(mime);
    const Qt::DropAction action =
        drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
    std::printf("drop answered with action %d\n", int(action));
    std::fflush(stdout);
    QTimer::singleShot(100, qApp, &QApplication::quit);
  }

 private:
  QList<QUrl> urls_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString mode = argc >= 2 ? QString::fromLocal8Bit(argv[1]) : QString();
  if (mode == "clip") {
    QTimer::singleShot(300, [] {
      std::printf("%s", QApplication::clipboard()->text().toUtf8().constData());
      std::fflush(stdout);
      QApplication::quit();
    });
    return app.exec();
  }
  if (mode != "drag" || argc < 5) {
    std::fprintf(stderr, "usage: drag_source drag X Y PATH... | drag_source clip\n");
    return 2;
  }
  QList<QUrl> urls;
  for (int i = 4; i < argc; ++i) urls << QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i]));
  Source source(urls);
  source.setWindowTitle("drag_source");
  source.setGeometry(QString(argv[2]).toInt(), QString(argv[3]).toInt(), 120, 120);
  source.show();
  return app.exec();
}
