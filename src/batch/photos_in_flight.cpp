#include "batch/photos_in_flight.h"

#include <algorithm>
#include <system_error>

#include "base/stop.h"
#include "platform/file_id.h"
#include "platform/machine_state.h"
#include "platform/photo_file.h"
#include "platform/worker_thread.h"

namespace shotdater {

namespace {

// Photos handed in (waiting for a worker, under way, or finished with their lines waiting for an
// earlier one) and batch lines behind them are held up to this many times the photos in flight:
// the workers always find the next photo waiting, and memory does not grow with the number of
// photos. Photos read from the device take very different times, and the one that takes longest
// holds back the writing of every photo after it: with fewer held (4 per photo in flight) the
// workers ran dry behind it again and again (20,000 photos of 32 KB on two cores: 1.28 against
// 1.08 times the least work with 16 threads).
constexpr std::size_t kHeldPerJob = 32;
// And at least this many, so that with a few workers on photos in memory, where a photo takes
// microseconds, the batch's thread sleeps once for many photos rather than for every few, and
// the workers' runs do not take all it holds before it wakes to hand in more.
constexpr std::size_t kLeastHeld = 128;

// A worker takes at most this many waiting photos at once: enough that the lock and the gate are
// passed once for several photos, few enough that the others find work and one worker's run does
// not hold back the log.
constexpr std::size_t kMostPerRun = 8;

// What a worker may need open at a photo's turn beside the photos of its run opened before
// theirs: the photo, its backup, the backup's temporary file and a handle on it.
constexpr std::size_t kHandlesAtATurn = 4;
// And what the batch's thread may open meanwhile: the folders of the walk, a listing, a probe.
constexpr std::size_t kHandlesOfTheBatch = 8;

// Runs hold their photos open from the start, so that they learn which file each one is from the
// open; under a low limit on open files (RLIMIT_NOFILE) every worker still has what a photo at
// its turn needs, and a photo is never told as one that cannot be opened for another's handles.
std::size_t OpenedFirstFor(unsigned jobs) {
  if (!PhotoFile::OpenedBeforeTheirTurn() || jobs <= 1) return 0;
  const std::size_t spare = SpareFileHandles();
  if (spare <= kHandlesOfTheBatch) return 0;
  const std::size_t perWorker = (spare - kHandlesOfTheBatch) / jobs;
  return perWorker > kHandlesAtATurn ? std::min(perWorker - kHandlesAtATurn, kMostPerRun) : 0;
}

std::size_t HeldFor(unsigned jobs) {
  return std::max<std::size_t>(kLeastHeld, kHeldPerJob * jobs);
}

}  // namespace

PhotosInFlight::PhotosInFlight(Host& host, unsigned jobs)
    : host_(host),
      jobs_(std::max(jobs, 1u)),
      held_(HeldFor(jobs_)),
      openedFirst_(OpenedFirstFor(jobs_)),
      window_(host) {}

PhotosInFlight::~PhotosInFlight() {
  {
    const std::lock_guard lock(mutex_);
    // Photos that no worker has taken yet all come after those being treated, so no worker
    // waits for one of them at the gate.
    waiting_.clear();
  }
  EndWorkers();
}

void PhotosInFlight::EndWorkers() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  work_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
  const std::lock_guard lock(mutex_);
  ending_ = false;
}

unsigned PhotosInFlight::WorkersAtWork() {
  const std::lock_guard lock(mutex_);
  return static_cast<unsigned>(workers_.size() - idle_);
}

void PhotosInFlight::SetInFlight(unsigned jobs) {
  jobs = std::max(jobs, 1u);
  if (jobs == jobs_) return;
  if (jobs < jobs_) {
    // Fewer at once: what is in flight finishes and is written, in order, before.
    WaitFor([this] { return entries_.empty(); });
    if (workers_.size() > jobs || jobs == 1) EndWorkers();
  }
  const std::size_t openedFirst = OpenedFirstFor(jobs);
  const std::lock_guard lock(mutex_);
  jobs_ = jobs;
  held_ = HeldFor(jobs);
  openedFirst_ = openedFirst;
}

void PhotosInFlight::Treat(PhotoJob job) {
  if (jobs_ == 1) {
    const Stamped end = TreatPhoto(job, host_);
    tally_.Count(end);
    if (end != Stamped::kEnded) {
      host_.Repaint();
      host_.ProcessMessages();
    }
    return;
  }
  WaitFor([this] { return entries_.size() < held_; });
  const SameFileGate::Ticket ticket = gate_.Enter();
  bool wake = false;
  Entry* here = nullptr;
  {
    const std::lock_guard lock(mutex_);
    Entry& entry = entries_.emplace_back();
    entry.isPhoto = true;
    entry.job = std::move(job);
    entry.ticket = ticket;
    ++working_;
    waiting_.push_back(&entry);
    if (waiting_.size() > idle_ && workers_.size() < jobs_ && !noMoreWorkers_) {
      try {
        workers_.push_back(StartThread([this] { WorkerLoop(); }));
      } catch (const std::system_error&) {
        noMoreWorkers_ = true;
      }
    }
    if (workers_.empty()) {
      // No worker at all: every photo before this one is done, so it passes the gate at once.
      waiting_.pop_back();
      here = &entry;
    }
    wake = idle_ > 0;
  }
  if (here != nullptr) {
    Run run;
    run.entries.push_back(here);
    run.stopped = BatchStopRequested();
    Work(run);
    WriteFinished();
    return;
  }
  if (wake) work_.notify_one();
}

