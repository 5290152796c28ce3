#include <chrono>
#include <ctime>
#include <thread>

#include "setup/base/module_state.h"
#include "setup/pc/video.h"
#include "setup/startup/exit_to_dos.h"
#include "setup/ui/screen.h"

namespace {
const char* const kBannerLines[2] = {
    "Install & Setup Version 1.3",
    "Hardware configuration and installation for this product.",
};

uint32_t SystemNow() { return static_cast<uint32_t>(std::time(nullptr)); }

void SystemNap() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

// The clock the banner waits by; the tests set their own.
struct BannerClock {
  BannerNow now = SystemNow;
  BannerNap nap = SystemNap;
};
BannerClock state;
const ModuleReset kReset([] { state = {}; });

// DOS console output: characters go where the cursor is, CR LF moves to the
// start of the next row, and the screen scrolls up below the last row. The
// console keeps the colour DOS had when we started.
void ConsoleNewLine() {
  int row = CursorRow + 1;
  if (row >= kScreenRows) {
    VideoScroll(true, 1, StartAttr, 0, 0, kScreenRows - 1, kScreenColumns - 1);
    row = kScreenRows - 1;
  }
  SetCursor(0, row);
}

void ConsoleWriteLine(const char* text) {
  if (CursorRow >= kScreenRows) SetCursor(0, kScreenRows - 1);
  for (; *text; ++text) {
    if (CursorColumn >= kScreenColumns) ConsoleNewLine();
    VideoWriteChars(VideoPage, static_cast<uint8_t>(*text), StartAttr, 1);
    SetCursor(CursorColumn + 1, CursorRow);
  }
  ConsoleNewLine();
}
}  // namespace

void SetBannerClock(BannerNow clockNow, BannerNap clockNap) {
  state.now = clockNow ? clockNow : SystemNow;
  state.nap = clockNap ? clockNap : SystemNap;
}

void ShowBanner() {
  SetCursor(VideoCursorColumn, VideoCursorRow);
  for (const char* line : kBannerLines) ConsoleWriteLine(line);
  // Without a terminal nobody sees the banner: no pause for it.
  if (!VideoShown()) return;
  VideoPresent();
  // Two ticks of a whole-second clock: the pause lasts between one and two
  // seconds, depending on where in the first second we started.
  const uint32_t until = state.now() + 2;
  while (state.now() < until) state.nap();
}
