/*
 * Runs tables of cases through three name rules of the DOS layer: making a typed path canonical,
 * deciding which host file names show up under DOS, and matching a name against a wildcard
 * pattern. Canonical paths depend on state shared by the process, namely the mounted drives, the
 * current drive and a current directory kept per drive, so the first test sets all of that up
 * before its table. The other two rules take just the strings they are given and need no drives.
 */
#include <gtest/gtest.h>

#include <string>

#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_path.h"

namespace {

struct NameCase {
  const char* input;
  int flags;
  const char* expected;  // "X:\PATH", or the DOS error as a number
};

// Folds success and failure into one string so that a single column can expect either; a number
// cannot be taken for a path, which starts with a letter and a colon. Drive numbers count from 0,
// so drive 2 with path GAMES\X.DAT gives "C:\GAMES\X.DAT".
std::string Canonical(const char* input, int flags) {
  DosName name;
  const int result = DosMakeName(input, &name, flags);
  if (result != kDosOk) return std::to_string(result);
  return std::string(1, static_cast<char>('A' + name.drive)) + ":\\" + name.path;
}

TEST(DosMakeName, CanonicalisesAgainstTheDriveTable) {
  ResetDrives();
  MountDrive(0, DriveKind::Floppy, "/nowhere/a");
  MountDrive(2, DriveKind::HardDisk, "/nowhere/c");
  MountDrive(3, DriveKind::CdRom, "/nowhere/d");
  SetDriveCurrentDir(2, "GAMES\\SUB");
  // D: gets a directory of its own while C: is current, so "d:readme" has to come out under
  // DRIVERS and not under GAMES\SUB.
  SetDriveCurrentDir(3, "DRIVERS");
  SetCurrentDrive(2);
  const std::string deep(70, 'X');
  // Nine components of eight letters, each with its backslash, make 81 characters. Every component
  // is valid by itself, so the error 3 expected below comes from the total length.
  const std::string tooLong =
      "\\" + std::string(8, 'A') + "\\" + std::string(8, 'B') + "\\" + std::string(8, 'C') + "\\" +
      std::string(8, 'D') + "\\" + std::string(8, 'E') + "\\" + std::string(8, 'F') + "\\" +
      std::string(8, 'G') + "\\" + std::string(8, 'H') + "\\" + std::string(8, 'I');
  const NameCase cases[] = {
      {"file.txt", 0, "C:\\GAMES\\SUB\\FILE.TXT"},
      {"\\autoexec.bat", 0, "C:\\AUTOEXEC.BAT"},
      {"/games/x.dat", 0, "C:\\GAMES\\X.DAT"},
      {"d:readme", 0, "D:\\DRIVERS\\README"},
      {"D:\\x\\..\\y", 0, "D:\\Y"},
      {"a:", 0, "A:\\"},
      {"C:", 0, "C:\\GAMES\\SUB"},
      {"..\\..\\..\\..\\x", 0, "C:\\X"},
      {"C:\\..", 0, "C:\\"},
      {".\\a\\.\\b", 0, "C:\\GAMES\\SUB\\A\\B"},
      {"C:\\\\GAMES\\\\", 0, "C:\\GAMES"},
      {"longfilename.text", 0, "C:\\GAMES\\SUB\\LONGFILE.TEX"},
      {"\\verylongdirectory\\x", 0, "C:\\VERYLONG\\X"},
      {"\\FOO.", 0, "C:\\FOO"},
      {"\\*.drv", kDosNameWildcards, "C:\\*.DRV"},
      {"\\preset?.def", kDosNameWildcards, "C:\\PRESET?.DEF"},
      // Errors: no such drive, bad names in the last or a directory component.
      {"Q:\\X", 0, "3"},
      {"1:\\X", 0, "3"},
      {"", 0, "3"},
      {"\\BAD|NAME", 0, "2"},
      {"\\BAD|DIR\\X", 0, "3"},
      {"\\A.B.C", 0, "2"},
      {"\\.HIDDEN", 0, "2"},
      {"\\...", 0, "2"},
      {"\\MY FILE", 0, "2"},
      {"\\*.*", 0, "2"},
      {"\\D*\\X", kDosNameWildcards, "3"},
      {"\\caf\x82", 0, "2"},
  };
  // Wildcards pass only with the flag and only in the last component: "\*.*" without it gives 2,
  // and "\D*\X" gives 3 even with it.
  for (const auto& c : cases) {
    EXPECT_EQ(Canonical(c.input, c.flags), c.expected) << "input: " << c.input;
  }
  EXPECT_EQ(Canonical(("\\" + deep.substr(0, 8) + "\\" + deep.substr(0, 8)).c_str(), 0),
            "C:\\XXXXXXXX\\XXXXXXXX");
  EXPECT_EQ(Canonical(tooLong.c_str(), 0), "3");
}

TEST(DosNameFromHost, OnlyNamesDosCanCarryAreVisible) {
  // An empty second string means the host name stays hidden. Long names are not cut here, unlike
  // in typed paths, where "longfilename.text" becomes LONGFILE.TEX.
  const std::pair<const char*, const char*> cases[] = {
      {"setup.cfg", "SETUP.CFG"},
      {"README", "README"},
      {"Digi.Drv", "DIGI.DRV"},
      {"LongFileName.txt", ""},
      {"index.html", ""},
      {".bashrc", ""},
      {"a.b.c", ""},
      {"foo.", ""},
      {"my file", ""},
      {"caf\xc3\xa9", ""},
      {"x+y", ""},
      {"12345678.123", "12345678.123"},
  };
  for (const auto& [host, dos] : cases) {
    std::string name;
    const bool visible = DosNameFromHost(host, &name);
    EXPECT_EQ(visible ? name : "", dos) << "host name: " << host;
  }
}

// Name and pattern are compared as eight plus three characters filled up with blanks.
// "PRESET?.DEF" fits PRESET because ? meets a blank, but not PRESET12, whose eighth character 2
// meets a blank in the pattern.
TEST(DosNameMatches, ComparesInTheBlankPaddedForm) {
  struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.*", "FOO", true},
      {"*.*", "FOO.TXT", true},
      {"*", "FOO", true},
      {"*", "FOO.TXT", false},
      {"*.DRV", "DIGI.DRV", true},
      {"A*.DRV", "DIGI.DRV", false},
      {"PRESET?.DEF", "PRESET1.DEF", true},
      {"PRESET?.DEF", "PRESET.DEF", true},  // ? also matches the padding
      {"PRESET?.DEF", "PRESET12.DEF", false},
      {"SETUP.EXE", "SETUP.EXE", true},
      {"SETUP.EXE", "SETUP.EX", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DosNameMatches(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
}

}  // namespace
