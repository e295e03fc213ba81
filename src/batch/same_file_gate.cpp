#include "batch/same_file_gate.h"

#include <algorithm>

namespace shotdater {

SameFileGate::Ticket SameFileGate::Enter() {
  const std::lock_guard lock(mutex_);
  places_.emplace_back();
  return next_++;
}

void SameFileGate::Begin(std::span<const Ticket> tickets) {
  const std::lock_guard lock(mutex_);
  for (const Ticket ticket : tickets) At(ticket).begun = true;
  if (!tickets.empty()) reached_ = std::max(reached_, tickets.back() + 1);
}

bool SameFileGate::EarlierIdentified(Ticket ticket) {
  for (Ticket earlier = first_; earlier < ticket; ++earlier) {
    if (!At(earlier).identified) return false;
  }
  return true;
}

void SameFileGate::Identify(std::span<const Ticket> tickets,
                            std::span<const std::optional<FileId>> ids) {
  if (tickets.empty()) return;
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < tickets.size(); ++i) {
      Place& place = At(tickets[i]);
      place.identified = true;
      place.hasId = ids[i].has_value();
      if (ids[i]) place.id = *ids[i];
    }
    reached_ = std::max(reached_, tickets.back() + 1);
    // Only a photo whose earlier ones are now all identified can pass: with one of them still
    // unknown, every later photo keeps waiting, and a wake-up would be for nothing.
    wake = waiting_ > 0 && EarlierIdentified(tickets.front());
  }
  if (wake) turn_.notify_all();
}

bool SameFileGate::WaitForTurn(Ticket ticket) {
  std::unique_lock lock(mutex_);
  return WaitLocked(lock, ticket);
}

bool SameFileGate::LeaveAndWaitForTurn(Ticket done, Ticket next) {
  std::unique_lock lock(mutex_);
  if (LeaveLocked(done)) turn_.notify_all();
  return WaitLocked(lock, next);
}

bool SameFileGate::WaitLocked(std::unique_lock<std::mutex>& lock, Ticket ticket) {
  ++waiting_;
  At(ticket).waits = true;
  turn_.wait(lock, [this, ticket] {
    const Place& place = At(ticket);
    for (Ticket earlier = first_; earlier < ticket; ++earlier) {
      const Place& other = At(earlier);
      if (other.done) continue;
      if (!other.identified) return false;
      if (place.hasId && other.hasId && other.id == place.id) return false;
    }
    return true;
  });
  --waiting_;
  Place& place = At(ticket);
  place.waits = false;
  place.begun = false;
  const std::vector<FileId>& done = place.doneSinceItsOpen;
  return place.hasId && (place.sameDoneSinceItsOpen ||
                         std::find(done.begin(), done.end(), place.id) != done.end());
}

void SameFileGate::Leave(Ticket ticket) {
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    wake = LeaveLocked(ticket);
  }
  if (wake) turn_.notify_all();
}

bool SameFileGate::LeaveLocked(Ticket ticket) {
  bool wake = false;
  {
    Place& place = At(ticket);
    // Those that wait for this photo: all later ones while it is unknown, else those of its file.
    wake = !place.identified && EarlierIdentified(ticket);
    place.identified = true;
    place.done = true;
    if (place.hasId) {
      // Only later photos can wait for this one; the earlier ones are past the gate. Those
      // beyond reached_ have not come to the gate: neither opened nor waiting.
      for (Ticket later = ticket + 1; later < reached_; ++later) {
        Place& other = At(later);
        if (other.begun) {
          if (!other.identified) {
            other.doneSinceItsOpen.push_back(place.id);
          } else if (other.hasId && other.id == place.id) {
            other.sameDoneSinceItsOpen = true;
          }
        }
        if (other.waits && other.hasId && other.id == place.id) wake = true;
      }
    }
    while (!places_.empty() && places_.front().done) {
      places_.pop_front();
      ++first_;
    }
    wake = wake && waiting_ > 0;
  }
  return wake;
}

}  // namespace shotdater
