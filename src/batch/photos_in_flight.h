#pragma once
// Photos in flight: an ordered pool of workers that treats up to a given number of photos at
// once, while the log gets their lines in exactly the order and text that one photo at a time
// gives. Two plain pieces beside it: the same-file gate (same_file_gate.h), which keeps a file
// from being in flight twice, and the window's wait (window_wait.h), which runs the window's
// messages while the batch's thread waits for workers.
//
// The rules that keep it sound:
// - Threads. The batch's thread calls the public functions and alone calls the Host. A worker
//   runs WorkerLoop and Work only: it treats the photo of the entry it took and writes that
//   entry's lines, nothing else of the batch.
// - Who owns an entry. The batch's thread makes it at the back of entries_ and alone adds or
//   removes entries (at the back, at the front): a std::deque keeps references to the others
//   valid meanwhile, so a worker's entry stays where it is. From the moment a worker takes it
//   off waiting_ until it sets `done` under the lock, only that worker writes it; afterwards only
//   the batch's thread does, which writes its lines out and removes it from the front.
// - The lock (mutex_) guards every flag and counter, waiting_ and the entries' `done`. A worker
//   treats its photo without it. The batch's thread may look at entries_' size without it, since
//   it is the only one that changes it, and reads a done entry's lines without it, since nobody
//   writes them any more.
// - Wake-ups. work_ wakes an idle worker (idle_) when a photo is handed in; the worker takes a
//   run of the photos waiting (a share of them for each worker, a few at most), so that on photos
//   in memory, where a photo takes microseconds, the workers take the lock and pass the gate once
//   per run rather than once per photo. finished_ wakes the batch's thread (batchWaits_) once
//   enough is done to be worth writing (WorthWaking).
// - No thread to be had (a process limit): the workers already started go on; with none at all,
//   the batch's thread treats each photo itself as it is handed in, and the log is the same.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "batch/host.h"
#include "batch/photo_work.h"
#include "batch/same_file_gate.h"
#include "batch/tally.h"
#include "batch/window_wait.h"
#include "platform/file_id.h"
#include "platform/photo_file.h"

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
  // From the next photo on, up to jobs in flight. Fewer than before: the photos held are
  // written first and the workers beyond the number end.
  void SetInFlight(unsigned jobs);
  // A line of the batch itself (a folder's line): written after the lines of every photo
  // handed in before it.
  void AppendLine(LineKind kind, const std::string& text) override;
  // Waits for every photo in flight and writes the lines still held.
  void WriteAll();
  // How many workers are treating photos at this moment (not waiting for one).
  unsigned WorkersAtWork();
  // The photos written out so far, by how they ended.
  const BatchTally& Tally() const { return tally_; }

 private:
  // One entry of the log in order: a photo, or a line of the batch (done from the start).
  struct Entry {
    bool isPhoto = false;
    PhotoJob job;
    SameFileGate::Ticket ticket = 0;
    RecordedLines lines;
    bool done = false;
    std::optional<Stamped> end;  // how its treatment ended; none when it was not begun
    std::exception_ptr error;
  };

  // What a worker keeps from one run of photos to the next, so that a run allocates nothing.
  struct Run {
    std::vector<Entry*> entries;
    std::vector<SameFileGate::Ticket> tickets;
    std::vector<std::optional<FileId>> ids;
    std::vector<std::unique_ptr<PhotoFile>> photos;
    bool stopped = false;         // a stop came before the run was taken: none of it is begun
    std::size_t openedFirst = 0;  // how many of its photos may be opened before their turn
  };

  void WorkerLoop();
  // Treats the photos of run.entries, in the log's order: all are opened and identified first
  // (one pass of the gate for them all), then treated one after the other, and marked done
  // together. Those under way when a stop is requested finish.
  void Work(Run& run);
  void MarkDone(const Run& run);
  // Ends every worker; none may be treating a photo.
  void EndWorkers();
  // Whether the batch's thread, waiting, has enough to do to be woken (asked with the lock held).
  bool WorthWaking() const;
  // Writes the lines of the leading entries that are done; stops at the first still in flight.
  void WriteFinished();
  // Writes finished lines until ready() holds (asked with the lock held), running the window's
  // messages while it waits.
  void WaitFor(const std::function<bool()>& ready);

  Host& host_;
  unsigned jobs_;
  std::size_t held_;  // how many entries it holds at most
  // How many photos of a run a worker may open before their turn, from the file handles the
  // process can spare: each worker keeps enough of them for the photo at its turn.
  std::size_t openedFirst_;
  SameFileGate gate_;
  WindowWait window_;

  std::mutex mutex_;
  std::condition_variable finished_;  // for the batch's thread: a photo is done
  std::condition_variable work_;      // a photo waits for a worker, or the workers are to end
  std::deque<Entry> entries_;         // in log order; references stay valid at both ends
  std::deque<Entry*> waiting_;        // photos handed in that no worker has taken yet
  std::size_t working_ = 0;           // photos handed in and not yet done
  std::size_t idle_ = 0;              // workers waiting for a photo
  bool batchWaits_ = false;           // the batch's thread waits for a photo to be done
  bool ending_ = false;
  bool noMoreWorkers_ = false;  // the system refused a thread: none is asked for again
  std::vector<std::thread> workers_;
  BatchTally tally_;  // the batch's thread's alone
};

}  // namespace shotdater
