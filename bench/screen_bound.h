// The fewest bytes a terminal needs to be sent to turn one screen into
// another, counted with the capabilities of its terminfo description
// (bound_caps): for every run of changed cells, the cheapest cursor move to
// its start, then the cheapest change of attributes wherever the style
// changes and the cells' characters in UTF-8; a run of blanks erased (el,
// ech, in a coloured background only with bce), a run of one character
// repeated (rep). A move is the absolute one (cup, home), or one along the
// column (vpa, cud, cuu, cud1 or cuu1 repeated) joined to one along the row
// (hpa, cuf, cub, cuf1 or cub1 repeated, cr and a move right, or the
// unchanged cells in between written again). The style changes are counted
// either one capability at a time as a terminfo program sends them, or with
// the capabilities joined into one SGR sequence where the terminal's
// attributes are all CSI ... m (as the frame writer joins them), or with SGR
// sequences combined by hand (bold and reverse off by 22 and 27, which no
// capability names). The terminal starts in its default style; the cursor is hidden,
// so where it ends costs nothing.
#pragma once

#include <vector>

#include "bench/bound_caps.h"
#include "tests/support/pty_session.h"

using ScreenCells = std::vector<std::vector<PtyCell>>;

ScreenCells CaptureScreen(PtySession& session);
bool SameCell(const PtyCell& a, const PtyCell& b);
bool SameScreen(const ScreenCells& a, const ScreenCells& b);
enum class BoundStyle { Terminfo, Joined, ByHand };
long FewestBytes(const ScreenCells& before, const ScreenCells& after, const BoundCaps& caps,
                 BoundStyle kind = BoundStyle::Terminfo);
