// The files the AddFiles key names, copied from the program's directory into
// the destination under the same relative names.
#pragma once

// Copies each AddFiles entry from sourceDir to destinationPath, announcing it
// on row 11 of the install window. A failed copy is reported by CopyFile on
// standard error and the next entry follows. Directories an entry names below
// the destination are made when missing, only once its source opens, and
// removed again when its copy then fails. An entry that names a drive, starts
// at a root or climbs with ".." is refused (reported on standard error) and
// not copied: every copy stays inside the two directories.
void CopyAddFiles(const char* sourceDir, const char* destinationPath);

// The entry is a relative name that stays below the directory it is read
// against: no drive, no leading backslash (or slash) and no ".." component.
bool AddFileEntryAllowed(const char* entry);
