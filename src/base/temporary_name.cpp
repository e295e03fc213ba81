#include "base/temporary_name.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace shotdater {

namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kLetterCount = sizeof kLetters - 1;

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// SplitMix64: every bit of the seed reaches every letter.
std::uint64_t Mix(std::uint64_t value) {
  value += 0x9E3779B97F4A7C15u;
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9u;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBu;
  return value ^ (value >> 31);
}

}  // namespace

std::string TemporarySuffix(unsigned attempt) {
  static std::atomic<std::uint64_t> calls{0};
  // The clock tells processes apart that start together; the address of a local (placed anew
  // in each process) and the thread tell apart those that read the same clock.
  const int local = 0;
  std::uint64_t seed =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  seed = Mix(seed ^ reinterpret_cast<std::uintptr_t>(&local));
  seed = Mix(seed ^ std::hash<std::thread::id>{}(std::this_thread::get_id()));
  seed = Mix(seed ^ (calls.fetch_add(1, std::memory_order_relaxed) << 8) ^ attempt);
  std::string suffix = ".";
  for (std::size_t i = 1; i < kTemporarySuffixLength; ++i) {
    suffix += kLetters[seed % kLetterCount];
    seed /= kLetterCount;
  }
  return suffix;
}

std::string_view TargetOfTemporary(std::string_view name) {
  if (name.size() <= kTemporarySuffixLength) return {};
  const std::size_t dot = name.size() - kTemporarySuffixLength;
  if (name[dot] != '.') return {};
  for (std::size_t i = dot + 1; i < name.size(); ++i) {
    if (!IsLetter(name[i])) return {};
  }
  return name.substr(0, dot);
}

}  // namespace shotdater
