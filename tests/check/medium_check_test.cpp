// setup --check on media with one fault each: a copy of the demo medium (with
// the driver it leaves out on purpose put in, so the copy is clean) and the
// fault made in it, against the exact line the check prints.
#include "setup/check/medium_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "setup/host/host_options.h"
#include "tests/support/fresh_modules.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// SETUP_BIN is the path of the built program; going up twice drops the file name and its
// directory, so out/bin/setup leads to out/demo-medium.
fs::path DemoMedium() { return fs::path(SETUP_BIN).parent_path().parent_path() / "demo-medium"; }

// The outcome of one check: its exit status and its output cut into lines without their newlines.
// A status still at -1 means that CheckMedium was not reached.
struct CheckRun {
  int status = -1;
  std::vector<std::string> lines;
};

// Changes the first occurrence of from and no later one, so a case has to pick text that is met
// first at the place it wants to damage. A text that is not found fails the test here, but the
// ASSERT leaves just this helper and the caller goes on with an unchanged file.
void Replace(const TempDir& medium, const std::string& from, const std::string& to) {
  std::string cfg = medium.Read("SETUP.CFG");
  const auto at = cfg.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  cfg.replace(at, from.size(), to);
  medium.Write("SETUP.CFG", cfg);
}

// Little-endian word at offset of a file of the medium.
void PutWord(const TempDir& medium, const std::string& file, std::size_t offset, int value) {
  // The whole file is read, two bytes are changed and it is written back, so its length stays the
  // same. The offset must leave room for both bytes: 0x230 at 178 puts 0x30 at 178 and 0x02 at
  // 179.
  std::string bytes = medium.Read(file);
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
  medium.Write(file, bytes);
}

// The number of the line of SETUP.CFG that holds text.
int LineOf(const std::string& cfg, const std::string& text) {
  // Line numbers start at 1, and 0 means that the text is absent. The newlines before the first
  // match are counted, so a marker that itself begins with \r\n gives the number of the line which
  // that \r\n ends.
  const auto at = cfg.find(text);
  if (at == std::string::npos) return 0;
  int line = 1;
  for (std::size_t i = 0; i < at; ++i) line += cfg[i] == '\n';
  return line;
}

// Each test works on two directories: medium, the copy that gets damaged and checked, and
// elsewhere, the current directory while the check runs. Keeping them apart shows whether a file
// was really found on the medium. A test prepares the medium, calls Check and compares the lines
// in full, so an extra report fails it just as a missing one does.
class MediumCheckTest : public testsupport::FreshModules {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running, so a missing build target gives
    // this one message instead of a row of copy errors.
    ASSERT_TRUE(fs::exists(DemoMedium() / "SETUP.CFG")) << "build the demo-medium target first";
    savedCwd = fs::current_path();
    // Points the per-user data directory into the temporary one, so a test does not depend on what
    // the user running it has there.
    setenv("XDG_DATA_HOME", elsewhere.Dir("xdg").c_str(), 1);
    // The check looks for PRINTER.LST in the current directory before the medium, so the tests
    // must start in a directory that has none.
    fs::current_path(elsewhere.Path());
  }
  void TearDown() override {
    // Leaves the temporary directory before the fixture's members are destroyed, so that the
    // process is not left standing in a directory that may be gone.
    fs::current_path(savedCwd);
    FreshModules::TearDown();
  }

  // A fresh copy of the demo medium, complete.
  void FreshMedium() {
    // fs::copy without an overwrite option fails on files that already exist, and files added by
    // an earlier case would remain, so the directory is emptied first.
    medium.Clear();
    fs::copy(DemoMedium(), medium.Path(), fs::copy_options::recursive);
    // The missing driver is filled in with a copy of DSND8.DRV, which has a header the check
    // accepts. Later changes to DSND8.DRV do not reach this copy, so a fault made there is
    // reported for one driver.
    fs::copy_file(medium.Path("DSND8.DRV"), medium.Path("DSTUDIO.DRV"));
  }

  // Runs the check in this process as the command line would: the words go through
  // ApplyHostOptions, then CheckMedium writes into memory. The options are applied anew on each
  // call, so one test can compare several ways of naming the same medium.
  CheckRun Check(const std::vector<std::string>& words) {
    // The option parser gets a full argv, so the program's name comes first.
    std::vector<std::string> all = {"setup"};
    all.insert(all.end(), words.begin(), words.end());
    std::vector<char*> argv;
    // argv points into the strings of all, which must not be added to or changed from here on,
    // since a reallocation would leave the pointers dangling.
    for (auto& w : all) argv.push_back(w.data());
    std::string error;
    CheckRun run;
    if (ApplyHostOptions(static_cast<int>(argv.size()), argv.data(), &error) !=
        HostOptionsResult::Check) {
      // ADD_FAILURE records the failure without leaving the function, hence the return: the caller
      // then gets no lines and the status -1.
      ADD_FAILURE() << "not a check: " << error;
      return run;
    }
    char* text = nullptr;
    std::size_t size = 0;
    // open_memstream sets text and size when the stream is flushed or closed, so they are read
    // after fclose. The buffer comes from malloc and belongs to the caller, who copies it into a
    // string and frees it.
    std::FILE* out = open_memstream(&text, &size);
    run.status = CheckMedium(out);
    std::fclose(out);
    std::string all_text(text, size);
    std::free(text);
    // Output of "a\nb\n" gives the two lines a and b, with no empty third one; no output at all
    // gives an empty list.
    for (std::size_t start = 0; start < all_text.size();) {
      const auto end = all_text.find('\n', start);
      run.lines.push_back(all_text.substr(start, end - start));
      start = end + 1;
    }
    return run;
  }

  // The closing line of a report, which names the medium's path: 0 gives "No problems found", 1
  // gives "1 problem found" and 2 gives "2 problems found".
  std::string CountLine(int n) const {
    if (n == 0) return "No problems found on the medium in " + medium.Path() + ".";
    return std::to_string(n) + " problem" + (n == 1 ? "" : "s") + " found on the medium in " +
           medium.Path() + ".";
  }

  TempDir medium{"check-medium-"};
  TempDir elsewhere{"check-cwd-"};
  fs::path savedCwd;
};

