#pragma once
// Photos in flight: up to a given number of photos treated at once by worker threads, while the
// log gets their lines in exactly the order and text that one photo at a time gives. Everything
// the window shows (the log, repaints, its messages) is touched only from the thread that hands
// the photos in, the thread that runs the batch.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "batch/host.h"
#include "batch/photo_work.h"
#include "platform/files.h"

namespace shotdater {

class PhotosInFlight final : public LineSink {
 public:
  // jobs: how many photos may be in flight at once. With 1 each photo is treated on the calling
  // thread when it is handed in, its lines written as they come: no worker is started.
  PhotosInFlight(Host& host, unsigned jobs);
  // Waits for the photos still in flight, without writing their lines, and ends the workers.
  ~PhotosInFlight() override;
  PhotosInFlight(const PhotosInFlight&) = delete;
  PhotosInFlight& operator=(const PhotosInFlight&) = delete;

  // Treats a photo: hands it to the next free worker. Once as many photos and lines as it may
  // hold are held, it first waits for finished ones, writing their lines in order and letting
  // the window's messages run while it waits. After the lines of a photo that reached the stamping
  // step the window is repainted and its pending messages run, as one photo at a time does.
  void Treat(PhotoJob job);
  // A line of the batch itself (a folder's line): written after the lines of every photo
  // handed in before it.
  void AppendLine(LineKind kind, const std::string& text) override;
  // Waits for every photo in flight and writes the lines still held.
  void WriteAll();

 private:
  // One entry of the log in order: a photo, or a line of the batch (done from the start).
  struct Entry {
    bool isPhoto = false;
    PhotoJob job;
    RecordedLines lines;
    bool identified = false;  // the photo's file identity is known (or known to be unknown)
    bool hasId = false;
    FileId id;
    bool done = false;
    bool stamped = false;
    std::exception_ptr error;
  };

  void WorkerLoop();
  void Work(Entry& entry);
  // Blocks the worker of entry until every photo before it is identified and none of them
  // that is still in flight is the same file.
  void WaitForItsTurn(std::unique_lock<std::mutex>& lock, const Entry& entry);
  // Whether the batch's thread, waiting, has enough to do to be woken (asked with the lock held).
  bool WorthWaking() const;
  // Writes the lines of the leading entries that are done; stops at the first still in flight.
  void WriteFinished();
  // Writes finished lines until ready() holds (asked with the lock held), running the window's
  // messages while it waits.
  void WaitFor(const std::function<bool()>& ready);

  Host& host_;
  const unsigned jobs_;

  std::mutex mutex_;
  std::condition_variable turn_;      // for workers at the gate: a photo was identified or done
  std::condition_variable finished_;  // for the batch's thread: a photo is done
  std::condition_variable work_;      // a photo waits for a worker, or the workers are to end
  std::deque<Entry> entries_;         // in log order; references stay valid at both ends
  std::deque<Entry*> waiting_;        // photos handed in that no worker has taken yet
  std::size_t working_ = 0;           // photos handed in and not yet done
  std::size_t idle_ = 0;              // workers waiting for a photo
  std::size_t atTheGate_ = 0;         // workers waiting for an earlier photo
  bool batchWaits_ = false;           // the batch's thread waits for a photo to be done
  bool ending_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace shotdater
