// Which cells of a picture differ from what the terminal shows: the first
// half of writing a frame, before any terminal is involved.
#pragma once

#include <vector>

#include "setup/terminal/shown_cell.h"

// Cells column .. column + length - 1 of one row, each of them changed.
struct ChangedRun {
  int row = 0;
  int column = 0;
  int length = 0;
  bool operator==(const ChangedRun&) const = default;
};

// The runs of cells in which after differs from before, row by row and left
// to right, each as long as it goes (a run ends at a cell that is the same,
// or at the end of its row). Both pictures are rows of columns cells; a cell
// before does not hold counts as changed.
std::vector<ChangedRun> ChangedRuns(const std::vector<ShownCell>& before,
                                    const std::vector<ShownCell>& after, int columns);
