// A CUE sheet's first data track: the BINARY file it names (beside the sheet
// unless the name is absolute; a name that differs only in case from the
// file there is taken too), where the track starts in it, and its sectors.
#pragma once

#include <string>

#include "setup/dos/disc_image.h"

// False with *error saying what is wrong with the sheet or its track.
bool ReadCueSheet(const std::string& sheet, DiscTrack* track, std::string* error);
