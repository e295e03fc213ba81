// A photo on Windows, opened once for its whole treatment: without backups one CreateFileW, one
// read of its header, its time taken and set through the handle, one CloseHandle.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base/buffered_read_stream.h"
#include "base/read_stream.h"
#include "platform/file_id.h"
#include "platform/file_instant.h"
#include "platform/photo_file.h"
#include "platform/win32/file_id_win32.h"
#include "platform/win32/file_time.h"
#include "platform/win32/system_calls_win32.h"
#include "platform/win32/wide_string.h"
#include "platform/win32/write_beside_win32.h"

namespace shotdater {

namespace {

class Win32PhotoFile final : public PhotoFile {
 public:
  // follow: whether a link in the photo's place is followed: a dropped file's is (the user chose
  // it), one met in a walked folder's is not.
  Win32PhotoFile(std::wstring path, bool follow)
      : path_(std::move(path)), follow_(follow), stream_(*this) {}
  ~Win32PhotoFile() override { Close(); }
  Win32PhotoFile(const Win32PhotoFile&) = delete;
  Win32PhotoFile& operator=(const Win32PhotoFile&) = delete;

  bool Open() {
    if (path_.empty()) return false;
    // No sharing: while the program holds the photo, no other program can change it. A file
    // that another program holds, and a read-only one, refuse it.
    if (OpenHandle(GENERIC_READ | GENERIC_WRITE, 0)) {
      if (!IsFileOnDisk(file_, opened_)) return false;
      if ((opened_.FileAttributes & FILE_ATTRIBUTE_READONLY) == 0) {
        writable_ = true;
        return true;
      }
      Close();
    }
    // Read as the readers read everywhere, letting others read and write meanwhile, so that
    // the reader still runs and reports first. A folder fails here (it needs backup semantics).
    return OpenHandle(GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE) &&
           IsFileOnDisk(file_, opened_);
  }

  bool Writable() const override { return writable_; }
  // Photos are not opened before their turn here: the gate asks by path.
  bool Identity(FileId&) const override { return false; }
  bool Refresh() override { return true; }

  ReadStream& Stream() override { return stream_; }

  bool LastWrite(FileInstant& time) override {
    FILETIME lastWrite;
    if (timeAsOpened_) {
      // Nothing set a time since the open asked for it.
      lastWrite.dwLowDateTime = opened_.LastWriteTime.LowPart;
      lastWrite.dwHighDateTime = static_cast<DWORD>(opened_.LastWriteTime.HighPart);
    } else if (!Reopened() || !GetFileTime(file_, nullptr, nullptr, &lastWrite)) {
      return false;
    }
    time = win32::InstantOf(lastWrite);
    return true;
  }

  bool SetLastWrite(const FileInstant& time) override {
    FILETIME lastWrite;
    if (!writable_ || !win32::FileTimeOf(time, lastWrite) || !Reopened()) return false;
    // Whatever happens, the time is read from the file system from now on.
    timeAsOpened_ = false;
    return win32::Calls().setLastWriteTime(file_, &lastWrite) != 0;
  }

 protected:
  CopyResult Copy(const std::string& target, Earlier earlier) override {
    // The copy opens the photo to read it, which the handle's lack of sharing would refuse;
    // the file is opened again when its time is wanted, and must then be the same file.
    if (file_ != INVALID_HANDLE_VALUE) {
      if (!IdentityOf(file_, identity_, &size_)) return {};
      Close();
      closedForCopy_ = true;
      timeAsOpened_ = false;
    }
    CopyResult result;
    result.whole = win32::CopyBeside(path_, win32::WidePath(target), size_,
                                     earlier == Earlier::kMayExist, result.lastWrite);
    return result;
  }

 private:
  class HandleStream final : public BufferedReadStream {
   public:
    explicit HandleStream(Win32PhotoFile& owner) : owner_(owner) {}

    // Asked only by the readers that walk boxes to the file's end (CR3, HEIF), so that a JPEG or
    // a CR2 pays no call for it.
    std::int64_t Length() override {
      LARGE_INTEGER size;
      if (owner_.file_ == INVALID_HANDLE_VALUE || !GetFileSizeEx(owner_.file_, &size)) return -1;
      return size.QuadPart;
    }

