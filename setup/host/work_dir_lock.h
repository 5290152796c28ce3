// One setup per work directory. Two runs in one folder would share DIGI.OLD
// and SETUP.DAT, and one would cancel the other's backup. The lock is flock
// on a read-only handle of the folder itself: it adds no file the product
// could see, and the kernel lets it go when the process ends, however it
// ends, so a killed run cannot leave it stuck.
#pragma once

#include <string>

enum class WorkDirLock {
  Taken,     // held until the process ends
  Busy,      // another setup holds it
  NotTaken,  // the folder cannot be opened or locked (no lock then)
};

// Locks the host folder of the DOS current directory; *hostDir names it.
WorkDirLock LockWorkDirectory(std::string* hostDir);

// The install's destination, once it is current, is locked the same way
// until the program ends (it saves there), so that two runs installing into
// one folder cannot mix one's selections with the other's driver. The work
// directory itself, or a folder already held, counts as taken.
WorkDirLock LockDestinationDirectory(std::string* hostDir);
// The install did not complete: the destination is let go.
void ReleaseDestinationLock();
