// Bad inputs through the real program, one row each: truncated, oversized and
// over-capacity files, binary junk, missing keys, a directory or a FIFO where
// a file should be, an unreadable file, a full disk (a file-size limit) and a
// drive folder that goes away. Each row states what the user is shown, and
// every row checks that no file of the user's changed and none was left
// behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/demo_medium.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/pty_session.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const char kTitle[] = " Specify Hardware Configuration ";

// Every entry under dir: a file's bytes, or what else it is.
std::map<std::string, std::string> Contents(const std::string& dir) {
  std::map<std::string, std::string> seen;
  std::error_code ignored;
  if (!fs::exists(dir, ignored)) return seen;
  for (const auto& entry : fs::recursive_directory_iterator(dir, ignored)) {
    const std::string name = fs::relative(entry.path(), dir).string();
    const auto status = entry.symlink_status();
    if (fs::is_regular_file(status)) {
      seen[name] = ReadHostFile(entry.path().string());
    } else {
      seen[name] = fs::is_directory(status) ? "<directory>" : "<other>";
    }
  }
  return seen;
}

// Bytes that are no text and no list: a fixed pseudo-random stream.
std::string Junk(std::size_t size) {
  std::string bytes(size, '\0');
  uint32_t x = 2463534242u;
  for (auto& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<char>(x);
  }
  return bytes;
}

std::string SetupCfgWithout(const std::string& cfg, const std::string& key) {
  std::string out;
  std::size_t at = 0;
  while (at < cfg.size()) {
    std::size_t end = cfg.find('\n', at);
    end = end == std::string::npos ? cfg.size() : end + 1;
    const std::string line = cfg.substr(at, end - at);
    if (line.rfind(key, 0) != 0) out += line;
    at = end;
  }
  return out;
}