    std::int64_t pointer_ = -1;  // where the handle's file pointer stands; -1 not known

   protected:
    std::size_t ReadAt(std::int64_t offset, void* buffer, std::size_t size) override {
      if (owner_.file_ == INVALID_HANDLE_VALUE) return 0;
      // A read where the file pointer stands needs no position. Wine sends the server a
      // request for every read given one (an OVERLAPPED on a handle opened for synchronous
      // reads), which costs more than the read.
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
      at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
      DWORD count = 0;
      const bool read = ReadFile(owner_.file_, buffer, static_cast<DWORD>(size), &count,
                                 offset == pointer_ ? nullptr : &at) != 0;
      // Either way the file pointer follows the bytes read.
      pointer_ = read ? offset + static_cast<std::int64_t>(count) : -1;
      return read ? count : 0;
    }

   private:
    Win32PhotoFile& owner_;
  };

  // A device or a pipe (a name such as "NUL" or "\\.\pipe\x") has no file information of this
  // kind; it could block the batch or never end. GetFileType would tell them too, but under
  // Wine it moves the file's access time, and GetFileInformationByHandle asks for the volume,
  // which costs more than all the rest of a photo's work.
  static bool IsFileOnDisk(HANDLE file, FILE_BASIC_INFO& info) {
    return GetFileInformationByHandleEx(file, FileBasicInfo, &info, sizeof info) &&
           (info.FileAttributes & (FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_DIRECTORY)) == 0;
  }

  // Which file a handle reaches, so that a name that leads somewhere else later is told.
  // With size, also the file's size.
  static bool IdentityOf(HANDLE file, FileId& identity, std::uint64_t* size = nullptr) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) return false;
    identity = win32::FileIdOf(info);
    if (size != nullptr) {
      *size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    }
    return true;
  }

  // After a copy: the handle again, for writing only and with no sharing, as long as the name
  // still leads to the very file that was opened. Whatever is there instead (a folder, another
  // file) is left alone. A photo opened for reading alone is opened for its times alone.
  bool Reopened() {
    if (file_ != INVALID_HANDLE_VALUE) return true;
    if (!closedForCopy_) return false;
    closedForCopy_ = false;
    const DWORD access = writable_ ? GENERIC_WRITE | FILE_READ_ATTRIBUTES : FILE_READ_ATTRIBUTES;
    const DWORD sharing = writable_ ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
    if (!OpenHandle(access, sharing)) return false;
    FILE_BASIC_INFO info;
    FileId identity;
    if (!IsFileOnDisk(file_, info) || !IdentityOf(file_, identity) || identity != identity_ ||
        (writable_ && (info.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0)) {
      Close();
      return false;
    }
    return true;
  }

  bool OpenHandle(DWORD access, DWORD sharing) {
    const DWORD flags = follow_ ? FILE_ATTRIBUTE_NORMAL : FILE_FLAG_OPEN_REPARSE_POINT;
    file_ = win32::Calls().createFile(path_.c_str(), access, sharing, OPEN_EXISTING, flags);
    stream_.pointer_ = 0;  // a new handle's file pointer stands at the start
    if (file_ == INVALID_HANDLE_VALUE || follow_) return file_ != INVALID_HANDLE_VALUE;
    // A link is refused; any other reparse point (a file kept in the cloud) is opened as the
    // file it is.
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(file_, FileAttributeTagInfo, &tag, sizeof tag) ||
        win32::IsNameLink(tag.FileAttributes, tag.ReparseTag)) {
      Close();
      return false;
    }
    if ((tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      CloseHandle(file_);
      file_ = win32::Calls().createFile(path_.c_str(), access, sharing, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL);
    }
    return file_ != INVALID_HANDLE_VALUE;
  }

  void Close() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    stream_.pointer_ = -1;
  }

  std::wstring path_;
  bool follow_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
  bool writable_ = false;
  bool closedForCopy_ = false;
  // The attributes and times that the open found; its last-write time stands until a time is
  // set or the file is let go for a copy.
  FILE_BASIC_INFO opened_{};
  bool timeAsOpened_ = true;
  FileId identity_;
  // The size while the handle held the file alone: what the backup copy must hold.
  std::uint64_t size_ = 0;
  HandleStream stream_;
};

}  // namespace

