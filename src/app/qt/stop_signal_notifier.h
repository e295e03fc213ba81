#pragma once
// Ending the window program by a signal (SIGTERM, SIGHUP at the end of the session, SIGINT): the
// handler records a request to stop and wakes the event loop, which hands it to the window.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace shotdater {

class StopSignalNotifier : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers; onStop runs on the event loop after each signal.
  explicit StopSignalNotifier(std::function<void()> onStop, QObject* parent = nullptr);
  // Puts the handlers that were there before back.
  ~StopSignalNotifier() override;
  StopSignalNotifier(const StopSignalNotifier&) = delete;
  StopSignalNotifier& operator=(const StopSignalNotifier&) = delete;

 private:
  std::function<void()> onStop_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace shotdater
