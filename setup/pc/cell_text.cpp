#include "setup/pc/cell_text.h"

#include <climits>
#include <cwchar>

#include "setup/pc/cp437.h"
#include "setup/pc/video.h"

namespace {
void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}
}  // namespace

bool LocaleHasCharacter(char32_t ch) {
  char buffer[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(buffer, static_cast<wchar_t>(ch), &state) != static_cast<std::size_t>(-1);
}

std::string Cp437ToLocaleText(uint8_t ch, bool utf8) {
  std::string out;
  if (ch == 0 || (ch >= 0x20 && ch < 0x7F)) {
    out += ch == 0 ? ' ' : static_cast<char>(ch);
    return out;
  }
  const char32_t u = Cp437ToUnicode(ch);
  if (utf8) {
    AppendUtf8(out, u);
    return out;
  }
  char buffer[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t n = std::wcrtomb(buffer, static_cast<wchar_t>(u), &state);
  if (n != static_cast<std::size_t>(-1)) return std::string(buffer, n);
  out += Cp437Ascii(ch);
  return out;
}

std::string ScreenTranscript(bool utf8) {
  std::string rows[kScreenRows];
  for (int r = 0; r < kScreenRows; ++r) {
    int end = kScreenColumns;
    while (end > 0 && (VideoCells[r][end - 1].ch == ' ' || VideoCells[r][end - 1].ch == 0)) --end;
    for (int c = 0; c < end; ++c) rows[r] += Cp437ToLocaleText(VideoCells[r][c].ch, utf8);
  }
  int count = VideoCursorRow;
  if (count >= kScreenRows) {
    count = kScreenRows;
    while (count > 0 && rows[count - 1].empty()) --count;
  }
  std::string out;
  for (int r = 0; r < count; ++r) out += rows[r] + "\n";
  return out;
}