// Windows opens a file relative to a folder's handle only through its native interface. The
// folder is held open without sharing its deletion instead: while it is walked, it cannot be
// moved or removed, nor can any folder above it that the walk holds, so that its path leads to
// it; its photos are opened by their whole paths.
constexpr DWORD kFolderSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

PhotoFolder::PhotoFolder(std::string path)
    : path_(std::move(path)), handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)) {
  const std::wstring wide = win32::WidePath(path_);
  if (wide.empty()) return;
  handle_ = reinterpret_cast<std::intptr_t>(
      win32::Calls().createFile(wide.c_str(), FILE_READ_ATTRIBUTES, kFolderSharing, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS));
}

PhotoFolder::~PhotoFolder() {
  const HANDLE handle = reinterpret_cast<HANDLE>(handle_);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
}

std::shared_ptr<const PhotoFolder> PhotoFolder::OpenSub(const PhotoFolder& parent,
                                                        const std::string& name, const FileId& seen,
                                                        Sub& outcome) {
  outcome = Sub::kFailed;
  if (reinterpret_cast<HANDLE>(parent.handle_) == INVALID_HANDLE_VALUE ||
      name.find_first_of("\\/:") != std::string::npos) {
    return nullptr;
  }
  std::string path = parent.path_ + name + '\\';
  const std::wstring wide = win32::WidePath(path);
  if (wide.empty()) return nullptr;
  const HANDLE handle =
      win32::Calls().createFile(wide.c_str(), FILE_READ_ATTRIBUTES, kFolderSharing, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION info;
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!GetFileInformationByHandle(handle, &info) ||
      !GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) {
    CloseHandle(handle);
    return nullptr;
  }
  if (win32::IsNameLink(tag.FileAttributes, tag.ReparseTag) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
      (seen.node != 0 && win32::TimeNumber(info.ftCreationTime) != seen.node)) {
    CloseHandle(handle);
    outcome = Sub::kReplaced;
    return nullptr;
  }
  try {
    std::shared_ptr<const PhotoFolder> sub(
        new PhotoFolder(std::move(path), reinterpret_cast<std::intptr_t>(handle)));
    outcome = Sub::kOpened;
    return sub;
  } catch (...) {
    CloseHandle(handle);
    throw;
  }
}

bool PhotoFolder::Identity(FileId& id) const {
  BY_HANDLE_FILE_INFORMATION info;
  const HANDLE handle = reinterpret_cast<HANDLE>(handle_);
  if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info)) return false;
  id = win32::FileIdOf(info);
  return true;
}

bool PhotoFolder::RemoveLeftover(const std::string& name) const {
  const std::wstring path = win32::WidePath(path_ + name);
  if (path.empty()) return false;
  // A folder, a link or junction, and a read-only file are none of this program's copies.
  const DWORD attributes = win32::Calls().getFileAttributes(path.c_str());
  constexpr DWORD kNotOurs =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY;
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & kNotOurs) != 0) return false;
  return DeleteFileW(path.c_str()) != 0;
}

bool PhotoFile::OpenedBeforeTheirTurn() {
  return false;
}

std::unique_ptr<PhotoFile> PhotoFile::Open(const std::string& path) {
  // Made before the open, so that no failure can leave the handle without its owner.
  auto file = std::make_unique<Win32PhotoFile>(win32::WidePath(path), true);
  if (!file->Open()) return nullptr;
  return file;
}

std::unique_ptr<PhotoFile> PhotoFile::Open(std::shared_ptr<const PhotoFolder> folder,
                                           const std::string& name) {
  // A folder not held open has had no listing either: nothing in it is treated.
  if (reinterpret_cast<HANDLE>(folder->handle_) == INVALID_HANDLE_VALUE ||
      name.find_first_of("\\/:") != std::string::npos) {
    return nullptr;
  }
  const std::string path = folder->Path() + name;
  auto file = std::make_unique<Win32PhotoFile>(win32::WidePath(path), false);
  if (!file->Open()) return nullptr;
  return file;
}

}  // namespace shotdater
