// The DOS emulator's profile of an installed product: a configuration file
// for Debian's dosbox 0.74 that mounts the drives setup used, offers the
// sound card the product was set up for and starts the product. Its
// "# setup:" comment lines hold what setup reads back (--profile FILE): the
// drives, where the medium is and the destination. The emulator skips them
// as comments.
#pragma once

#include <string>
#include <vector>

#include "setup/dos/dos_drives.h"

struct ProfileDrive {
  int drive = 0;  // 0 for A
  DriveKind kind = DriveKind::None;
  bool writeProtected = false;
  std::string dir;     // the host folder, or the CD image
  bool image = false;  // a CD-ROM drive on a CD image (the emulator's imgmount)

  bool operator==(const ProfileDrive&) const = default;
};

// A DOS directory and the host folder it stands for.
struct ProfilePlace {
  std::string dos;  // "C:\TIDEPOOL", "D:\"
  std::string host;

  bool operator==(const ProfilePlace&) const = default;
};

// What setup reads back from a profile.
struct ProfilePlan {
  std::vector<ProfileDrive> drives;
  ProfilePlace medium;
  ProfilePlace destination;

  bool operator==(const ProfilePlan&) const = default;
};

struct EmulatorProfile {
  ProfilePlan plan;
  std::string productName;
  // The card sections, whole lines ("[sblaster]", "sbtype=sb16", comments).
  std::vector<std::string> cardLines;
  // The command that starts the product in the destination ("call TIDEPOOL").
  std::string launch;
};

// The profile's text. False with *error when a folder or DOS path holds a
// character the emulator's shell would read as its own (a quote, %, <, >, |
// or a control character): the mount line would do something else.
bool ProfileText(const EmulatorProfile& profile, std::string* text, std::string* error);

enum class ProfileRead { Missing, NotAProfile, Read };

// Reads the "# setup:" lines of the file at path. Missing when there is no
// such file; NotAProfile, with *error saying why, when it is not a profile
// setup wrote (or cannot be read, or its setup lines are faulty).
ProfileRead ReadProfile(const std::string& path, ProfilePlan* plan, std::string* error);

// Writes text to path under a temporary name beside it, flushed, then renamed
// into place; the folders above it are made. False with *error when any step
// fails (the temporary file is removed then, and path is as it was).
bool WriteProfileFile(const std::string& path, const std::string& text, std::string* error);

// $XDG_CONFIG_HOME/dos-setup/STEM.conf (~/.config without it).
std::string DefaultProfilePath(const std::string& exeName);
// $XDG_DATA_HOME/dos-setup/STEM (~/.local/share without it): drive C: of the
// product when no --drive C=DIR is given.
std::string DefaultProductDriveC(const std::string& exeName);

// A word for the shell: as it is when it holds only plain characters, else in
// single quotes.
std::string ShellWord(const std::string& word);
