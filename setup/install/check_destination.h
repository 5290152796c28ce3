// The tests a typed destination goes through before anything is written
// there, and the already-installed test.
#pragma once

#include <cstdint>

// Syntax (noted, shown last), free space, an existing installation, then the
// walk from the drive's root that changes into each directory, offering to
// make a missing one; a trailing backslash is dropped and a root destination
// asks first. 1 when accepted: the destination exists and is current. 0
// otherwise; with InstallContinue still 1 the destination is asked again.
// path is DestinationPath's storage: a backslash may be put after its colon.
int CheckDestination(char* path);

// The file exeName.EXE (hidden files too) is in the directory DestinationPath.
// The current drive and directory are as before.
bool ProductExeExists();

// The free space the product needs: DiskSpace kilobytes in bytes, worked out
// wide enough that no DiskSpace wraps into a small or negative need.
int64_t SpaceNeeded(int32_t diskSpace);
