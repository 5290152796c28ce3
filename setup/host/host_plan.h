// The host's own command-line options read into a plan: which drives to map,
// where the medium is, and what the DOS program gets as its arguments. Reading
// them changes nothing; ApplyHostPlan (host_options.h) carries a plan out.
//
//   --drive X=DIR        hard disk X: (C to Z) on the host directory DIR
//   --cdrom X=DIR|IMAGE  CD-ROM drive X: (C to Z), read-only; IMAGE is an ISO
//                        9660 image or a CUE sheet
//   --floppy X=DIR[,ro]  floppy drive A: or B:; ",ro" sets its write-protect tab
//   --medium DIR|IMAGE   the distribution medium (SETUP.CFG, drivers, presets)
//   --no-mouse           the terminal does not report the mouse
//   --plain              the line interface instead of the full screen
//   --record FILE        an interactive run that also writes each answer to FILE
//   --answers FILE       no terminal: the answers come from FILE (- for
//                        standard input)
//   --profile FILE       the emulator profile to write, and to start from when
//                        it exists (its drives, medium and destination)
//   --check [DIR]        no terminal: report the faults of the medium in DIR (or
//                        the medium setup would use) and of PRINTER.LST
//   --help (-h), --version  the usage text, the version
//   --                   ends the options; what follows goes to the program
//
// The names are exact (no shortened forms); a value follows its option as the
// next word or after "=" (--record=FILE, --check=DIR).
#pragma once

#include <string>
#include <vector>

#include "setup/dos/dos_drives.h"
#include "setup/terminal/terminal.h"

// Unreadable: a CD image given cannot be read (not an option fault).
enum class HostOptionsResult { Ok, Help, Version, Error, Check, Unreadable };

struct HostMount {
  int drive = 0;  // 0 for A
  DriveKind kind = DriveKind::None;
  std::string dir;  // as given
  bool writeProtected = false;
  bool image = false;  // dir is a CD image file (--cdrom only)

  bool operator==(const HostMount&) const = default;
};

// Recorded answers (setup/ui/answers.h): none, a record, or a replay.
enum class AnswersUse { None, Record, Replay };
struct AnswerOptions {
  AnswersUse use = AnswersUse::None;
  std::string file;
};

struct HostPlan {
  HostOptionsResult result = HostOptionsResult::Ok;
  std::string error;                     // why, when result is Error
  std::vector<HostMount> mounts;         // in the order given
  std::string medium;                    // "" when not given
  std::vector<std::string> programArgs;  // the DOS program's words after argument 0
  TerminalOptions terminal;              // --no-mouse turns the mouse off
  AnswerOptions answers;                 // --record or --answers
  bool check = false;                    // --check: the result is Check
  std::string profile;                   // --profile FILE, "" when not given
};

// Whether a host path names a directory; the parser asks nothing else of the
// host.
using DirectoryTest = bool (*)(const std::string& path);
// Whether a host path names a plain file, which --cdrom and --medium take as
// a CD image; without it they take directories only.
using ImageFileTest = bool (*)(const std::string& path);

// Reads the words after the program's name. The first of --help, --version or
// a faulty option, in the order given, decides a result other than Ok; the
// rest of the plan is then not to be used. --check gives Check with the rest
// of the plan read as usual; the word after it, when it is no option, is the
// medium (as --medium names it, checked to be a directory or an image by the
// check).
HostPlan ParseHostOptions(const std::vector<std::string>& words, DirectoryTest isDirectory,
                          ImageFileTest isImageFile = nullptr);
