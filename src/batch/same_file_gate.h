#pragma once
// The same file is never in flight twice: a photo reached twice (dropped twice, or by two names)
// waits until the earlier one is done, and then sees the time that one set, as one photo at a
// time would. Photos pass in the log's order of their tickets; a photo may pass once every
// earlier photo has told which file it is (or that this cannot be told) and none of those still
// in flight is the same file.
//
// Where a photo is opened before its turn (its open tells the file's identity at no cost), its
// open read the file's status: when an earlier photo of the same file finishes meanwhile, the
// gate says so as it lets it pass, and the photo reads its status again.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "platform/file_id.h"

namespace shotdater {

class SameFileGate {
 public:
  using Ticket = std::uint64_t;

  // A place for the next photo of the log (called in the log's order, from one thread).
  Ticket Enter();
  // The photos, in the log's order, are about to be opened before their turn.
  void Begin(std::span<const Ticket> tickets);
  // Which file each photo is (ids[i] for tickets[i], in the log's order); none where that cannot
  // be told. One call for several photos takes the lock once.
  void Identify(std::span<const Ticket> tickets, std::span<const std::optional<FileId>> ids);
  // Blocks until the photo's turn (see above). True when an earlier photo of the same file
  // finished after Begin: the status its open read may be old.
  bool WaitForTurn(Ticket ticket);
  // The photo is done, or will never be begun.
  void Leave(Ticket ticket);
  // Leave(done), then WaitForTurn(next), passing the lock once: a worker's next photo.
  bool LeaveAndWaitForTurn(Ticket done, Ticket next);

 private:
  struct Place {
    bool begun = false;  // opened before its turn, and not yet past the gate
    bool identified = false;
    bool hasId = false;
    bool done = false;
    bool waits = false;  // its photo waits for its turn
    FileId id;
    // Since its open: the files of photos done before it was identified, and whether one of
    // them, done after that, was its own.
    std::vector<FileId> doneSinceItsOpen;
    bool sameDoneSinceItsOpen = false;
  };
  // WaitForTurn and Leave with the lock held; LeaveLocked tells whether waiters are to be woken.
  bool WaitLocked(std::unique_lock<std::mutex>& lock, Ticket ticket);
  bool LeaveLocked(Ticket ticket);
  // Whether every photo before the ticket's is identified (or done).
  bool EarlierIdentified(Ticket ticket);
  Place& At(Ticket ticket) { return places_[static_cast<std::size_t>(ticket - first_)]; }

  std::mutex mutex_;
  std::condition_variable turn_;  // an earlier photo was identified or left
  std::size_t waiting_ = 0;       // photos waiting for their turn
  std::deque<Place> places_;      // from first_ on; done places leave from the front
  Ticket first_ = 0;
  Ticket next_ = 0;
  Ticket reached_ = 0;  // past every photo that came to the gate (opened, or identified)
};

}  // namespace shotdater
