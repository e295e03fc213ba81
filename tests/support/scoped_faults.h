#pragma once
// Faults injected between the platform layer and the system for the length of one test: at a point,
// for what holds a given text, after a number of calls passed over, a number of times.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/faults.h"
#include "support/system_faults.h"

namespace shotdater::test {

struct FaultRule {
  FaultPoint point;
  Fault fault;
  std::string within;  // only where what is touched holds this text; empty for anything
  int skip = 0;        // calls that pass before the fault starts
  int times = -1;      // how many calls fail then; -1 for all
  // Run at the point instead of (or besides) a fault: what another program does meanwhile.
  std::function<void()> action;
};

class ScopedFaults {
 public:
  explicit ScopedFaults(std::vector<FaultRule> rules) : rules_(std::move(rules)) {
    Current() = this;
    previous_ = SetFaultHook(&Hook);
    SetSystemFaults(&Hook);
  }
  ~ScopedFaults() {
    SetSystemFaults(nullptr);
    SetFaultHook(previous_);
    Current() = nullptr;
  }
  ScopedFaults(const ScopedFaults&) = delete;
  ScopedFaults& operator=(const ScopedFaults&) = delete;

  // How many calls reached the point, faulted or not.
  int Calls(FaultPoint point) {
    const std::lock_guard lock(mutex_);
    int calls = 0;
    for (const auto& [seen, what] : seen_) calls += seen == point ? 1 : 0;
    return calls;
  }
  // What the calls at the point touched, in the order they came.
  std::vector<std::string> Touched(FaultPoint point) {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> touched;
    for (const auto& [seen, what] : seen_) {
      if (seen == point) touched.push_back(what);
    }
    return touched;
  }

 private:
  static ScopedFaults*& Current() {
    static ScopedFaults* current = nullptr;
    return current;
  }

  static Fault Hook(FaultPoint point, std::string_view what) {
    ScopedFaults* self = Current();
    return self == nullptr ? Fault::kNone : self->At(point, what);
  }

  Fault At(FaultPoint point, std::string_view what) {
    std::function<void()> action;
    Fault fault = Fault::kNone;
    {
      const std::lock_guard lock(mutex_);
      seen_.emplace_back(point, std::string(what));
      for (FaultRule& rule : rules_) {
        if (rule.point != point || what.find(rule.within) == std::string_view::npos) continue;
        if (rule.skip > 0) {
          --rule.skip;
          continue;
        }
        if (rule.times == 0) continue;
        if (rule.times > 0) --rule.times;
        action = rule.action;
        fault = rule.fault;
        break;
      }
    }
    if (action) action();
    return fault;
  }

  std::vector<FaultRule> rules_;
  std::vector<std::pair<FaultPoint, std::string>> seen_;
  std::mutex mutex_;
  FaultHook previous_ = nullptr;
};

}  // namespace shotdater::test
