#include "batch/same_file_gate.h"

#include <algorithm>

namespace shotdater {

SameFileGate::Ticket SameFileGate::Enter() {
  const std::lock_guard lock(mutex_);
  places_.emplace_back();
  return next_++;
}

void SameFileGate::Begin(Ticket ticket) {
  const std::lock_guard lock(mutex_);
  At(ticket).begun = true;
}

bool SameFileGate::EarlierIdentified(Ticket ticket) {
  for (Ticket earlier = first_; earlier < ticket; ++earlier) {
    if (!At(earlier).identified) return false;
  }
  return true;
}

void SameFileGate::Identify(Ticket ticket, const FileId* id) {
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    Place& place = At(ticket);
    place.identified = true;
    place.hasId = id != nullptr;
    if (id != nullptr) place.id = *id;
    // Only a photo whose earlier ones are now all identified can pass: with one of them still
    // unknown, every later photo keeps waiting, and a wake-up would be for nothing.
    wake = waiting_ > 0 && EarlierIdentified(ticket);
  }
  if (wake) turn_.notify_all();
}

bool SameFileGate::WaitForTurn(Ticket ticket) {
  std::unique_lock lock(mutex_);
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
  return place.hasId && std::find(done.begin(), done.end(), place.id) != done.end();
}

void SameFileGate::Leave(Ticket ticket) {
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    Place& place = At(ticket);
    // Those that wait for this photo: all later ones while it is unknown, else those of its file.
    wake = !place.identified && EarlierIdentified(ticket);
    place.identified = true;
    place.done = true;
    if (place.hasId) {
      // Only later photos can wait for this one; the earlier ones are past the gate.
      for (Ticket later = ticket + 1; later < next_; ++later) {
        Place& other = At(later);
        if (other.begun) other.doneSinceItsOpen.push_back(place.id);
        if (other.waits && other.hasId && other.id == place.id) wake = true;
      }
    }
    while (!places_.empty() && places_.front().done) {
      places_.pop_front();
      ++first_;
    }
    wake = wake && waiting_ > 0;
  }
  if (wake) turn_.notify_all();
}

}  // namespace shotdater
