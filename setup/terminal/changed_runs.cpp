/*
 * Scans two pictures cell by cell and joins neighbouring changed cells of a row into runs.
 */
#include "setup/terminal/changed_runs.h"

std::vector<ChangedRun> ChangedRuns(const std::vector<ShownCell>& before,
                                    const std::vector<ShownCell>& after, int columns) {
  std::vector<ChangedRun> runs;
  if (columns <= 0) return runs;
  // The division leaves out an incomplete last row of after.
  const int rows = static_cast<int>(after.size()) / columns;
  auto changed = [&](int row, int column) {
    const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                          static_cast<std::size_t>(column);
    return i >= before.size() || !(before[i] == after[i]);
  };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      if (!changed(r, c)) continue;
      // Changes at columns 3, 4 and 5 leave c at 5, which gives a length of 5 + 1 - 3 = 3.
      const int start = c;
      while (c + 1 < columns && changed(r, c + 1)) ++c;
      runs.push_back(ChangedRun{r, start, c + 1 - start});
    }
  return runs;
}
