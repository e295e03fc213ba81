#include "app/win32/design_font.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/design.h"
#include "base/utf8.h"

namespace shotdater::win32 {

namespace {

constexpr int kDesignDpi = 96;

// Japanese UI fonts of Windows first, then those of Linux desktops for Wine.
constexpr std::array<const wchar_t*, 8> kJapaneseFaces = {
    L"MS UI Gothic",     L"Meiryo UI", L"Yu Gothic UI", L"MS PGothic",
    L"Noto Sans CJK JP", L"IPAGothic", L"VL Gothic",    L"TakaoGothic",
};

HFONT CreateFace(int dpi, BYTE charset, const wchar_t* face) {
  // The negative height asks for the character height; a positive one would count the internal
  // leading too and give smaller letters.
  return CreateFontW(-Scale(kFontPixels, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face);
}

std::wstring FaceName(HDC dc) {
  wchar_t face[LF_FACESIZE] = {};
  const int length = GetTextFaceW(dc, LF_FACESIZE, face);
  // GetTextFaceW counts the terminating zero, so one is taken off; a failed call returns 0 and
  // gives an empty name.
  return std::wstring(face, static_cast<std::size_t>(std::max(length - 1, 0)));
}

// The pixels of one character drawn black on white, as the screen would show it (font links
// and the system's fallback included, which the font's own character map does not tell).
std::vector<std::uint32_t> Picture(HDC dc, wchar_t character) {
  constexpr int kSide = 64;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = kSide;
  info.bmiHeader.biHeight = -kSide;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr || bits == nullptr) return {};
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all = {0, 0, kSide, kSide};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, 4, 4, &character, 1);
  // GDI may still hold the drawing in its batch, so it is flushed before the bitmap's memory is
  // read directly.
  GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> picture(pixels, pixels + kSide * kSide);
  // The pixels are already copied, since deleting the bitmap frees them, and a bitmap still
  // selected in a device context cannot be deleted.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  return picture;
}

}  // namespace

int Scale(int designPixels, int dpi) {
  // MulDiv rounds to the nearest pixel: 11 design pixels at 120 dpi are 13.75 and give 14.
  return MulDiv(designPixels, dpi, kDesignDpi);
}

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDesignDpi;
}

bool DrawsJapanese(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return false;
  HGDIOBJ old = SelectObject(dc, font);
  // A font without the characters draws the same empty box (or nothing) for both.
  const std::vector<std::uint32_t> table = Picture(dc, L'\u8868');  // 表
  const std::vector<std::uint32_t> sa = Picture(dc, L'\u30B5');     // サ
  const std::vector<std::uint32_t> blank = Picture(dc, L' ');
  SelectObject(dc, old);
  DeleteDC(dc);
  return !table.empty() && table != sa && table != blank && sa != blank;
}

HFONT CreateDesignFont(int dpi) {
  HFONT tahoma = CreateFace(dpi, DEFAULT_CHARSET, L"Tahoma");
  if (tahoma == nullptr || DrawsJapanese(tahoma)) return tahoma;
  HDC dc = CreateCompatibleDC(nullptr);
  for (const wchar_t* face : kJapaneseFaces) {
    HFONT japanese = CreateFace(dpi, SHIFTJIS_CHARSET, face);
    if (japanese == nullptr) continue;
    HGDIOBJ old = SelectObject(dc, japanese);
    // Windows silently substitutes another font for a face that is not installed, so the name it
    // really selected is compared.
    const bool found = FaceName(dc) == face;
    SelectObject(dc, old);
    if (found && DrawsJapanese(japanese)) {
      DeleteDC(dc);
      DeleteObject(tahoma);
      return japanese;
    }
    DeleteObject(japanese);
  }
  DeleteDC(dc);
  // Any font the system has for Japanese, else Tahoma as it stands.
  HFONT anyJapanese = CreateFace(dpi, SHIFTJIS_CHARSET, nullptr);
  if (anyJapanese != nullptr && DrawsJapanese(anyJapanese)) {
    DeleteObject(tahoma);
    return anyJapanese;
  }
  if (anyJapanese != nullptr) DeleteObject(anyJapanese);
  return tahoma;
}

std::wstring DisplayText(std::string_view utf8) {
  std::u16string units;
  AppendUtf16(units, utf8);
  std::wstring wide(units.begin(), units.end());
  // A zero would end the text early where it is passed on as a C string.
  std::replace(wide.begin(), wide.end(), L'\0', L'\uFFFD');
  return wide;
}

}  // namespace shotdater::win32
