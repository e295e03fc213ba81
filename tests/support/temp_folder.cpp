#include "support/temp_folder.h"

#include <fstream>
#include <random>
#include <system_error>

namespace shotdater::test {

namespace fs = std::filesystem;

namespace {

// One level at a time: the library's create_directories gives up on very deep paths.
void CreateFolders(const fs::path& folder) {
  // From the root on: a drive name such as "C:" is no folder to make.
  fs::path path = folder.root_path();
  for (const fs::path& part : folder.relative_path()) {
    path /= part;
    std::error_code error;
    if (!fs::create_directory(path, error) && error) {
      throw fs::filesystem_error("cannot make a test folder", path, error);
    }
  }
}

}  // namespace

fs::path U8Path(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string U8String(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

TempFolder::TempFolder() {
  std::random_device random;
  const fs::path base = fs::temp_directory_path();
  for (int attempt = 0;; ++attempt) {
    const fs::path candidate = base / ("shotdater-test-" + std::to_string(random()));
    std::error_code error;
    if (fs::create_directory(candidate, error)) {
      path_ = U8String(candidate);
      return;
    }
    if (attempt > 100) throw fs::filesystem_error("cannot make a temporary folder", error);
  }
}

TempFolder::~TempFolder() {
  std::error_code error;
  const fs::path root = U8Path(path_);
  // Tests make files and folders read-only; give write permission back so everything goes.
  for (auto it = fs::recursive_directory_iterator(root, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_symlink(error)) {
      it.disable_recursion_pending();
      continue;
    }
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
  }
  fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(root, error);
}

std::string TempFolder::operator/(const std::string& relative) const {
  return U8String(U8Path(path_) / U8Path(relative));
}

std::string TempFolder::Write(const std::string& relative, const Bytes& bytes) const {
  const fs::path file = U8Path(*this / relative);
  CreateFolders(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw fs::filesystem_error("cannot write test file", file, std::error_code());
  return *this / relative;
}

std::string TempFolder::Write(const std::string& relative, const std::string& text) const {
  return Write(relative, Bytes(text.begin(), text.end()));
}

std::string TempFolder::MakeFolder(const std::string& relative) const {
  CreateFolders(U8Path(*this / relative));
  return *this / relative;
}

Bytes ReadAll(const std::string& path) {
  std::ifstream in(U8Path(path), std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace shotdater::test