// Copies the demo by hand instead of calling FreshMedium, which would put in the very driver whose
// absence is expected here.
TEST_F(MediumCheckTest, TheDemoShowsOnlyItsMissingDriver) {
  medium.Clear();
  fs::copy(DemoMedium(), medium.Path(), fs::copy_options::recursive);
  const CheckRun run = Check({"--check", medium.Path()});
  // The line number is looked up in the copied SETUP.CFG, so edits to the demo that move the entry
  // do not break the test.
  const int line = LineOf(medium.Read("SETUP.CFG"), "DSTUDIO.DRV");
  EXPECT_EQ(run.lines,
            (std::vector<std::string>{
                "SETUP.CFG:" + std::to_string(line) +
                    ": the driver file DSTUDIO.DRV is not on the medium: choosing \"Studio Sound "
                    "Card (driver missing from the demo)\" shows the reinstall notice",
                CountLine(1)}));
  // Status 1 means that the medium was read and has problems; a clean one gives 0 and an
  // unreadable one 2.
  EXPECT_EQ(run.status, 1);

  // The same medium found through --medium, and through a CD-ROM's root.
  EXPECT_EQ(Check({"--check", "--medium", medium.Path()}).lines, run.lines);
  // Here the option that names the medium comes before --check, which takes no path of its own.
  // The report must be the same, down to the path in its last line.
  EXPECT_EQ(Check({"--cdrom", "E=" + medium.Path(), "--check"}).lines, run.lines);
}

// The baseline for the fault cases: since an undamaged copy gives no report, the single line each
// of them expects can come only from its own fault.
TEST_F(MediumCheckTest, ACompleteMediumIsClean) {
  FreshMedium();
  const CheckRun run = Check({"--check", medium.Path()});
  EXPECT_EQ(run.lines, std::vector<std::string>{CountLine(0)});
  EXPECT_EQ(run.status, 0);
}

