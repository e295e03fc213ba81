// The least work that stamps a folder of photos on Windows, for timing shotdater-cli.exe against
// (bench/wine-bench.sh): list the folder with FindFirstFileExW; per photo one CreateFileW for
// reading and writing, one ReadFile of the header, the date text taken at its fixed place,
// SetFileTime and CloseHandle. The time zone is read once.
//
//   shotdater-least-work FOLDER
//   shotdater-least-work --make N FOLDER   writes N photos first (IMG_00000.JPG ...)

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/photo_fixtures.h"

namespace {

bool MakePhotos(const std::wstring& folder, int count) {
  CreateDirectoryW(folder.c_str(), nullptr);
  for (int i = 0; i < count; ++i) {
    wchar_t name[32];
    std::swprintf(name, 32, L"\\IMG_%05d.JPG", i);
    char date[32];
    std::snprintf(date, sizeof date, "2008:%02d:%02d %02d:%02d:%02d", 1 + i % 12, 1 + i % 28,
                  i % 24, i % 60, (i * 7) % 60);
    const auto bytes = shotdater::test::MakeJpeg(date);
    const HANDLE file = CreateFileW((folder + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
  }
  return true;
}

// The offset of the date text in the photos made above: SOI, APP1 header, "Exif\0\0", the
// TIFF header and an IFD0 of one entry.
constexpr DWORD kDateOffset = 38;

int Stamp(const std::wstring& folder) {
  TIME_ZONE_INFORMATION zone;
  GetTimeZoneInformation(&zone);
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return 1;
  int stamped = 0;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    const std::wstring path = folder + L"\\" + found.cFileName;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    char header[4096];
    DWORD got = 0;
    SYSTEMTIME local{};
    SYSTEMTIME utc;
    FILETIME time;
    if (ReadFile(file, header, sizeof header, &got, nullptr) && got >= kDateOffset + 19 &&
        std::sscanf(header + kDateOffset, "%4hu:%2hu:%2hu %2hu:%2hu:%2hu", &local.wYear,
                    &local.wMonth, &local.wDay, &local.wHour, &local.wMinute,
                    &local.wSecond) == 6 &&
        TzSpecificLocalTimeToSystemTime(&zone, &local, &utc) && SystemTimeToFileTime(&utc, &time) &&
        SetFileTime(file, nullptr, nullptr, &time)) {
      ++stamped;
    }
    CloseHandle(file);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::printf("%d photos stamped\n", stamped);
  return 0;
}

std::wstring Wide(const char* text) {
  std::wstring wide(std::strlen(text), L'\0');
  for (std::size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<unsigned char>(text[i]);
  return wide;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--make") == 0) {
    return MakePhotos(Wide(argv[3]), std::atoi(argv[2])) ? 0 : 1;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: shotdater-least-work [--make N] FOLDER\n");
    return 2;
  }
  return Stamp(Wide(argv[1]));
}