struct Row {
  const char* name;
  // Makes the bad input in the medium (D:, SETUP.CFG) or the work folder (C:,
  // PRINTER.LST and SETUP.DAT).
  std::function<void(const TempDir& medium, const TempDir& work)> prepare;
  const char* shows;  // what the user gets: the message, the notice or the fallback screen
  // Once the main menu is up: something done to the folders, then keys, each
  // group typed once the text after it shows.
  std::function<void(const TempDir& medium, const TempDir& work)> atMenu = nullptr;
  std::vector<std::pair<std::string, const char*>> keys = {};
  bool unprivileged = false;    // run as an ordinary user, for whom mode 000 means unreadable
  bool smallFileLimit = false;  // no file may grow past 20 bytes: the disk is "full"
  bool workGone = false;        // the work folder was taken away and must stay away
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// Esc on the main menu, then Y to the exit question: leave and save.
const std::vector<std::pair<std::string, const char*>> kLeaveAndSave = {{"\x1b", "(Y or N)"},
                                                                        {"y", nullptr}};

class BadInputTest : public DemoMediumTest, public ::testing::WithParamInterface<Row> {};

TEST_P(BadInputTest, ShowsItsMessageAndChangesNoFile) {
  const Row& row = GetParam();
  // The user's previous selections are there, so that a row that saves or
  // fails to save shows whether they were kept.
  work_.Write("SETUP.DAT", std::string(32, '\0'));
  work_.Write("CONFIG.DAT", std::string(32, '\x01'));
  row.prepare(medium_, work_);
  const auto mediumBefore = Contents(medium_.Path());
  const auto workBefore = Contents(work_.Path());

  PtyOptions options = SetupOptions({"NOINIT"});
  std::vector<std::string> wrapper;
  // Root reads through permissions: an ordinary user runs a copy of the
  // program that it can reach wherever the build lies, on folders it owns.
  TempDir bin("e2e-bin-");
  if (row.unprivileged && geteuid() == 0) {
    fs::copy_file(SETUP_BIN, bin.Path("setup"));
    options.program = bin.Path("setup");
    for (const std::string& dir : {medium_.Path(), work_.Path(), bin.Path()}) {
      ASSERT_EQ(chown(dir.c_str(), testsupport::kNobody, testsupport::kNobody), 0);
      for (const auto& entry : fs::recursive_directory_iterator(dir))
        ASSERT_EQ(lchown(entry.path().c_str(), testsupport::kNobody, testsupport::kNobody), 0);
    }
    wrapper = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  }
  if (row.smallFileLimit) wrapper.insert(wrapper.begin(), {"/usr/bin/prlimit", "--fsize=20"});
  if (!wrapper.empty()) {
    wrapper.push_back(options.program);
    options.args.insert(options.args.begin(), wrapper.begin() + 1, wrapper.end());
    options.program = wrapper.front();
  }
  {
    PtySession session(options);
    ASSERT_TRUE(session.Started());
    if (row.atMenu || !row.keys.empty()) {
      ASSERT_TRUE(session.WaitForText(kTitle, 20000)) << session.ScreenText();
      if (row.atMenu) row.atMenu(medium_, work_);
      for (const auto& [keys, next] : row.keys) {
        session.SendKeys(keys);
        if (next) {
          ASSERT_TRUE(session.WaitForText(next, 20000)) << session.ScreenText();
        }
      }
    }
    EXPECT_TRUE(session.WaitForText(row.shows, 20000)) << session.ScreenText();
  }
  EXPECT_EQ(Contents(medium_.Path()), mediumBefore);
  EXPECT_EQ(Contents(work_.Path()), row.workGone ? decltype(workBefore){} : workBefore);
  if (row.workGone) {
    EXPECT_FALSE(work_.Exists(""));
  }
}

const std::string kCfg = [] { return ReadHostFile((DemoMedium() / "SETUP.CFG").string()); }();

// A MIDI table of 60 entries: more than a table holds.
std::string OverfullMidiTable() {
  std::string cfg = kCfg;
  std::string lines;
  for (int i = 1; i <= 60; ++i)
    lines += "MFMSYN.DRV, 2, \"FM synthesizer number " + std::to_string(i) + "\", 12\r\n";
  const auto at = cfg.find("[MIDI]");
  return cfg.substr(0, cfg.find("\n", at) + 1) + lines + cfg.substr(cfg.find("\n", at) + 1);
}

const Row kRows[] = {
    {"TruncatedSetupDat",
     [](const TempDir&, const TempDir& work) { work.Write("SETUP.DAT", std::string(31, '\0')); },
     "ERROR:  Couldn't read configuration file.  Please delete SETUP.DAT."},
    {"OversizedSetupDatReadsItsFirst32Bytes",
     [](const TempDir&, const TempDir& work) { work.Write("SETUP.DAT", std::string(4096, '\0')); },
     kTitle},
    {"OversizedSetupCfg",
     [](const TempDir& medium, const TempDir&) {
       medium.Write("SETUP.CFG", kCfg + std::string(70000, ';'));
     },
     "ERROR:  Couldn't find SETUP.CFG."},
    {"OverCapacityDriverTableKeepsWhatFits",
     [](const TempDir& medium, const TempDir&) { medium.Write("SETUP.CFG", OverfullMidiTable()); },
     // The music menu ends with the last entry that fits; End goes there.
     "FM synthesizer number 49",
     nullptr,
     {{"\x1bOB\x1bOB\x1bOB\x1bOB\r", "FM synthesizer number 1"}, {"\x1bOF", nullptr}}},
    {"OverCapacityPrinterList",
     [](const TempDir&, const TempDir& work) {
       work.Write("PRINTER.LST", std::string("\xff\x7f", 2) + std::string(70000, 'P'));
     },
     "Printer setup disabled - invalid PRINTER.LST file."},
    {"JunkSetupCfg",
     [](const TempDir& medium, const TempDir&) { medium.Write("SETUP.CFG", Junk(3000)); },
     "ERROR:  Invalid ProdName field in SETUP.CFG."},
    {"JunkPrinterList",
     [](const TempDir&, const TempDir& work) { work.Write("PRINTER.LST", Junk(3000)); },
     "Printer setup disabled - invalid PRINTER.LST file."},
    {"JunkSetupDatShowsTheMenu",
     [](const TempDir&, const TempDir& work) { work.Write("SETUP.DAT", Junk(32)); }, kTitle},
    {"MissingKey",
     [](const TempDir& medium, const TempDir&) {
       medium.Write("SETUP.CFG", SetupCfgWithout(kCfg, "ExeName"));
     },
     "ERROR:  ExeName field missing in SETUP.CFG"},
    {"DirectoryForPrinterList",
     [](const TempDir&, const TempDir& work) {
       fs::remove(work.Path("PRINTER.LST"));
       work.Dir("PRINTER.LST");
     },
     "Printer setup disabled - missing PRINTER.LST file."},
    {"FifoForPrinterList",
     [](const TempDir&, const TempDir& work) {
       fs::remove(work.Path("PRINTER.LST"));
       ASSERT_EQ(mkfifo(work.Path("PRINTER.LST").c_str(), 0644), 0);
     },
     "Printer setup disabled - missing PRINTER.LST file."},
    {"UnreadablePrinterList",
     [](const TempDir&, const TempDir& work) { chmod(work.Path("PRINTER.LST").c_str(), 0); },
     "Printer setup disabled - missing PRINTER.LST file.",
     nullptr,
     {},
     true},
    {"FullDiskKeepsThePreviousFiles", [](const TempDir&, const TempDir&) {},
     "ERROR: Couldn't write configuration file.", nullptr, kLeaveAndSave, false, true},
    {"DriveFolderGoneAtSave", [](const TempDir&, const TempDir&) {}, "Drive C: not ready.",
     [](const TempDir&, const TempDir& work) {
       work.Clear();
       fs::remove(work.Path());
     },
     kLeaveAndSave, false, false, true},
};

INSTANTIATE_TEST_SUITE_P(Table, BadInputTest, ::testing::ValuesIn(kRows),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