// Each case makes a fresh copy, damages it, and expects exactly one report and the closing line. A
// fault with a side effect therefore has to be made so that the side effect causes no second
// report, which is why some cases change two places.
TEST_F(MediumCheckTest, EachFaultIsReportedOnItsLine) {
  using Fault = std::function<void(const TempDir&)>;
  // The tail shared by the cases in which setup rejects the printer list, quotes included.
  const std::string kInvalidList = "\"Printer setup disabled - invalid PRINTER.LST file.\"";
  // The fault changes the medium, and expected is the whole report line. {LINE} in it is filled in
  // later, because the fault itself can add or remove lines.
  const struct Case {
    const char* name;
    Fault fault;
    // Searched for after the fault is made, so it is often the damaged text itself. It is left
    // empty where the report names no line.
    const char* marker;  // the text of the line {LINE} stands for
    std::string expected;
  } cases[] = {
      {"an entry of another table's letter ends the table",
       [](const TempDir& m) {
         // The driver's name also stands in [Emulator]. It is changed there too, as a line left
         // with the old name would name a driver that the tables no longer list and could bring a
         // second report.
         Replace(m, "DDAC.DRV, -1", "MDAC.DRV, -1");
         Replace(m, "DDAC.DRV=", "MDAC.DRV=");
       },
       "MDAC.DRV",
       "SETUP.CFG:{LINE}: the DIGITAL table ends here, at a line that is no entry: entries of "
       "DIGITAL must begin with D (and comments with ;)"},
      {"a card list entry in lower case",
       [](const TempDir& m) { Replace(m, "MCARDSER.DRV, 0", "mcardser.drv, 0"); }, "mcardser",
       "SETUP.CFG:{LINE}: the MIDICARDS table ends here, at a line that is no entry: entries of "
       "MIDICARDS must begin with M (and comments with ;)"},
      {"a first entry in lower case",
       [](const TempDir& m) { Replace(m, "DSND8.DRV, 1", "dsnd8.drv, 1"); }, "dsnd8.drv",
       "SETUP.CFG:{LINE}: the first line of the DIGITAL table is skipped, as it is no entry: "
       "entries of DIGITAL must begin with D"},
      {"a blank line between entries",
       [](const TempDir& m) { Replace(m, "DSND16.DRV", "\r\nDSND16.DRV"); }, "\r\nDSND16.DRV, 2",
       "SETUP.CFG:{LINE}: the DIGITAL table ends at this blank line: the entry on line 22 and "
       "those after it are not read"},
      {"a driver missing", [](const TempDir& m) { fs::remove(m.Path("DWAVE.DRV")); }, "DWAVE.DRV",
       "SETUP.CFG:{LINE}: the driver file DWAVE.DRV is not on the medium: choosing \"Wavetable "
       "Sound Card\" shows the reinstall notice"},
      {"a blank after the driver's name",
       [](const TempDir& m) { Replace(m, "DWAVE.DRV,", "DWAVE.DRV ,"); }, "DWAVE.DRV ,",
       "SETUP.CFG:{LINE}: the driver file DWAVE.DRV  is not on the medium: choosing \"Wavetable "
       "Sound Card\" shows the reinstall notice"},
      {"a card driver missing", [](const TempDir& m) { fs::remove(m.Path("MUARTCRD.DRV")); },
       "MUARTCRD.DRV",
       "SETUP.CFG:{LINE}: the driver file MUARTCRD.DRV is not on the medium: choosing \"MIDI "
       "Interface Card\" shows the reinstall notice"},
      {"an empty driver", [](const TempDir& m) { m.Write("DWAVE.DRV", ""); }, "",
       "DWAVE.DRV: the driver file is empty: it has no first line and no header"},
      {"a driver too short for its header",
       [](const TempDir& m) { m.Write("DWAVE.DRV", m.Read("DWAVE.DRV").substr(0, 100)); }, "",
       "DWAVE.DRV: 100 bytes, too short for the header at offsets 156 to 195: setup reads the "
       "fields past the end as 0"},
      {"no port",
       [](const TempDir& m) {
         // Clears the nine words at 156, 158 and so on to 172. The loop stops before 174, where
         // the IRQ mask begins, so the report is about ports alone.
         for (std::size_t at = 156; at < 174; at += 2) PutWord(m, "DSND8.DRV", at, 0);
       },
       "",
       "DSND8.DRV: the port ranges (offsets 156 to 173) give no port: setup stores the default "
       "port 0x220 without a menu"},
      {"more ports than the menu holds",
       [](const TempDir& m) {
         // First port, last port and step: 0x200 to 0x300 by 1 is 512 to 768 with both ends
         // counted, so 257 ports. The menu holds 50, which leaves 207 out.
         PutWord(m, "DSND8.DRV", 156, 0x200);
         PutWord(m, "DSND8.DRV", 158, 0x300);
         PutWord(m, "DSND8.DRV", 160, 1);
       },
       "",
       "DSND8.DRV: the port ranges give 257 ports, more than the port menu holds (50, and 749 "
       "characters): the last 207 are left out"},
      {"a default port outside the ranges",
       [](const TempDir& m) { PutWord(m, "DSND16.DRV", 178, 0x230); }, "",
       "DSND16.DRV: the default port 0x230 (offset 178) is none of the ports the ranges give"},
      {"no IRQ but a default one", [](const TempDir& m) { PutWord(m, "DSND8.DRV", 174, 0); }, "",
       "DSND8.DRV: the IRQ mask (offset 174) gives no IRQ, yet the default IRQ is 5"},
      {"a default IRQ the mask leaves out",
       [](const TempDir& m) { PutWord(m, "DSND8.DRV", 180, 3); }, "",
       "DSND8.DRV: the default IRQ 3 (offset 180) is not among the IRQs of the IRQ mask (offset "
       "174)"},
      {"DMA bits beyond channel 7", [](const TempDir& m) { PutWord(m, "DSND16.DRV", 176, 0x01EB); },
       "",
       "DSND16.DRV: bits 8 to 15 of the DMA mask (offset 176) are set: DMA channels are 0 to 7, "
       "and setup leaves those bits out"},
      {"a preset missing", [](const TempDir& m) { fs::remove(m.Path("PRESET12.DEF")); },
       "MFMSYN.DRV",
       "SETUP.CFG:{LINE}: PRESET12.DEF is not on the medium: choosing \"FM Synthesizer Card\" "
       "deletes PRESETS.DEF instead"},
      {"a driver entry of preset 0",
       [](const TempDir& m) { Replace(m, "Card\", 20", "Card\", 0"); }, "MWAVETBL",
       "SETUP.CFG:{LINE}: MWAVETBL.DRV has preset number 0: the music selection is saved as 0, "
       "which the main menu shows as Standard PC Internal Speaker"},
      {"no card list section", [](const TempDir& m) { Replace(m, "[MIDICARDS]", "[CARDS]"); },
       "MIDICARDS, -1",
       "SETUP.CFG:{LINE}: there is no card list section [MIDICARDS]: choosing \"External "
       "synthesizer on a MIDI interface card\" ends setup with \"ERROR:  There is no midi card "
       "list in SETUP.CFG.  Fix this bug.\""},
      {"a card list name over 13 characters",
       [](const TempDir& m) {
         // Both the entry and the section header are renamed, so the section does exist under the
         // name the entry gives. The name's length, 15 characters against a limit of 13, is then
         // the one thing wrong.
         Replace(m, "MIDICARDS, -1", "MIDICARDSEXTERN, -1");
         Replace(m, "[MIDICARDS]", "[MIDICARDSEXTERN]");
       },
       "MIDICARDSEXTERN, -1",
       "SETUP.CFG:{LINE}: the card list's section name MIDICARDSEXTERN has more than 13 "
       "characters: choosing \"External synthesizer on a MIDI interface card\" ends setup with "
       "\"ERROR:  There is no midi card list in SETUP.CFG.  Fix this bug.\""},
      {"a description without quotes",
       [](const TempDir& m) {
         // Just the quotes go; the driver's name and number stay in place, so the line still
         // counts as an entry of its table.
         Replace(m, "\"16-bit Stereo Sound Card\"", "16-bit Stereo Sound Card");
       },
       "DSND16.DRV",
       "SETUP.CFG:{LINE}: the description of DSND16.DRV is empty or not in double quotes: it "
       "makes no menu line, and every later description moves up one place"},
      {"a $ in a description",
       [](const TempDir& m) { Replace(m, "8-bit Sound Card\"", "8-bit $ound Card\""); },
       "DSND8.DRV",
       "SETUP.CFG:{LINE}: the description of DSND8.DRV holds a $, which splits it into two menu "
       "lines"},
      {"a mistyped key", [](const TempDir& m) { Replace(m, "InstallName=", "InstalName="); },
       "InstalName",
       "SETUP.CFG:{LINE}: unknown key InstalName in [SETUP]: setup does not read it (did you "
       "mean InstallName?)"},
      {"two letters swapped", [](const TempDir& m) { Replace(m, "Hooks=", "Hokos="); }, "Hokos",
       "SETUP.CFG:{LINE}: unknown key Hokos in [SETUP]: setup does not read it (did you mean "
       "Hooks?)"},
      {"a key read from a longer one",
       [](const TempDir& m) { Replace(m, "Ver=1.0", "Version=1.0"); }, "Version",
       "SETUP.CFG:{LINE}: the line of Version is read as Ver's: a key line only has to begin "
       "with the key's name"},
      {"a key given twice",
       [](const TempDir& m) { Replace(m, "Hooks=", "ExeName=OTHER\r\nHooks="); }, "OTHER",
       "SETUP.CFG:{LINE}: ExeName is given again: setup reads only line 3"},
      {"a key without =", [](const TempDir& m) { Replace(m, "DestPath=", "DestPath "); },
       "DestPath", "SETUP.CFG:{LINE}: DestPath has no \"=\": setup takes the key as missing"},
      {"an indented key", [](const TempDir& m) { Replace(m, "InstallName=", " InstallName="); },
       "InstallName",
       "SETUP.CFG:{LINE}: a blank before InstallName: setup does not read this line (a key "
       "line begins in column 1)"},
      {"no SETUP section", [](const TempDir& m) { Replace(m, "[SETUP]", "[PRODUCT]"); }, "",
       "SETUP.CFG: no [SETUP] section: setup ends with \"ERROR:  Invalid ProdName field in "
       "SETUP.CFG.\""},
      {"no ProductName",
       [](const TempDir& m) { Replace(m, "ProductName=Tidepool Explorer\r\n", ""); }, "",
       "SETUP.CFG: no ProductName in [SETUP]: setup ends with \"ERROR:  Invalid ProdName field "
       "in SETUP.CFG.\""},
      {"no ExeName", [](const TempDir& m) { Replace(m, "ExeName=TIDEPOOL\r\n", ""); }, "",
       "SETUP.CFG: no ExeName in [SETUP]: setup ends with \"ERROR:  ExeName field missing in "
       "SETUP.CFG\""},
      {"an install key a standard setup needs",
       [](const TempDir& m) {
         // SetupType has to go as well: the missing Ver is reported for a standard setup, and the
         // demo is of type CDROM.
         Replace(m, "SetupType=CDROM\r\n", "");
         Replace(m, "Ver=1.0\r\n", "");
       },
       "",
       "SETUP.CFG: no Ver in [SETUP]: for a standard setup (SetupType neither CDROM nor "
       "FLOPPYBASED) the install flow ends with \"ERROR:  Ver field missing in SETUP.CFG\""},
      {"a video mode code unknown",
       [](const TempDir& m) { Replace(m, "GrafItemList=9,8", "GrafItemList=9,12"); },
       "GrafItemList",
       "SETUP.CFG:{LINE}: GrafItemList entry 12 is no video mode (1 to 9): setup shows an empty "
       "line"},
      {"a memory list entry of no number",
       [](const TempDir& m) { Replace(m, "MemItemList=2,1", "MemItemList=2,high"); }, "MemItemList",
       "SETUP.CFG:{LINE}: MemItemList entry \"high\" is 0 or no number: setup discards the whole "
       "list"},
      {"a main menu entry beyond 10", [](const TempDir& m) { Replace(m, "9,9,10", "9,9,11"); },
       "MainMenuItemList",
       "SETUP.CFG:{LINE}: MainMenuItemList entry 11 is no main-menu entry (1 to 10): setup is "
       "not supported"},
      {"a main menu with nothing above 5",
       [](const TempDir& m) { Replace(m, "1,1,2,3,6,7,9,9,10", "1,1,2,3"); }, "MainMenuItemList",
       "SETUP.CFG:{LINE}: MainMenuItemList has no entry above 5, where the sound and music "
       "entries go: setup ends with \"ERROR:  Invalid MainMenuItemList field in SETUP.CFG.\""},
      {"a DiskSpace of no number",
       [](const TempDir& m) { Replace(m, "DiskSpace=400", "DiskSpace=lots"); }, "DiskSpace",
       "SETUP.CFG:{LINE}: DiskSpace \"lots\" is not a number: the install flow reads it as 0 "
       "kilobytes"},
      {"an added file missing", [](const TempDir& m) { fs::remove(m.Path("ORDER.TXT")); },
       "AddFiles",
       "SETUP.CFG:{LINE}: AddFiles entry \"ORDER.TXT\" is not on the medium: the install cannot "
       "copy it"},
      {"an added file above the medium",
       [](const TempDir& m) { Replace(m, "ORDER.TXT,", "ORDER.TXT,..\\X.TXT,"); }, "AddFiles",
       "SETUP.CFG:{LINE}: AddFiles entry \"..\\X.TXT\" is refused: it names a drive, a root or "
       "\"..\", and the install copies only files below the program directory"},
      {"an added file on a drive",
       [](const TempDir& m) { Replace(m, "ORDER.TXT,", "C:ORDER.TXT,"); }, "AddFiles",
       "SETUP.CFG:{LINE}: AddFiles entry \"C:ORDER.TXT\" is refused: it names a drive, a root or "
       "\"..\", and the install copies only files below the program directory"},
      {"a batch file of a long name",
       [](const TempDir& m) { Replace(m, "TIDEPOOL,TPTOUR", "TIDEPOOL,TPTOURING"); }, "AddBatchs",
       "SETUP.CFG:{LINE}: AddBatchs entry \"TPTOURING\" is refused: not a DOS name of 1 to 8 "
       "characters without an extension"},
      {"a batch file whose program is not on the medium",
       [](const TempDir& m) { fs::remove(m.Path("TPTOUR.BAT")); }, "AddBatchs",
       "SETUP.CFG:{LINE}: AddBatchs entry \"TPTOUR\": no TPTOUR.COM, TPTOUR.EXE or TPTOUR.BAT on "
       "the medium for its batch file to start"},
      {"ExeName not among the batch files",
       [](const TempDir& m) { Replace(m, "AddBatchs=TIDEPOOL,TPTOUR", "AddBatchs=TPTOUR"); },
       "ExeName",
       "SETUP.CFG:{LINE}: ExeName TIDEPOOL is not in AddBatchs: the install's final message "
       "says to type it, but no TIDEPOOL.BAT is written"},
      {"a SETUP.CFG over its size",
       [](const TempDir& m) {
         // The 70,000 added bytes exceed the limit of 65,534 by themselves, whatever the demo's
         // own size. The expected total is computed from the demo's file, so editing that file
         // does not break the case.
         m.Write("SETUP.CFG", m.Read("SETUP.CFG") + std::string(70000, ';'));
       },
       "",
       "SETUP.CFG: " + std::to_string(70000 + fs::file_size(DemoMedium() / "SETUP.CFG")) +
           " bytes, more than the 65,534 a SETUP.CFG may hold: setup ends with \"ERROR:  "
           "Couldn't find SETUP.CFG.\""},
      {"a line over its capacity",
       [](const TempDir& m) {
         // The semicolon and 600 dashes make 601 characters. The long line is a comment, so
         // cutting it at 511 loses no entry and the length is the one thing to report.
         Replace(m, "[DIGITAL]", ";" + std::string(600, '-') + "\r\n\r\n[DIGITAL]");
       },
       ";--",
       "SETUP.CFG:{LINE}: 601 characters, more than the 511 a line holds: the rest is skipped"},
      {"a section read for a longer one", [](const TempDir& m) { Replace(m, "[MIDI]", "[MIDI2]"); },
       "[MIDI2]",
       "SETUP.CFG:{LINE}: [MIDI2] is read as the section MIDI: section names are compared over "
       "the length of the name asked for, so a [MIDI] section has to come before it"},
      {"a table over its capacity",
       [](const TempDir& m) {
         // 7 entries and 45 more: the 50th entry and those after it are left out.
         std::string more;
         // The table holds 49 entries. With 7 already there, DNONE42 is the 49th and DNONE43 the
         // 50th, which is why the marker is DNONE43. The new entries name no .DRV file, so they
         // cause no reports of missing drivers.
         for (int n = 1; n <= 45; ++n)
           more += "\r\nDNONE" + std::to_string(n) + ", -3, \"No Sound " + std::to_string(n) + "\"";
         // The new lines follow directly on the DNONE entry with no blank line between, as a blank
         // line would end the table before they are read.
         Replace(m, "DNONE, -3, \"No Sound\"", "DNONE, -3, \"No Sound\"" + more);
       },
       "DNONE43,",
       "SETUP.CFG:{LINE}: the DIGITAL table is full here (49 entries, 699 characters of file "
       "names, 3,299 of descriptions): this entry and those after it are left out"},
      {"a NUL byte in a line",
       [](const TempDir& m) { Replace(m, "Hooks=TPSOUND", std::string("Hooks=TPS\0UND", 14)); },
       "Hooks", "SETUP.CFG:{LINE}: a NUL byte ends this line for every reader"},
      {"a printer list cut short",
       [](const TempDir& m) { m.Write("PRINTER.LST", m.Read("PRINTER.LST").substr(0, 40)); }, "",
       "PRINTER.LST: its count says 14 printers, but the file ends before the last name's NUL: "
       "setup shows " +
           kInvalidList},
      {"a printer list without its companion table",
       [](const TempDir& m) {
         // Takes the last word off the file. A count of 14 asks for 15 words after the names, so
         // 14 remain; the names themselves are untouched, which sets this case apart from the list
         // cut short at 40 bytes.
         const std::string list = m.Read("PRINTER.LST");
         m.Write("PRINTER.LST", list.substr(0, list.size() - 2));
       },
       "",
       "PRINTER.LST: the companion table after the names is shorter than the 15 words its count "
       "asks for: setup shows " +
           kInvalidList},
      {"a printer list of one byte", [](const TempDir& m) { m.Write("PRINTER.LST", "x"); }, "",
       "PRINTER.LST: 1 bytes, too short for its count: setup shows " + kInvalidList},
      {"a printer list over its size",
       [](const TempDir& m) {
         // As with SETUP.CFG, the added bytes alone pass the limit, here 65,535, and the expected
         // size follows the demo's file.
         m.Write("PRINTER.LST", m.Read("PRINTER.LST") + std::string(70000, 'x'));
       },
       "",
       "PRINTER.LST: " + std::to_string(70000 + fs::file_size(DemoMedium() / "PRINTER.LST")) +
           " bytes, more than the 65,535 a printer list may hold: setup shows " + kInvalidList},
      {"an [Emulator] line of another form",
       [](const TempDir& m) { Replace(m, "DDAC.DRV=none", "DDAC.DRV none"); }, "DDAC.DRV none",
       "SETUP.CFG:{LINE}: \"DDAC.DRV none\" is no line of the form NAME.DRV=KIND: the emulator "
       "profile leaves it out"},
      {"an [Emulator] card of no known kind",
       [](const TempDir& m) { Replace(m, "DSND8.DRV=sbpro1", "DSND8.DRV=sb32"); }, "=sb32",
       "SETUP.CFG:{LINE}: \"sb32\" is no card the emulator profile knows: the kinds are sb1, "
       "sb2, sbpro1, sbpro2, sb16, gb, gus, adlib, mpu401 or none"},
      {"an [Emulator] driver no table names",
       [](const TempDir& m) { Replace(m, "DDAC.DRV=none", "DPHONE.DRV=none"); }, "DPHONE",
       "SETUP.CFG:{LINE}: DPHONE.DRV is a driver no DIGITAL or MIDI table and no card list "
       "names"},
      {"no printer list", [](const TempDir& m) { fs::remove(m.Path("PRINTER.LST")); }, "",
       "PRINTER.LST: not in the current directory nor on the medium, and MainMenuItemList has a "
       "6: setup shows \"Printer setup disabled - missing PRINTER.LST file.\""},
  };
  for (const Case& c : cases) {
    // Adds the case's name to any failure below, including one raised inside Replace, where the
    // line of the failure alone would not tell which case was running.
    SCOPED_TRACE(c.name);
    // Copied anew for each case, because the faults change files in place and would otherwise add
    // up.
    FreshMedium();
    // Comes before the line lookup below, which must see the damaged SETUP.CFG: a blank line or a
    // long comment put in moves the lines after it.
    c.fault(medium);
    std::string expected = c.expected;
    const auto at = expected.find("{LINE}");
    if (at != std::string::npos) {
      const int line = LineOf(medium.Read("SETUP.CFG"), c.marker);
      // A marker that is not found gives 0. The ASSERT stops the whole test at that point, so the
      // cases after it do not run.
      ASSERT_GT(line, 0) << c.marker;
      // Replaces the 6 characters of {LINE} with the number.
      expected.replace(at, 6, std::to_string(line));
    }
    const CheckRun run = Check({"--check", medium.Path()});
    // The closing line is part of the comparison, so the count the check prints must agree with
    // the reports it made.
    EXPECT_EQ(run.lines, (std::vector<std::string>{expected, CountLine(1)}));
    EXPECT_EQ(run.status, 1);
  }
}

