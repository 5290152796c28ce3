#include "setup/pc/video.h"

#include "setup/base/module_state.h"

VideoState videoState;
VideoGrid& VideoCells = videoState.grid.cells;
int& VideoCursorRow = videoState.VideoCursorRow;
int& VideoCursorColumn = videoState.VideoCursorColumn;

namespace {
// Set by the terminal, a floor above; VideoReset leaves it.
VideoDisplay* display = nullptr;
}  // namespace

void VideoReset() { videoState = {}; }

namespace {
const ModuleReset kReset([] {
  VideoReset();
  display = nullptr;
});
}  // namespace

uint8_t VideoActivePage() { return 0; }

void VideoSetCursor(uint8_t, uint8_t row, uint8_t column) {
  VideoCursorRow = row;
  VideoCursorColumn = column;
}

VideoCell VideoReadCell(uint8_t) {
  if (VideoCursorRow >= kScreenRows || VideoCursorColumn >= kScreenColumns) return {' ', 0x07};
  return VideoCells[VideoCursorRow][VideoCursorColumn];
}

void VideoWriteChars(uint8_t, uint8_t ch, uint8_t attr, uint16_t count) {
  if (VideoCursorRow >= kScreenRows || VideoCursorColumn >= kScreenColumns) return;
  int pos = VideoCursorRow * kScreenColumns + VideoCursorColumn;
  const int end = kScreenRows * kScreenColumns;
  for (uint16_t i = 0; i < count && pos < end; ++i, ++pos)
    VideoCells[pos / kScreenColumns][pos % kScreenColumns] = {ch, attr};
}

void VideoScroll(bool up, uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                 uint8_t right) {
  if (bottom >= kScreenRows) bottom = kScreenRows - 1;
  if (right >= kScreenColumns) right = kScreenColumns - 1;
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  const int shift = (lines == 0 || lines >= height) ? height : lines;
  for (int i = 0; i < height; ++i) {
    const int row = up ? top + i : bottom - i;
    const int from = up ? row + shift : row - shift;
    for (int c = left; c <= right; ++c) {
      if (i + shift < height)
        VideoCells[row][c] = VideoCells[from][c];
      else
        VideoCells[row][c] = {' ', attr};
    }
  }
}

void VideoSetDisplay(VideoDisplay* d) { display = d; }

bool VideoShown() { return display != nullptr; }

void VideoPresent() {
  if (display) display->Present();
}

void VideoRowText(int row, char out[kScreenColumns + 1]) {
  for (int c = 0; c < kScreenColumns; ++c) out[c] = static_cast<char>(VideoCells[row][c].ch);
  out[kScreenColumns] = '\0';
}
