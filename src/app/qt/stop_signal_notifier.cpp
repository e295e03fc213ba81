#include "app/qt/stop_signal_notifier.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>

#include "platform/stop_signals.h"

namespace shotdater {

namespace {

// The pipe that wakes the event loop: the handler writes a byte, the loop reads it.
int wakeRead = -1;
int wakeWrite = -1;

void Wake() noexcept {
  const char byte = 1;
  // A full pipe already holds a wake-up.
  [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
}

}  // namespace

StopSignalNotifier::StopSignalNotifier(std::function<void()> onStop, QObject* parent)
    : QObject(parent), onStop_(std::move(onStop)) {
  std::array<int, 2> fds{};
  if (::pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
  wakeRead = fds[0];
  wakeWrite = fds[1];
  notifier_ = new QSocketNotifier(wakeRead, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    while (::read(wakeRead, bytes, sizeof bytes) > 0) {
    }
    onStop_();
  });
  CatchStopSignals(&Wake);
}

StopSignalNotifier::~StopSignalNotifier() {
  if (notifier_ == nullptr) return;
  ReleaseStopSignals();
  delete notifier_;
  ::close(wakeRead);
  ::close(wakeWrite);
  wakeRead = wakeWrite = -1;
}

}  // namespace shotdater