// Each entry that names a missing preset is reported, also where two share it.
TEST_F(MediumCheckTest, APresetTwoEntriesShareIsReportedOnBoth) {
  FreshMedium();
  // Two entries of SETUP.CFG use this one preset, so a single missing file has to give two
  // reports.
  fs::remove(medium.Path("PRESET41.DEF"));
  const std::string cfg = medium.Read("SETUP.CFG");
  // Builds the expected report for one entry: marker finds its line, and description is the menu
  // text that the report quotes. The cfg it captures is not changed afterwards, so the numbers fit
  // the file being checked.
  auto missing = [&](const char* marker, const char* description) {
    return "SETUP.CFG:" + std::to_string(LineOf(cfg, marker)) +
           ": PRESET41.DEF is not on the medium: choosing \"" + description +
           "\" deletes PRESETS.DEF instead";
  };
  const CheckRun run = Check({"--check", medium.Path()});
  // The order matters: the reports are expected in this sequence, followed by a count of 2, so the
  // entries are counted rather than the missing files.
  EXPECT_EQ(run.lines,
            (std::vector<std::string>{
                missing("MGENMIDI.DRV", "General MIDI device"),
                missing("MIDICARDS, -1", "External synthesizer on a MIDI interface card"),
                CountLine(2)}));
}

