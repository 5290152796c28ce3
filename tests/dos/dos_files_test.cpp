#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "setup/dos/critical_error.h"
#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "tests/support/fresh_modules.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_protect_tab.h"

namespace {

// What the critical-error routine was told, and what it does before answering.
struct CritCall {
  int drive, flags, code;
};
std::vector<CritCall> critCalls;
// A plain function pointer, so a lambda stored here cannot capture anything; a repair that needs
// the tree reaches it through fixTree. Null means the condition is left as it is.
void (*critFix)() = nullptr;
// With 1 the failed call is tried again, with 0 it fails. An answer of 1 only makes sense when
// critFix removes the cause, or the retry meets the same condition.
int critAnswer = 1;
// Points into the running fixture, so it is valid only during the test that set it; a test must
// set it before installing a repair that uses it.
const TempDir* fixTree = nullptr;

// Logs the call before running the repair, so the record holds what was reported while the fault
// was still present.
int RecordingRoutine(int drive, int flags, int code) {
  critCalls.push_back({drive, flags, code});
  if (critFix) critFix();
  return critAnswer;
}

struct QuitThrown {};
// Throwing models a routine that never returns to its caller: the exception unwinds through the
// DOS call that raised the error.
int QuittingRoutine(int, int, int) { throw QuitThrown{}; }

class DosFilesTest : public testsupport::FreshModules {
 protected:
  // Drives are numbered from 0 when mounted or made current, so 2 is C:. DosGetCurrentDir and
  // DosDiskFree count from 1 instead, with 0 for the current drive.
  void SetUp() override {
    critCalls.clear();
    critFix = nullptr;
    critAnswer = 1;
    MountDrive(2, DriveKind::HardDisk, tree.Dir("c"));
    SetCurrentDrive(2);
  }
  std::string ReadAll(const char* path) {
    uint16_t h = 0;
    if (DosOpen(path, kDosRead, &h) != kDosOk) return "<none>";
    char buffer[256];
    uint16_t got = 0;
    EXPECT_EQ(DosRead(h, buffer, sizeof buffer, &got), kDosOk);
    DosClose(h);
    return std::string(buffer, got);
  }
  // A refused create returns its own code, so tests can compare it directly; otherwise the result
  // is that of the close. The length is narrowed to 16 bits, so contents must stay under 65536
  // bytes.
  int Create(const char* path, const std::string& contents = "") {
    uint16_t h = 0;
    const int result = DosCreate(path, &h);
    if (result != kDosOk) return result;
    uint16_t written = 0;
    EXPECT_EQ(DosWrite(h, contents.data(), static_cast<uint16_t>(contents.size()), &written),
              kDosOk);
    EXPECT_EQ(written, contents.size());
    return DosClose(h);
  }

