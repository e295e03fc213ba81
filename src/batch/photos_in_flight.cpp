#include "batch/photos_in_flight.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "platform/file_id.h"
#include "platform/photo_file.h"
#include "platform/stop.h"
#include "platform/worker_thread.h"

namespace shotdater {

namespace {

// How long the batch's thread waits for a photo before the window's messages get a turn: short
// enough that a window being moved, scrolled or closed does not stall on a slow share.
constexpr std::chrono::milliseconds kMessageInterval{20};
// Photos handed in (waiting for a worker, under way, or finished with their lines waiting for an
// earlier one) and batch lines behind them are held up to this many times the photos in flight:
// the workers always find the next photo waiting, one slow photo does not keep them idle, and
// memory does not grow with the number of photos.
constexpr std::size_t kHeldPerJob = 4;
// And at least this many, so that with few photos in flight on a local disk, where a photo takes
// microseconds, the batch's thread sleeps once for many photos rather than for every few.
constexpr std::size_t kLeastHeld = 64;

// How often a thread tries the lock before it sleeps on it: the lock is held for a few hundred
// instructions at a time, far less than a sleep and a wake-up cost.
constexpr int kLockTries = 100;

// A pause between tries, which lets the other core's thread get on.
inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

std::unique_lock<std::mutex> PhotosInFlight::Lock() {
  for (int i = 0; i < kLockTries; ++i) {
    if (mutex_.try_lock()) return std::unique_lock(mutex_, std::adopt_lock);
    Pause();
  }
  return std::unique_lock(mutex_);
}

PhotosInFlight::PhotosInFlight(Host& host, unsigned jobs)
    : host_(host),
      jobs_(std::max(jobs, 1u)),
      held_(std::max<std::size_t>(kLeastHeld, kHeldPerJob * jobs_)) {}

PhotosInFlight::~PhotosInFlight() {
  {
    const std::unique_lock lock = Lock();
    // Photos that no worker has taken yet all come after those being treated, so no worker
    // waits for one of them.
    waiting_.clear();
    ending_ = true;
  }
  work_.notify_all();
  for (std::thread& worker : workers_) worker.join();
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
  bool wake = false;
  bool wakeAll = false;
  Entry* here = nullptr;
  {
    const std::unique_lock lock = Lock();
    Entry& entry = entries_.emplace_back();
    entry.isPhoto = true;
    entry.job = std::move(job);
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
    wake = idle_ > 0 && !inARun_;
    wakeAll = idle_ > 0 && inARun_ && waiting_.size() >= jobs_;
  }
  if (here != nullptr) {
    Work(*here);
    WriteFinished();
    return;
  }
  // A photo takes tens of microseconds on a local disk: no thread is woken that need not be.
  if (wake) work_.notify_one();
  if (wakeAll) work_.notify_all();
}

PhotosInFlight::Run::~Run() {
  bool wake = false;
  {
    const std::unique_lock lock = photos_.Lock();
    photos_.inARun_ = false;
    wake = photos_.idle_ > 0 && !photos_.waiting_.empty();
  }
  if (wake) photos_.work_.notify_all();
}

void PhotosInFlight::AppendLine(LineKind kind, const std::string& text) {
  if (jobs_ > 1) WaitFor([this] { return entries_.size() < held_; });
  if (entries_.empty()) {
    host_.AppendLine(kind, text);
    return;
  }
  const std::unique_lock lock = Lock();
  Entry& entry = entries_.emplace_back();
  entry.lines.AppendLine(kind, text);
  entry.identified = true;
  entry.done = true;
}

void PhotosInFlight::WriteAll() {
  if (jobs_ > 1) WaitFor([this] { return entries_.empty(); });
}

void PhotosInFlight::WorkerLoop() {
  for (;;) {
    Entry* entry = nullptr;
    {
      std::unique_lock lock = Lock();
      ++idle_;
      work_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
      --idle_;
      if (waiting_.empty()) return;
      entry = waiting_.front();
      waiting_.pop_front();
      entry->openedBeforeItsTurn = PhotoFile::OpenedBeforeTheirTurn();
    }
    Work(*entry);
  }
}

void PhotosInFlight::Work(Entry& entry) {
  // A photo not yet begun when a stop is requested is not begun at all; those under way finish.
  if (!BatchStopRequested()) {
    try {
      // Where the system allows, the photo is opened first and tells which file it is from
      // the open, with no call of its own; elsewhere its path is asked.
      std::unique_ptr<PhotoFile> photo;
      FileId id;
      bool hasId = false;
      if (PhotoFile::OpenedBeforeTheirTurn()) {
        photo = OpenPhoto(entry.job);
        hasId = photo && photo->Identity(id);
      } else {
        hasId = GetFileId(entry.job.path, id);
      }
      bool statusMayBeOld = false;
      {
        std::unique_lock lock = Lock();
        entry.identified = true;
        entry.hasId = hasId;
        entry.id = id;
        if (atTheGate_ > 0) turn_.notify_all();
        WaitForItsTurn(lock, entry);
        entry.openedBeforeItsTurn = false;
        const std::vector<FileId>& done = entry.doneSinceItsOpen;
        statusMayBeOld = hasId && std::find(done.begin(), done.end(), id) != done.end();
      }
      if (!PhotoFile::OpenedBeforeTheirTurn()) {
        photo = OpenPhoto(entry.job);
      } else if (statusMayBeOld && photo && !photo->Refresh()) {
        photo.reset();  // gone meanwhile: its open fails, as it would now
      }
      entry.end = TreatPhoto(entry.job, std::move(photo), entry.lines);
    } catch (...) {
      entry.error = std::current_exception();
    }
  }
  bool wakeGate = false;
  bool wakeBatch = false;
  {
    const std::unique_lock lock = Lock();
    entry.identified = true;
    entry.done = true;
    --working_;
    if (entry.hasId) {
      // Only later photos can wait for this one; the earlier ones are past the gate.
      bool later = false;
      for (Entry& other : entries_) {
        if (later && other.openedBeforeItsTurn) other.doneSinceItsOpen.push_back(entry.id);
        later = later || &other == &entry;
      }
    }
    wakeGate = atTheGate_ > 0;
    wakeBatch = batchWaits_ && WorthWaking();
  }
  if (wakeGate) turn_.notify_all();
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

void PhotosInFlight::WaitForItsTurn(std::unique_lock<std::mutex>& lock, const Entry& entry) {
  // The same file reached twice (dropped twice, or by two names) is treated once after the
  // other, as one photo at a time would: the second sees the time that the first one set.
  ++atTheGate_;
  turn_.wait(lock, [this, &entry] {
    for (const Entry& other : entries_) {
      if (&other == &entry) return true;
      if (!other.isPhoto || other.done) continue;
      if (!other.identified) return false;
      if (entry.hasId && other.hasId && other.id == entry.id) return false;
    }
    return true;
  });
  --atTheGate_;
}

void PhotosInFlight::WriteFinished() {
  for (;;) {
    Entry* first = nullptr;
    {
      const std::unique_lock lock = Lock();
      if (entries_.empty() || !entries_.front().done) return;
      first = &entries_.front();
    }
    first->lines.WriteTo(host_);
    // A photo not begun (a stop came first) has no end.
    const bool stamped = first->end && *first->end != Stamped::kEnded;
    if (first->end) tally_.Count(*first->end);
    const std::exception_ptr error = first->error;
    {
      const std::unique_lock lock = Lock();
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
  auto nextMessages = std::chrono::steady_clock::now() + kMessageInterval;
  for (;;) {
    WriteFinished();
    std::unique_lock lock = Lock();
    if (ready()) return;
    // Photos of a Run that no worker was woken for yet are not left waiting meanwhile.
    if (idle_ > 0 && !waiting_.empty()) work_.notify_all();
    batchWaits_ = true;
    const std::cv_status status = finished_.wait_until(lock, nextMessages);
    batchWaits_ = false;
    if (status == std::cv_status::timeout) {
      lock.unlock();
      host_.ProcessMessages();
      nextMessages = std::chrono::steady_clock::now() + kMessageInterval;
    }
  }
}

}  // namespace shotdater