void PhotosInFlight::AppendLine(LineKind kind, const std::string& text) {
  if (jobs_ > 1) WaitFor([this] { return entries_.size() < held_; });
  if (entries_.empty()) {
    host_.AppendLine(kind, text);
    return;
  }
  const std::lock_guard lock(mutex_);
  Entry& entry = entries_.emplace_back();
  entry.lines.AppendLine(kind, text);
  entry.done = true;
}

void PhotosInFlight::WriteAll() {
  if (jobs_ > 1) WaitFor([this] { return entries_.empty(); });
}

void PhotosInFlight::WorkerLoop() {
  Run run;
  for (;;) {
    run.entries.clear();
    {
      std::unique_lock lock(mutex_);
      ++idle_;
      work_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
      --idle_;
      if (waiting_.empty()) return;
      // Waiting photos are in the log's order and taken from the front: a run only ever waits at
      // the gate for photos taken before it.
      const std::size_t take = std::clamp<std::size_t>(waiting_.size() / jobs_, 1, kMostPerRun);
      for (std::size_t i = 0; i < take; ++i) {
        run.entries.push_back(waiting_.front());
        waiting_.pop_front();
      }
      // A run taken is under way as a whole; asked as it is taken, in the order runs are taken,
      // so that the photos treated after a stop are still the first ones of the log.
      run.stopped = BatchStopRequested();
      run.openedFirst = openedFirst_;
    }
    Work(run);
  }
}

void PhotosInFlight::Work(Run& run) {
  const std::size_t count = run.entries.size();
  if (run.stopped) {
    // A photo not yet begun when a stop is requested is not begun at all.
    for (const Entry* entry : run.entries) gate_.Leave(entry->ticket);
    MarkDone(run);
    return;
  }
  run.tickets.clear();
  for (const Entry* entry : run.entries) run.tickets.push_back(entry->ticket);
  run.ids.assign(count, std::nullopt);
  run.photos.clear();
  run.photos.resize(count);
  // Where the system allows, a photo is opened first and tells which file it is from the open,
  // with no call of its own; elsewhere its path is asked.
  const std::size_t openedFirst = std::min(run.openedFirst, count);
  if (openedFirst > 0) gate_.Begin(std::span(run.tickets).first(openedFirst));
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = *run.entries[i];
    try {
      FileId id;
      bool hasId = false;
      if (i < openedFirst) run.photos[i] = OpenPhoto(entry.job);
      if (run.photos[i]) {
        hasId = run.photos[i]->Identity(id);
      } else {
        // A run holds several files open at once: where the process has no handle left, the
        // photo is opened again at its turn, after the run's earlier ones are closed.
        hasId = GetFileId(entry.job.path, id);
      }
      if (hasId) run.ids[i] = id;
    } catch (...) {
      entry.error = std::current_exception();
    }
  }
  gate_.Identify(run.tickets, run.ids);
  // Each photo of the run waits for its turn as the one before it leaves, in one pass of the gate.
  bool statusMayBeOld = gate_.WaitForTurn(run.tickets.front());
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = *run.entries[i];
    if (!entry.error) {
      try {
        std::unique_ptr<PhotoFile> photo = std::move(run.photos[i]);
        if (!photo) {
          photo = OpenPhoto(entry.job);
        } else if (statusMayBeOld && photo && !photo->Refresh()) {
          photo.reset();  // gone meanwhile: its open fails, as it would now
        }
        entry.end = TreatPhoto(entry.job, std::move(photo), entry.lines);
      } catch (...) {
        entry.error = std::current_exception();
      }
    }
    run.photos[i].reset();
    if (i + 1 < count) {
      statusMayBeOld = gate_.LeaveAndWaitForTurn(run.tickets[i], run.tickets[i + 1]);
    } else {
      gate_.Leave(run.tickets[i]);
    }
  }
  MarkDone(run);
}

void PhotosInFlight::MarkDone(const Run& run) {
  bool wakeBatch = false;
  {
    const std::lock_guard lock(mutex_);
    for (Entry* entry : run.entries) entry->done = true;
    working_ -= run.entries.size();
    wakeBatch = batchWaits_ && WorthWaking();
  }
  if (wakeBatch) finished_.notify_one();
}

bool PhotosInFlight::WorthWaking() const {
  // On a local disk a photo takes less time than waking a thread: the batch's thread is woken
  // once half of what it holds can be written, or when nothing is left under way.
  if (working_ == 0) return true;
  const std::size_t enough = held_ / 2;
  std::size_t done = 0;
  for (const Entry& entry : entries_) {
    if (!entry.done) return false;
    if (++done >= enough) return true;
  }
  return false;
}

void PhotosInFlight::WriteFinished() {
  for (;;) {
    Entry* first = nullptr;
    {
      const std::lock_guard lock(mutex_);
      if (entries_.empty() || !entries_.front().done) return;
      first = &entries_.front();
    }
    first->lines.WriteTo(host_);
    // A photo not begun (a stop came first) has no end.
    const bool stamped = first->end && *first->end != Stamped::kEnded;
    if (first->end) tally_.Count(*first->end);
    const std::exception_ptr error = first->error;
    {
      const std::lock_guard lock(mutex_);
      entries_.pop_front();
    }
    if (error) std::rethrow_exception(error);
    if (stamped) {
      host_.Repaint();
      host_.ProcessMessages();
    }
  }
}

void PhotosInFlight::WaitFor(const std::function<bool()>& ready) {
  window_.Begin();
  for (;;) {
    WriteFinished();
    std::unique_lock lock(mutex_);
    if (ready()) return;
    batchWaits_ = true;
    window_.Sleep(lock, finished_);
    batchWaits_ = false;
  }
}

}  // namespace shotdater
