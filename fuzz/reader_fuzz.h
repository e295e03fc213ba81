#pragma once
// What every reader fuzz target shares: the invariants of one reader call, and the seed corpus
// written into the corpus folder.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/read_stream.h"
#include "exifdate/exifdate.h"
#include "exifdate/kinds.h"

namespace shotdater::fuzz {

using Seed = std::vector<std::uint8_t>;

// Writes the seeds into the first corpus folder named on the fuzzer's command line (the first
// argument that is no option and names a folder), so that a fresh corpus starts from files
// that pass every step. Nothing is written when no folder is named.
void WriteSeeds(int argc, char** argv, const std::vector<Seed>& seeds);

// The lines of the messages a reader may fail with.
using FailureLines = std::set<std::string>;

// Runs the reader over the bytes and aborts, so that libFuzzer keeps the input, when the call
// breaks a rule: a failure is a failure line among the reader's own; a shot time's text is at
// most 31 bytes without a zero byte, and its local time is the text parsed, or none exactly when
// the text does not parse.
void FuzzReader(PhotoReader reader, const FailureLines& lines, const std::uint8_t* data,
                std::size_t size);

}  // namespace shotdater::fuzz

// The fuzz target of one reader: libFuzzer's two entry points, the seeds written at its start,
// every input run through FuzzReader.
#define SHOTDATER_READER_FUZZ_TARGET(reader, lines, seeds)                            \
  extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {                      \
    shotdater::fuzz::WriteSeeds(*argc, *argv, seeds());                               \
    return 0;                                                                         \
  }                                                                                   \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    shotdater::fuzz::FuzzReader(reader, lines, data, size);                           \
    return 0;                                                                         \
  }
