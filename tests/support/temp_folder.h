#pragma once
// A temporary folder for one test, removed with everything in it when the test ends.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace shotdater::test {

using Bytes = std::vector<std::uint8_t>;

// std::filesystem paths from and to UTF-8, the program's own encoding on every system.
std::filesystem::path U8Path(const std::string& utf8);
std::string U8String(const std::filesystem::path& path);

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's path, UTF-8, without a trailing delimiter.
  const std::string& Path() const { return path_; }
  // The UTF-8 path of a name (or relative path with "/") inside the folder.
  std::string operator/(const std::string& relative) const;

  // Writes a file (creating its folders), returns its path.
  std::string Write(const std::string& relative, const Bytes& bytes) const;
  std::string Write(const std::string& relative, const std::string& text) const;
  // Creates a folder (and its parents), returns its path.
  std::string MakeFolder(const std::string& relative) const;

 private:
  std::string path_;
};

// Whole contents of a file; empty when it cannot be read.
Bytes ReadAll(const std::string& path);
// The same as text, for comparing what the program wrote.
std::string ReadText(const std::string& path);

}  // namespace shotdater::test