  // The parent of the drives' folders, so a test can also place files beside "c" that lie off the
  // drive.
  TempDir tree;
};

TEST_F(DosFilesTest, NamesAreFoundInAnyCaseAndCreatedInUpperCase) {
  tree.Write("c/Games/Setup.Cfg", "cfg");
  EXPECT_EQ(ReadAll("c:\\GAMES\\setup.CFG"), "cfg");
  EXPECT_EQ(Create("\\games\\config.dat", "new"), kDosOk);
  // Only the new last name is put in upper case; the existing folder keeps its host spelling, so
  // \games\config.dat lands in Games/CONFIG.DAT.
  EXPECT_EQ(tree.Read("c/Games/CONFIG.DAT"), "new");
  // Creating an existing name truncates the host file under its own name.
  EXPECT_EQ(Create("\\GAMES\\SETUP.CFG", "x"), kDosOk);
  EXPECT_EQ(tree.Read("c/Games/Setup.Cfg"), "x");
  EXPECT_FALSE(tree.Exists("c/Games/SETUP.CFG"));
  EXPECT_EQ(DosMakeDir("\\games\\drivers"), kDosOk);
  EXPECT_TRUE(std::filesystem::is_directory(tree.Path("c/Games/DRIVERS")));
}

TEST_F(DosFilesTest, CaseTwinsAndNamesDosCannotExpress) {
  tree.Write("c/readme.txt", "lower");
  tree.Write("c/README.TXT", "upper");
  // Neither spelling is all upper case, so byte order decides: 'N' (0x4E) comes before 'n' (0x6E),
  // and Notes.txt answers even when asked for as notes.txt.
  tree.Write("c/notes.txt", "lower");
  tree.Write("c/Notes.txt", "mixed");
  tree.Write("c/LongFileName.txt", "long");
  tree.Write("c/.profile", "dot");
  EXPECT_EQ(ReadAll("README.TXT"), "upper");         // the upper-case spelling wins
  EXPECT_EQ(ReadAll("notes.txt"), "mixed");          // else the first in byte order
  EXPECT_EQ(ReadAll("LongFileName.txt"), "<none>");  // would be LONGFILE.TXT
  uint16_t h = 0;
  EXPECT_EQ(DosOpen("LONGFILE.TXT", kDosRead, &h), kDosFileNotFound);
  DosFindData found;
  EXPECT_EQ(DosFindFirst("L*.*", 0, &found), kDosNoMoreFiles);
  EXPECT_EQ(DosFindFirst("*.*", 0, &found), kDosOk);
  // .profile and LongFileName.txt have no DOS name and are passed over, and the name comes back in
  // upper case although the host file is Notes.txt.
  EXPECT_STREQ(found.name, "NOTES.TXT");
}

// The name as DOS spells it is taken first only where the listing would take
// it too: a FIFO, a dangling link or a link off the drive in its place leaves
// the choice to the listing, which then finds the twin spelt otherwise.
TEST_F(DosFilesTest, AnUpperCaseNameDosCannotUseLeavesItsTwin) {
  tree.Write("outside/X.TXT", "outside");
  tree.Dir("c/FIFO");
  ASSERT_EQ(mkfifo(tree.Path("c/FIFO/X.TXT").c_str(), 0600), 0);
  tree.Dir("c/DANGLING");
  std::filesystem::create_symlink("GONE.TXT", tree.Path("c/DANGLING/X.TXT"));
  tree.Dir("c/OFFDRIVE");
  std::filesystem::create_symlink(tree.Path("outside/X.TXT"), tree.Path("c/OFFDRIVE/X.TXT"));
  for (const char* folder : {"FIFO", "DANGLING", "OFFDRIVE"}) {
    SCOPED_TRACE(folder);
    const std::string name = std::string(folder) + "\\X.TXT";
    uint16_t h = 0;
    EXPECT_EQ(DosOpen(name.c_str(), kDosRead, &h), kDosFileNotFound);
    tree.Write(std::string("c/") + folder + "/x.txt", "twin");
    EXPECT_EQ(ReadAll(name.c_str()), "twin");
    DosFindData found;
    EXPECT_EQ(DosFindFirst(name.c_str(), 0, &found), kDosOk);
    EXPECT_EQ(found.size, 4u);
  }
  EXPECT_EQ(tree.Read("outside/X.TXT"), "outside");
}

// What a listing kept from an earlier call says is checked against the
// folder: names added, removed or renamed since, by setup or by anyone, and a
// link whose target has gone, are seen as a fresh listing sees them.
TEST_F(DosFilesTest, KeptListingsFollowTheFolder) {
  tree.Write("c/DATA/intro.dat", "intro");
  tree.Write("c/STORE/FILE.DAT", "via link");
  std::filesystem::create_symlink("../STORE/FILE.DAT", tree.Path("c/DATA/LINKED.dat"));
  tree.Write("c/DATA/Linked.dat", "plain");
  EXPECT_EQ(ReadAll("DATA\\INTRO.DAT"), "intro");
  EXPECT_EQ(ReadAll("DATA\\LINKED.DAT"), "via link");  // first in byte order
  // Another program adds a file and takes the link's target away.
  tree.Write("c/DATA/later.dat", "later");
  EXPECT_EQ(ReadAll("DATA\\LATER.DAT"), "later");
  std::filesystem::remove(tree.Path("c/STORE/FILE.DAT"));
  EXPECT_EQ(ReadAll("DATA\\LINKED.DAT"), "plain");
  std::filesystem::rename(tree.Path("c/DATA/intro.dat"), tree.Path("c/DATA/start.dat"));
  uint16_t h = 0;
  EXPECT_EQ(DosOpen("DATA\\INTRO.DAT", kDosRead, &h), kDosFileNotFound);
  EXPECT_EQ(ReadAll("DATA\\START.DAT"), "intro");
  // setup's own changes, in a folder spelt as DOS spells it and in one that
  // is not.
  DosFindData found;
  EXPECT_EQ(DosFindFirst("STORE\\*.*", 0, &found), kDosNoMoreFiles);
  EXPECT_EQ(Create("STORE\\NEW.DAT", "new"), kDosOk);
  EXPECT_EQ(DosFindFirst("STORE\\*.*", 0, &found), kDosOk);
  EXPECT_STREQ(found.name, "NEW.DAT");
  EXPECT_EQ(DosRename("STORE\\NEW.DAT", "STORE\\OLD.DAT"), kDosOk);
  EXPECT_EQ(DosFindFirst("STORE\\N*.*", 0, &found), kDosNoMoreFiles);
  EXPECT_EQ(DosFindFirst("STORE\\O*.*", 0, &found), kDosOk);
  EXPECT_EQ(DosDelete("DATA\\START.DAT"), kDosOk);
  EXPECT_EQ(DosFindFirst("DATA\\S*.*", 0, &found), kDosNoMoreFiles);
  EXPECT_EQ(DosMakeDir("DATA\\SUB"), kDosOk);
  EXPECT_EQ(DosFindFirst("DATA\\SUB", 0x10, &found), kDosOk);
  EXPECT_EQ(Create("DATA\\SUB\\IN.DAT", "in"), kDosOk);
  EXPECT_EQ(tree.Read("c/DATA/SUB/IN.DAT"), "in");
}

TEST_F(DosFilesTest, PathsStayInsideTheDrive) {
  tree.Write("c/ROOT.TXT", "root");
  tree.Write("outside/SECRET.TXT", "secret");
  tree.Dir("c/SUB");
  tree.Write("c/SUB/IN.TXT", "in");
  std::filesystem::create_directory_symlink(tree.Path("outside"), tree.Path("c/OUT"));
  std::filesystem::create_symlink(tree.Path("outside/SECRET.TXT"), tree.Path("c/LINK.TXT"));
  std::filesystem::create_symlink(tree.Path("outside/NEW.TXT"), tree.Path("c/NEW.TXT"));
  std::filesystem::create_directory_symlink(tree.Path("c/SUB"), tree.Path("c/ALIAS"));
  // Going up from the root stays at the root, so surplus ".." parts are dropped rather than
  // climbing the host tree.
  EXPECT_EQ(ReadAll("C:\\..\\..\\ROOT.TXT"), "root");
  EXPECT_EQ(ReadAll("\\ALIAS\\IN.TXT"), "in");  // a link that stays on the drive
  uint16_t h = 0;
  // A link that leads out behaves as if absent: as a folder within the path it gives path not
  // found, as the last name file not found.
  EXPECT_EQ(DosOpen("\\OUT\\SECRET.TXT", kDosRead, &h), kDosPathNotFound);
  EXPECT_EQ(DosOpen("\\LINK.TXT", kDosRead, &h), kDosFileNotFound);
  EXPECT_EQ(DosChangeDir("\\OUT"), kDosPathNotFound);
  // Creating the name of a link that leads out neither follows nor replaces it.
  EXPECT_EQ(DosCreate("\\NEW.TXT", &h), kDosAccessDenied);
  EXPECT_FALSE(tree.Exists("outside/NEW.TXT"));
}

TEST_F(DosFilesTest, EachDriveKeepsItsCurrentDirectory) {
  MountDrive(3, DriveKind::HardDisk, tree.Dir("d"));
  tree.Dir("c/GAMES/SUB");
  tree.Write("c/GAMES/FILE.TXT", "f");
  SetCurrentDrive(3);
  EXPECT_EQ(DosChangeDir("c:\\games\\sub"), kDosOk);
  // Resolved against C:'s own directory, not that of the current drive D:, so GAMES\SUB becomes
  // GAMES.
  EXPECT_EQ(DosChangeDir("C:.."), kDosOk);
  EXPECT_EQ(DosGetCurrentDrive(), 3);  // changing C:'s directory leaves D: current
  char dir[64];
  // Here 3 means C:, while SetCurrentDrive(3) above chose D:. The result has neither drive letter
  // nor leading backslash, so a root directory reads as "".
  EXPECT_EQ(DosGetCurrentDir(3, dir), kDosOk);
  EXPECT_STREQ(dir, "GAMES");
  EXPECT_EQ(DosGetCurrentDir(0, dir), kDosOk);
  EXPECT_STREQ(dir, "");
  EXPECT_EQ(ReadAll("C:FILE.TXT"), "f");
  EXPECT_EQ(DosChangeDir("C:\\MISSING"), kDosPathNotFound);
  EXPECT_EQ(DosChangeDir("C:\\GAMES\\FILE.TXT"), kDosPathNotFound);
  // Both failed changes, to a missing name and to a file, must leave the earlier directory in
  // force.
  EXPECT_EQ(DosGetCurrentDir(3, dir), kDosOk);
  EXPECT_STREQ(dir, "GAMES");
  EXPECT_EQ(DosGetCurrentDir(5, dir), kDosInvalidDrive);
  EXPECT_EQ(DosSelectDrive(16), kDosDriveCount);  // no drive P: nothing changes
  EXPECT_EQ(DosGetCurrentDrive(), 3);
}

TEST_F(DosFilesTest, ReadWriteAndLength) {
  uint16_t h = 0;
  ASSERT_EQ(DosCreate("DATA.BIN", &h), kDosOk);
  EXPECT_GE(h, kDosFirstFileHandle);
  uint16_t n = 0;
  EXPECT_EQ(DosWrite(h, "0123456789", 10, &n), kDosOk);
  EXPECT_EQ(DosClose(h), kDosOk);
  EXPECT_EQ(DosClose(h), kDosInvalidHandle);
  // Opened again, the pointer is at the start: two bytes over the first
  // two, then a write of 0 bytes, which DOS takes as a cut at the pointer.
  ASSERT_EQ(DosOpen("DATA.BIN", kDosReadWrite, &h), kDosOk);
  EXPECT_EQ(DosWrite(h, "ab", 2, &n), kDosOk);
  EXPECT_EQ(DosWrite(h, "", 0, &n), kDosOk);
  uint32_t length = 0;
  EXPECT_EQ(DosFileLength(h, &length), kDosOk);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(DosClose(h), kDosOk);
  EXPECT_EQ(ReadAll("DATA.BIN"), "ab");
  ASSERT_EQ(DosOpen("DATA.BIN", kDosRead, &h), kDosOk);
  EXPECT_EQ(DosWrite(h, "x", 1, &n), kDosAccessDenied);
  char c[4];
  EXPECT_EQ(DosRead(h, c, 4, &n), kDosOk);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(DosRead(h, c, 4, &n), kDosOk);
  EXPECT_EQ(n, 0);  // the end of the file
  DosClose(h);
}

TEST_F(DosFilesTest, HandlesRunOutAtTheProcessLimit) {
  tree.Write("c/A.TXT", "a");
  std::vector<uint16_t> handles;
  uint16_t h = 0;
  while (DosOpen("A.TXT", kDosRead, &h) == kDosOk) handles.push_back(h);
  EXPECT_EQ(handles.size(), static_cast<size_t>(kDosHandleCount - kDosFirstFileHandle));
  EXPECT_EQ(DosOpen("A.TXT", kDosRead, &h), kDosTooManyFiles);
  EXPECT_EQ(DosCreate("B.TXT", &h), kDosTooManyFiles);
  EXPECT_EQ(DosClose(handles.back()), kDosOk);
  EXPECT_EQ(DosOpen("A.TXT", kDosRead, &h), kDosOk);
  // With the table full, the handle just closed is the only free one, so the next open must be
  // given that same number.
  EXPECT_EQ(h, handles.back());
}

TEST_F(DosFilesTest, FindFirstDirectoriesDeleteRenameAndRemove) {
  tree.Write("c/GAME.EXE", "exe");
  tree.Dir("c/SAVES");
  DosFindData found;
  EXPECT_EQ(DosFindFirst("game.exe", 0x23, &found), kDosOk);
  EXPECT_EQ(found.size, 3u);
  EXPECT_EQ(found.attributes, 0);
  // Directories are reported only when the mask includes 0x10, so the same name is missed with 0
  // and found with 0x10.
  EXPECT_EQ(DosFindFirst("SAVES", 0, &found), kDosNoMoreFiles);
  EXPECT_EQ(DosFindFirst("SAVES", 0x10, &found), kDosOk);
  EXPECT_EQ(found.attributes, 0x10);
  EXPECT_EQ(DosFindFirst("\\NODIR\\*.*", 0, &found), kDosPathNotFound);

  EXPECT_EQ(DosMakeDir("SAVES"), kDosAccessDenied);
  EXPECT_EQ(DosMakeDir("NO\\DEEPER"), kDosPathNotFound);
  EXPECT_EQ(DosRename("GAME.EXE", "saves\\game.old"), kDosOk);
  EXPECT_EQ(tree.Read("c/SAVES/GAME.OLD"), "exe");
  EXPECT_EQ(DosRemoveDir("SAVES"), kDosAccessDenied);  // not empty
  EXPECT_EQ(DosChangeDir("SAVES"), kDosOk);
  // SAVES still holds GAME.OLD here, so being the current directory is reported ahead of not being
  // empty.
  EXPECT_EQ(DosRemoveDir("\\SAVES"), kDosCurrentDirectory);
  EXPECT_EQ(DosDelete("GAME.OLD"), kDosOk);
  EXPECT_EQ(DosDelete("GAME.OLD"), kDosFileNotFound);
  EXPECT_EQ(DosChangeDir("\\"), kDosOk);
  EXPECT_EQ(DosRemoveDir("SAVES"), kDosOk);
  EXPECT_FALSE(tree.Exists("c/SAVES"));

  MountDrive(3, DriveKind::HardDisk, tree.Dir("d"));
  tree.Write("c/X.TXT", "x");
  EXPECT_EQ(DosRename("X.TXT", "D:\\X.TXT"), kDosNotSameDevice);
}

TEST_F(DosFilesTest, CdRomRefusesWritesWithAccessDenied) {
  tree.Write("cd/SETUP.CFG", "cfg");
  tree.Dir("cd/DRIVERS");
  MountDrive(3, DriveKind::CdRom, tree.Path("cd"));
  // Installed only to show that it is not called: a CD-ROM refuses by return code, and critCalls
  // must still be empty after all the refusals.
  SetCriticalErrorRoutine(RecordingRoutine);
  uint16_t h = 0;
  EXPECT_EQ(DosCreate("D:\\NEW.DAT", &h), kDosAccessDenied);
  EXPECT_EQ(DosOpen("D:\\SETUP.CFG", kDosWrite, &h), kDosAccessDenied);
  // Read/write access opens, as programs open their files on the medium;
  // only the write is refused.
  ASSERT_EQ(DosOpen("D:\\SETUP.CFG", kDosReadWrite, &h), kDosOk);
  uint16_t n = 0;
  EXPECT_EQ(DosWrite(h, "x", 1, &n), kDosAccessDenied);
  char c[3];
  EXPECT_EQ(DosRead(h, c, 3, &n), kDosOk);
  EXPECT_EQ(n, 3);
  DosClose(h);
  std::FILE* stream = DosFOpen("D:\\SETUP.CFG", "r+b");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(std::fgetc(stream), 'c');
  std::fclose(stream);
  EXPECT_EQ(DosDelete("D:\\SETUP.CFG"), kDosAccessDenied);
  EXPECT_EQ(DosMakeDir("D:\\DIR"), kDosAccessDenied);
  EXPECT_EQ(DosRemoveDir("D:\\DRIVERS"), kDosAccessDenied);
  EXPECT_EQ(DosFOpen("D:\\SETUP.CFG", "wb"), nullptr);
  EXPECT_TRUE(critCalls.empty());
  EXPECT_EQ(ReadAll("D:\\SETUP.CFG"), "cfg");  // reading is fine
  DosFindData found;
  EXPECT_EQ(DosFindFirst("D:\\SETUP.CFG", 0, &found), kDosOk);
  // The medium makes the file read-only to DOS (0x01), whatever the host permissions of the file
  // are.
  EXPECT_EQ(found.attributes, 0x01);
  EXPECT_FALSE(tree.Exists("cd/NEW.DAT"));
}

// A host file without write permission is a read-only file to DOS: it can be
// read, renamed and found, never deleted, overwritten, replaced or opened for
// writing (access denied, 5). Run as an ordinary user, whom unlink would let
// delete it.
TEST_F(DosFilesTest, ReadOnlyFilesAreKeptFromEveryWrite) {
  tree.Write("c/OLD.DAT", "old");
  tree.Write("c/NEW.$$$", "new");
  tree.Write("a/DISK.DAT", "disk");
  std::filesystem::permissions(tree.Path("c/OLD.DAT"), std::filesystem::perms(0444));
  std::filesystem::permissions(tree.Path("a/DISK.DAT"), std::filesystem::perms(0444));
  MountDrive(0, DriveKind::Floppy, tree.Path("a"), true);
  SetCriticalErrorRoutine(RecordingRoutine);
  critAnswer = 0;  // fail, should one come
  const std::string report = testsupport::RunAsOrdinaryUser(tree.Path(), [&] {
    std::string out;
    // Each outcome becomes one line of the report, so the order of these calls must match the
    // expected text below.
    auto note = [&](const char* what, int result) {
      out += std::string(what) + " " + std::to_string(result) + "\n";
    };
    uint16_t h = 0;
    note("delete", DosDelete("OLD.DAT"));
    note("create", DosCreate("OLD.DAT", &h));
    note("open write", DosOpen("OLD.DAT", kDosWrite, &h));
    note("open read/write", DosOpen("OLD.DAT", kDosReadWrite, &h));
    note("rename onto", DosRename("NEW.$$$", "OLD.DAT"));
    for (const char* mode : {"r+b", "wb", "ab", "w+b"}) {
      // Cleared for each mode so that an EACCES left by an earlier failure cannot be taken for
      // this one's. The note is 0 for an open stream, 5 for EACCES and -1 for any other failure.
      errno = 0;
      std::FILE* stream = DosFOpen("OLD.DAT", mode);
      note(mode, stream ? 0 : errno == EACCES ? 5 : -1);
      if (stream) std::fclose(stream);
    }
    out += "read " + ReadAll("OLD.DAT") + "\n";
    std::FILE* in = DosFOpen("OLD.DAT", "rb");
    note("rb", in ? 0 : -1);
    if (in) std::fclose(in);
    DosFindData found{};
    note("find", DosFindFirst("OLD.DAT", 0, &found));
    note("attributes", found.attributes);
    // Renaming changes the directory entry, not the file's contents, so the attribute does not
    // forbid it. The name is put back because the checks after the run look for OLD.DAT.
    note("rename itself", DosRename("OLD.DAT", "KEPT.DAT"));
    note("rename back", DosRename("KEPT.DAT", "OLD.DAT"));
    // The attribute answers before the write-protect tab is looked at.
    note("floppy delete", DosDelete("A:\\DISK.DAT"));
    note("critical errors", static_cast<int>(critCalls.size()));
    // The control case: the user may delete in this folder, so the refusal for OLD.DAT comes from
    // the file's attribute and not from the folder's permissions. It also shows that the refused
    // rename left its source in place.
    note("delete writable", DosDelete("NEW.$$$"));
    return out;
  });
  EXPECT_EQ(report,
            "delete 5\ncreate 5\nopen write 5\nopen read/write 5\nrename onto 5\n"
            "r+b 5\nwb 5\nab 5\nw+b 5\nread old\nrb 0\nfind 0\nattributes 1\n"
            "rename itself 0\nrename back 0\nfloppy delete 5\ncritical errors 0\n"
            "delete writable 0\n");
  EXPECT_EQ(tree.Read("c/OLD.DAT"), "old");
  EXPECT_EQ(tree.Read("a/DISK.DAT"), "disk");
  EXPECT_FALSE(tree.Exists("c/NEW.$$$"));
}

TEST_F(DosFilesTest, WriteProtectedFloppyRaisesACriticalErrorAndRetries) {
  MountDrive(0, DriveKind::Floppy, tree.Dir("a"), true);
  uint16_t h = 0;
  // Without a routine the call fails with DOS's write-protect error.
  EXPECT_EQ(DosCreate("A:\\SETUP.DAT", &h), kDosWriteProtected);
  SetCriticalErrorRoutine(RecordingRoutine);
  critFix = [] { testsupport::SetWriteProtect(0, false); };  // the user moves the tab, then retries
  EXPECT_EQ(Create("A:\\SETUP.DAT", "dat"), kDosOk);
  ASSERT_EQ(critCalls.size(), 1u);
  EXPECT_EQ(critCalls[0].drive, 0);
  EXPECT_EQ(critCalls[0].code, 0);
  EXPECT_EQ(critCalls[0].flags & 0x80, 0);  // a disk, not a character device
  EXPECT_EQ(tree.Read("a/SETUP.DAT"), "dat");
  // Opening and reading a write-protected disk is no error; the write is.
  testsupport::SetWriteProtect(0, true);
  EXPECT_EQ(ReadAll("A:\\SETUP.DAT"), "dat");
  ASSERT_EQ(DosOpen("A:\\SETUP.DAT", kDosReadWrite, &h), kDosOk);
  EXPECT_EQ(critCalls.size(), 1u);
  uint16_t n = 0;
  EXPECT_EQ(DosWrite(h, "D", 1, &n), kDosOk);
  ASSERT_EQ(critCalls.size(), 2u);
  EXPECT_EQ(critCalls[1].code, 0);
  EXPECT_EQ(critCalls[1].flags & 1, 1);  // a write
  DosClose(h);
  EXPECT_EQ(tree.Read("a/SETUP.DAT"), "Dat");
}

TEST_F(DosFilesTest, DriveWhoseDirectoryHasGoneIsNotReady) {
  fixTree = &tree;
  MountDrive(1, DriveKind::Floppy, tree.Dir("b"));
  // The drive stays mounted while its host folder is gone, which is how an empty floppy drive is
  // modelled.
  std::filesystem::remove(tree.Path("b"));
  SetCriticalErrorRoutine(RecordingRoutine);
  critFix = [] { fixTree->Write("b/DISK.TXT", "disk"); };  // the disk goes in
  EXPECT_EQ(ReadAll("B:\\DISK.TXT"), "disk");
  ASSERT_EQ(critCalls.size(), 1u);
  EXPECT_EQ(critCalls[0].drive, 1);
  EXPECT_EQ(critCalls[0].code, 2);

  std::filesystem::remove_all(tree.Path("b"));
  critFix = nullptr;
  // Nothing puts the folder back now, so the answer must be to fail; a retry would find the drive
  // just as unready.
  critAnswer = 0;
  EXPECT_EQ(DosChangeDir("B:\\"), kDosNotReady);
  uint16_t spc = 0, bps = 0, avail = 0, total = 0;
  critCalls.clear();
  // Counted from 1, so 2 is B:, the drive that was mounted as 1. The log was cleared first so that
  // only this call is counted.
  DosDiskFree(2, &spc, &bps, &avail, &total);
  EXPECT_EQ(spc, 0xFFFF);
  ASSERT_EQ(critCalls.size(), 1u);  // not ready, as every other call says
  EXPECT_EQ(critCalls[0].code, 2);
  // Quit: the routine does not return, and the call leaves no handle behind.
  SetCriticalErrorRoutine(QuittingRoutine);
  uint16_t h = 0;
  EXPECT_THROW(DosOpen("B:\\DISK.TXT", kDosRead, &h), QuitThrown);
  tree.Write("c/A.TXT", "a");
  std::vector<uint16_t> handles;
  while (DosOpen("A.TXT", kDosRead, &h) == kDosOk) handles.push_back(h);
  // A handle lost when the exception passed through the open would make this count one short.
  EXPECT_EQ(handles.size(), static_cast<size_t>(kDosHandleCount - kDosFirstFileHandle));
}

bool HugeDisk(int, uint64_t* freeBytes, uint64_t* totalBytes) {
  *freeBytes = 3ull << 40;
  *totalBytes = 4ull << 40;
  return true;
}
bool SmallDisk(int, uint64_t* freeBytes, uint64_t* totalBytes) {
  *freeBytes = 50ull << 20;
  *totalBytes = 100ull << 20;
  return true;
}

TEST_F(DosFilesTest, FreeSpaceFitsWhatDosCanCount) {
  uint16_t spc = 0, bps = 0, avail = 0, total = 0;
  SetFreeSpaceProbe(HugeDisk);
  DosDiskFree(3, &spc, &bps, &avail, &total);
  EXPECT_EQ(spc, 64);
  EXPECT_EQ(bps, 512);
  // Clusters are 64 * 512 = 32 KB, so 3 TB free would be 100,663,296 of them. The counts are 16
  // bits wide and are held at 65535 instead of wrapping.
  EXPECT_EQ(avail, 65535);
  EXPECT_EQ(total, 65535);
  SetFreeSpaceProbe(SmallDisk);  // 100 MB: 2 KB clusters, as FAT16 would have
  DosDiskFree(0, &spc, &bps, &avail, &total);
  EXPECT_EQ(spc, 4);
  // 4 * 512 = 2048 bytes per cluster: 50 MB free gives 25600 clusters and 100 MB in all gives
  // 51200.
  EXPECT_EQ(avail, 25600);
  EXPECT_EQ(total, 51200);
  DosDiskFree(5, &spc, &bps, &avail, &total);  // no drive E:
  // The probe still installed would report a disk for any number, so the missing drive has to be
  // noticed without relying on it.
  EXPECT_EQ(spc, 0xFFFF);
  SetFreeSpaceProbe(nullptr);
  DosDiskFree(3, &spc, &bps, &avail, &total);  // the real file system
  EXPECT_NE(spc, 0xFFFF);
  EXPECT_GT(total, 0);
}

TEST_F(DosFilesTest, StreamsOnDosPaths) {
  tree.Write("c/Presets.Def", "preset");
  std::FILE* in = DosFOpen("presets.def", "rb");
  ASSERT_NE(in, nullptr);
  char buffer[16] = {};
  EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, in), 6u);
  std::fclose(in);
  std::FILE* out = DosFOpen("digi.drv", "wb");
  ASSERT_NE(out, nullptr);
  std::fputs("driver", out);
  std::fclose(out);
  EXPECT_EQ(tree.Read("c/DIGI.DRV"), "driver");
  EXPECT_EQ(DosFOpen("missing.drv", "rb"), nullptr);
  MountDrive(0, DriveKind::Floppy, tree.Dir("a"), true);
  EXPECT_EQ(DosFOpen("A:\\DIGI.DRV", "wb"), nullptr);
  // A read/write stream on the write-protected floppy reads, and writes nothing.
  tree.Write("a/DIGI.DRV", "old");
  std::FILE* both = DosFOpen("A:\\DIGI.DRV", "r+b");
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(std::fgetc(both), 'o');
  // C requires a repositioning call between reading and writing on an update stream; it also puts
  // the write at the start, where it would overwrite "old".
  std::fseek(both, 0, SEEK_SET);
  std::fputs("new", both);
  std::fclose(both);
  // The stream buffers its output, so fputs may appear to succeed; only the host file after the
  // close shows whether anything was written.
  EXPECT_EQ(tree.Read("a/DIGI.DRV"), "old");
}

}  // namespace
