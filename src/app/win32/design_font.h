#pragma once
// The window's font and the texts it shows: what the design asks for, and what to do on
// systems that cannot show Japanese in it.

#include <windows.h>

#include <string>
#include <string_view>

namespace shotdater::win32 {

// The design's pixels at 96 dpi, in pixels of a screen with the given dots per inch.
int Scale(int designPixels, int dpi);

// The screen's dots per inch, as the whole program sees it.
int ScreenDpi();

// Tahoma at the design's character height of 11 pixels, scaled to the screen. Windows shows
// Japanese in Tahoma through the system's font links; where the font that the system picks
// shows no Japanese (no Tahoma and a Latin stand-in, no links), a Japanese UI font takes its
// place. The caller deletes the font.
HFONT CreateDesignFont(int dpi);

// True when text drawn in the font shows Japanese characters rather than empty boxes.
bool DrawsJapanese(HFONT font);

// UTF-16 of a text for the screen. Bytes that are no UTF-8 and zero bytes show as U+FFFD
// rather than cutting the text short.
std::wstring DisplayText(std::string_view utf8);

}  // namespace shotdater::win32
