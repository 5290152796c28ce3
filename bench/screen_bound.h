// The fewest bytes an xterm needs to be sent to turn one screen into another:
// for every run of changed cells, the cheapest cursor move to its start, then
// the shortest SGR sequence wherever the style changes and the cells'
// characters in UTF-8. The style changes are counted either with the
// capabilities of the terminal's description, one colour at a time as a
// terminfo program sends them, or with SGR sequences combined by hand. Unchanged cells between two
// runs on a row may be written again when that is cheaper than a move. The terminal starts in its
// default style; the cursor is hidden, so where it ends costs nothing.
#pragma once

#include <vector>

#include "tests/e2e/pty_session.h"

using ScreenCells = std::vector<std::vector<PtyCell>>;

ScreenCells CaptureScreen(PtySession& session);
bool SameCell(const PtyCell& a, const PtyCell& b);
bool SameScreen(const ScreenCells& a, const ScreenCells& b);
enum class BoundStyle { Terminfo, Combined };
long FewestBytes(const ScreenCells& before, const ScreenCells& after,
                 BoundStyle kind = BoundStyle::Terminfo);