TEST_F(MediumCheckTest, AnUnreadableDriverIsReported) {
  FreshMedium();
  // The file still exists but nobody has permission to read it. That must give a report of its
  // own, not the one for a driver that is not on the medium.
  fs::permissions(medium.Path("DSND16.DRV"), fs::perms::none);
  // Root reads through permissions: the check runs as an ordinary user.
  const std::string said = testsupport::RunAsOrdinaryUser(medium.Path(), [&] {
    // The lines are joined into one string, newline after each, because the helper hands back the
    // text that this function returns.
    std::string text;
    for (const std::string& line : Check({"--check", medium.Path()}).lines) text += line + "\n";
    return text;
  });
  // The report begins with the driver's name and no SETUP.CFG line, since the fault lies in the
  // file and not in the entry. The comparison also shows that no second complaint, such as one
  // about the header, is made for the same file.
  EXPECT_EQ(said, "DSND16.DRV: the driver file cannot be read: setup cannot copy it\n" +
                      CountLine(1) + "\n");
}

TEST_F(MediumCheckTest, DeviceNamesAndNonNamesAreRefusedAsBatchFiles) {
  // The spellings mix upper and lower case on purpose: a device name is refused in either, and the
  // report repeats it as it was written. COM1, com9, LPT1 and LPT9 are the ends of the numbered
  // ranges.
  for (const char* stem : {"CON", "prn", "Aux", "NUL", "COM1", "com9", "LPT1", "LPT9", "CLOCK$"}) {
    SCOPED_TRACE(stem);
    FreshMedium();
    // The name goes between two good entries, so the report has to single it out. TIDEPOOL stays
    // in the list, as the check would otherwise complain that ExeName is not in AddBatchs.
    Replace(medium, "TIDEPOOL,TPTOUR", std::string("TIDEPOOL,") + stem + ",TPTOUR");
    const int line = LineOf(medium.Read("SETUP.CFG"), "AddBatchs");
    const CheckRun run = Check({"--check", medium.Path()});
    // One report per name: a refused entry is not also reported for having no program on the
    // medium, although no such file was made.
    EXPECT_EQ(run.lines, (std::vector<std::string>{
                             "SETUP.CFG:" + std::to_string(line) + ": AddBatchs entry \"" + stem +
                                 "\" is refused: it is the name of a DOS device, not "
                                 "a file",
                             CountLine(1)}));
  }
  // Names that only begin like a device are plain names.
  FreshMedium();
  // Each name needs a program on the medium, or its entry would be reported for the lack of one.
  // An empty file is enough, and the three files cover the three extensions that the check looks
  // for.
  for (const char* program : {"COM10.BAT", "CONSOLE.EXE", "LPT0.COM"}) medium.Write(program, "");
  Replace(medium, "TIDEPOOL,TPTOUR", "TIDEPOOL,COM10,CONSOLE,LPT0,TPTOUR");
  // A clean result shows that the device names are compared whole: COM10 is not taken for COM1,
  // nor CONSOLE for CON, and LPT0 lies outside the range 1 to 9.
  EXPECT_EQ(Check({"--check", medium.Path()}).lines, std::vector<std::string>{CountLine(0)});
}

