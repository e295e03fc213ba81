#include "support/temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <fstream>
#include <random>
#include <system_error>

namespace shotdater::test {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// MinGW's std::filesystem stops at the classic limit of 260 characters, and tests make deeper
// folders: the removal uses the wide calls with the long-path prefix instead.
void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);  // read-only ones too
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        if (!RemoveDirectoryW(path.c_str())) DeleteFileW(path.c_str());
      } else if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveTree(path);
      } else {
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}
#endif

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
#ifdef _WIN32
  RemoveTree(LR"(\\?\)" + U8Path(path_).wstring());
#else
  // The library's walks hold a descriptor per level, more than a normal user's limit of 1,024
  // for the deepest test trees; nftw keeps at most a few open and goes on by path. First give
  // write permission back to every folder (tests make some read-only), then remove from the
  // deepest entries up. Links are removed, never followed.
  constexpr int kOpenFolders = 16;
  ::nftw(
      path_.c_str(),
      [](const char* path, const struct stat* st, int type, FTW*) {
        if (type == FTW_D || type == FTW_DNR) ::chmod(path, (st->st_mode & 07777) | S_IRWXU);
        return 0;
      },
      kOpenFolders, FTW_PHYS);
  ::nftw(
      path_.c_str(),
      [](const char* path, const struct stat*, int type, FTW*) {
        if (type == FTW_DP) {
          ::rmdir(path);
        } else {
          ::unlink(path);
        }
        return 0;
      },
      kOpenFolders, FTW_DEPTH | FTW_PHYS);
#endif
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

std::string ReadText(const std::string& path) {
  const Bytes bytes = ReadAll(path);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace shotdater::test
