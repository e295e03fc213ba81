// The settings file over any bytes: reading never fails, and writing one key gives that key its
// value, on the object and in the file, without changing what any other key reads.

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ini_file.h"
#include "reader_fuzz.h"

namespace {

constexpr std::array<const char*, 6> kKeys{"x", "y", "sub", "cr2", "jpg", "bkup"};
// What a missing or unreadable value reads as. No value the target writes equals it: byte 69 gives
// -999793 and byte 70 gives 210, so a lost write cannot pass for a good one.
constexpr int kDefault = -1000;

// The path is made once per process, and the process id in the folder's name keeps fuzzers running
// side by side off each other's file.
std::string& FilePath() {
  static std::string path = [] {
    const auto folder =
        std::filesystem::temp_directory_path() / ("shotdater-ini-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return (folder / "shotdater.ini").string();
  }();
  return path;
}

void Require(bool condition, const char* rule, const char* key) {
  if (condition) return;
  std::fprintf(stderr, "settings file broke a rule: %s (key %s)\n", rule, key);
  std::abort();
}

std::array<int, kKeys.size()> ReadAll(const shotdater::TIniFile& ini) {
  std::array<int, kKeys.size()> values{};
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    values[i] = ini.ReadInteger("System", kKeys[i], kDefault);
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The second text reads x as 16 and y as -16, while "yes" gives the default. In the third only
  // sub reads as a number, 2: "1a" is not decimal, and jpg stands in a second section of the same
  // name, which is ignored.
  const char* seeds[] = {
      "[System]\nx=100\ny=50\nsub=0\ncr2=0\njpg=0\nbkup=0\n",
      "[System]\r\nx=$10\r\ny=-0x10\r\nsub=yes\r\n[Other]\r\nx=7\r\n",
      "\xEF\xBB\xBF; comment\n[system]\n  X = 1a \nsub=\"2\"\n[System]\njpg=3",
  };
  std::vector<shotdater::fuzz::Seed> corpus;
  for (const char* seed : seeds) corpus.emplace_back(seed, seed + std::string(seed).size());
  shotdater::fuzz::WriteSeeds(*argc, *argv, corpus);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string& path = FilePath();
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // TIniFile reads the path.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  shotdater::TIniFile ini(path);
  const auto before = ReadAll(ini);
  // The first byte picks the key and the value to write.
  const std::size_t written = data[0] % kKeys.size();
  // Byte 0 gives -70000000 and byte 255 gives 185000765, so the product and the result fit an int.
  // An input starting with "[" (91) writes 21000273 to key 1, "y".
  const int value = static_cast<int>(data[0]) * 1000003 - 70000000;
  ini.WriteInteger("System", kKeys[written], value);

  // A second object reads the file back, so the loop checks what was saved as well as what the
  // first object holds in memory.
  shotdater::TIniFile reloaded(path);
  for (const shotdater::TIniFile* file : {&ini, &reloaded}) {
    const auto after = ReadAll(*file);
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
      if (i == written) {
        Require(after[i] == value, "the written key reads its value", kKeys[i]);
      } else {
        Require(after[i] == before[i], "other keys keep their values", kKeys[i]);
      }
    }
  }
  return 0;
}