TEST_F(MediumCheckTest, AMediumItCannotReadIsStatusTwo) {
  // The directory exists but holds no SETUP.CFG. This differs from a medium with problems: the
  // status is 2 and the report stays empty, without even the closing line.
  const CheckRun empty = Check({"--check", elsewhere.Dir("empty")});
  EXPECT_EQ(empty.status, 2);
  EXPECT_TRUE(empty.lines.empty());
  // A path that does not exist ends with the same status as an empty directory.
  const CheckRun none = Check({"--check", elsewhere.Path("nowhere")});
  EXPECT_EQ(none.status, 2);
}

TEST_F(MediumCheckTest, ThePrinterListOfTheCurrentDirectoryComesFirst) {
  FreshMedium();
  // A drive for the current directory, with a list cut short there.
  elsewhere.Write("work/PRINTER.LST", "x");
  // Moves into the directory with the one-byte list; TearDown goes back to the directory saved at
  // the start.
  fs::current_path(elsewhere.Path("work"));
  const CheckRun run = Check({"--drive", "C=" + elsewhere.Path("work"), "--check", medium.Path()});
  // The list on the medium is intact, so this report can come only from the one in the current
  // directory. An intact copy on the medium does not make up for it, and the closing line still
  // names the medium.
  EXPECT_EQ(run.lines,
            (std::vector<std::string>{"PRINTER.LST: 1 bytes, too short for its count: setup "
                                      "shows \"Printer setup disabled - invalid PRINTER.LST "
                                      "file.\"",
                                      CountLine(1)}));
  // --check writes nothing, there or on the medium.
  EXPECT_FALSE(elsewhere.Exists("work/SETUP.DAT"));
  // SETUP.DAT is looked for in both places, the current directory and the medium.
  EXPECT_FALSE(medium.Exists("SETUP.DAT"));
}

}  // namespace
