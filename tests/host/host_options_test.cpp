#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "setup/dos/dos_drives.h"
#include "setup/host/command_line.h"
#include "setup/host/host_options.h"
#include "tests/support/fresh_modules.h"
#include "tests/support/temp_dir.h"

namespace {

// Keeps the process-wide settings these tests change, the current directory and XDG_DATA_HOME, and
// puts them back afterwards.
class HostOptionsTest : public testsupport::FreshModules {
 protected:
  void SetUp() override {
    savedCwd = std::filesystem::current_path();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An unset variable and an empty one are different to restore, so the text alone is not enough
    // and hadXdg remembers which it was.
    savedXdg = xdg ? xdg : "";
    hadXdg = xdg != nullptr;
    // Must be set before a Run, so that the default drive C: is looked for and made inside the
    // temporary tree and not in the user's own data folder.
    setenv("XDG_DATA_HOME", tree.Dir("xdg").c_str(), 1);
    tree.Dir("c/GAMES");
    tree.Dir("cd");
    tree.Dir("elsewhere");
    // A directory that the tests map only on purpose. With it current, the host's place is
    // normally on no DOS drive and the medium's root becomes current.
    std::filesystem::current_path(tree.Path("elsewhere"));
  }
  void TearDown() override {
    // Leaves the tree while it still exists; the TempDir member is destroyed only after this
    // method has run.
    std::filesystem::current_path(savedCwd);
    if (hadXdg) {
      setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    FreshModules::TearDown();
  }

  // Runs the options with "setup" in front; words may name tree paths as @dir.
  HostOptionsResult Run(std::vector<std::string> words) {
    words.insert(words.begin(), "setup");
    std::vector<char*> argv;
    for (auto& w : words) {
      // What stands before the @ is kept and what follows is taken as a path in the tree:
      // "A=@a,ro" becomes "A=", the path of a, and ",ro" still at the end. Only the first @ in a
      // word is replaced.
      const size_t at = w.find('@');
      if (at != std::string::npos) w = w.substr(0, at) + tree.Path(w.substr(at + 1));
      // The pointer goes into the string held by words, so it is taken after the replacement, and
      // words must not grow from here on. Both live until ApplyHostOptions has returned.
      argv.push_back(w.data());
    }
    // A test may call Run several times; clearing both results keeps an earlier message or a
    // switched-off mouse from being taken for the outcome of this call.
    error.clear();
    terminal = TerminalOptions{};
    return ApplyHostOptions(static_cast<int>(argv.size()), argv.data(), &error, &terminal);
  }

  std::vector<std::string> DosArgs() {
    std::vector<std::string> args;
    for (int i = 0; i < DosArgCount(); ++i) args.push_back(DosArg(i));
    return args;
  }

  TempDir tree;
  std::string error;
  TerminalOptions terminal;
  std::filesystem::path savedCwd;
  std::string savedXdg;
  bool hadXdg = false;
};

// Each row breaks one rule: no value, no "=", no such directory, a letter of the wrong kind for
// the option, a letter given twice whatever its case, or an unknown option. ",ro" is no suffix for
// --drive, so "C=@c,ro" names a directory that does not exist.
TEST_F(HostOptionsTest, RejectsMalformedOptions) {
  const std::vector<std::vector<std::string>> cases = {
      {"--drive"},
      {"--drive", "C"},
      {"--drive", "C:@c"},
      {"--drive", "C=@missing"},
      {"--drive", "A=@c"},
      {"--cdrom", "B=@cd"},
      {"--floppy", "C=@c"},
      {"--drive", "C=@c,ro"},
      {"--drive", "C=@c", "--cdrom", "c=@cd"},
      {"--medium", "@missing"},
      {"--bogus"},
  };
  for (const auto& words : cases) {
    EXPECT_EQ(Run(words), HostOptionsResult::Error)
        << words[0] << " " << (words.size() > 1 ? words[1] : "");
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(Run({"Install", "--help"}), HostOptionsResult::Help);
}

TEST_F(HostOptionsTest, MapsDrivesAndPassesTheRestToTheProgram) {
  tree.Dir("a");
  ASSERT_EQ(Run({"--drive", "c=@c", "Install", "--floppy", "A=@a,ro", "--medium", "@cd", "--",
                 "--drive", "NOINIT"}),
            HostOptionsResult::Ok)
      << error;
  EXPECT_EQ(DosArgs(), (std::vector<std::string>{"D:\\SETUP.EXE", "Install", "--drive", "NOINIT"}));
  EXPECT_EQ(DriveEntry(2).kind, DriveKind::HardDisk);
  EXPECT_EQ(DriveEntry(0).kind, DriveKind::Floppy);
  EXPECT_TRUE(DriveEntry(0).writeProtected);
  // A medium on no mapped drive is a read-only drive of its own.
  EXPECT_EQ(DriveEntry(3).kind, DriveKind::CdRom);
  EXPECT_EQ(DriveEntry(3).hostRoot, tree.Path("cd"));
  // The host's current directory is on no drive: the root of C: is current.
  EXPECT_EQ(CurrentDrive(), 2);
  EXPECT_EQ(DriveEntry(2).currentDir, "");
}

TEST_F(HostOptionsTest, NoMouseIsTheTerminalsAndTheProgramDoesNotSeeIt) {
  ASSERT_EQ(Run({"--medium", "@cd", "NOINIT"}), HostOptionsResult::Ok) << error;
  // The first run shows that the mouse is on by default; without it the false below could come
  // from a default as well as from the option.
  EXPECT_TRUE(terminal.mouse);
  // The option appears on both sides of "--": the first switches the mouse off and is dropped, the
  // second is the program's and must survive.
  ASSERT_EQ(Run({"--no-mouse", "--medium", "@cd", "NOINIT", "--", "--no-mouse"}),
            HostOptionsResult::Ok)
      << error;
  EXPECT_FALSE(terminal.mouse);
  EXPECT_EQ(DosArgs(), (std::vector<std::string>{"D:\\SETUP.EXE", "NOINIT", "--no-mouse"}));
}

TEST_F(HostOptionsTest, MediumOnAMappedDriveKeepsItsPlace) {
  tree.Dir("c/Cd");
  // The host stands in GAMES below C:, and that place becomes the current DOS directory even
  // though the medium lies in another folder of the same drive.
  std::filesystem::current_path(tree.Path("c/GAMES"));
  ASSERT_EQ(Run({"--drive", "C=@c", "--medium", "@c/Cd"}), HostOptionsResult::Ok) << error;
  EXPECT_EQ(DosArgs(), std::vector<std::string>{"C:\\CD\\SETUP.EXE"});
  EXPECT_FALSE(DriveExists(3));
  EXPECT_EQ(CurrentDrive(), 2);
  EXPECT_EQ(DriveEntry(2).currentDir, "GAMES");

  // D: taken by another directory: the medium gets the next free letter.
  tree.Dir("other");
  ASSERT_EQ(Run({"--drive", "C=@c", "--cdrom", "D=@other", "--medium", "@cd"}),
            HostOptionsResult::Ok)
      << error;
  EXPECT_EQ(DosArg(0), std::string("E:\\SETUP.EXE"));
  EXPECT_EQ(DriveEntry(3).kind, DriveKind::CdRom);

  // A medium DOS cannot name on its drive is a drive of its own.
  tree.Dir("c/Long Name");
  ASSERT_EQ(Run({"--drive", "C=@c", "--medium", "@c/Long Name"}), HostOptionsResult::Ok);
  EXPECT_EQ(DosArg(0), std::string("D:\\SETUP.EXE"));
}

TEST_F(HostOptionsTest, ACdRomHoldingSetupCfgIsTheMediumWithoutMedium) {
  tree.Write("cd/SETUP.CFG", "[SETUP]");
  tree.Dir("other");
  // E: comes first but holds no SETUP.CFG, so the choice of F: shows that the contents decide and
  // not the order.
  ASSERT_EQ(Run({"--cdrom", "E=@other", "--cdrom", "F=@cd", "--drive", "C=@c"}),
            HostOptionsResult::Ok)
      << error;
  EXPECT_EQ(DosArg(0), std::string("F:\\SETUP.EXE"));
  EXPECT_EQ(SetupCfgNotFoundHint(), "");

  // --medium still wins; a medium without SETUP.CFG is named in the hint.
  ASSERT_EQ(Run({"--cdrom", "F=@cd", "--medium", "@other"}), HostOptionsResult::Ok) << error;
  EXPECT_EQ(DosArg(0), std::string("D:\\SETUP.EXE"));
  EXPECT_EQ(SetupCfgNotFoundHint(), "setup: no SETUP.CFG in " + tree.Path("other") +
                                        "; --medium DIR names the folder that holds it");

  // Nothing holds it: every folder looked in is named.
  ASSERT_EQ(Run({"--cdrom", "E=@other"}), HostOptionsResult::Ok) << error;
  const std::string hint = SetupCfgNotFoundHint();
  for (const std::string& part :
       {tree.Path("other") + " (--cdrom E:)", tree.Path("elsewhere") + " (the current directory)",
        std::string("(the program's folder)"), std::string("--medium DIR")})
    EXPECT_NE(hint.find(part), std::string::npos) << hint << "\nlacks: " << part;
}

TEST_F(HostOptionsTest, AReadOnlyCurrentDirectoryIsRefused) {
  tree.Dir("c/Cd");
  const struct {
    std::vector<std::string> words;
    std::string cwd;
    std::string shown;  // the folder the refusal names, "" for none
  } cases[] = {
      // The host's current directory on no drive: the root of the product's C:.
      {{"--medium", "@cd"}, "elsewhere", ""},
      {{"--drive", "C=@c", "--medium", "@cd"}, "c/GAMES", ""},
      {{"--drive", "C=@c", "--cdrom", "D=@cd"}, "cd", "cd"},
      {{"--drive", "C=@c", "--floppy", "A=@elsewhere,ro", "--medium", "@cd"},
       "elsewhere",
       "elsewhere"},
      {{"--drive", "C=@c", "--floppy", "A=@elsewhere", "--medium", "@cd"}, "elsewhere", ""},
      // Inside a writable drive the medium takes writes too.
      {{"--drive", "C=@c", "--medium", "@c/Cd"}, "c/Cd", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    std::filesystem::current_path(tree.Path(c.cwd));
    ASSERT_EQ(Run(c.words), HostOptionsResult::Ok) << error;
    const std::string refusal = ReadOnlyStartRefusal();
    EXPECT_EQ(!refusal.empty(), !c.shown.empty()) << refusal;
    if (!c.shown.empty()) {
      EXPECT_NE(refusal.find("(" + tree.Path(c.shown) + ") is on a read-only drive"),
                std::string::npos)
          << refusal;
    }
  }
}

TEST_F(HostOptionsTest, DriveCIsOneFolderPerProductMadeOnFirstUseOnly) {
  tree.Write("cd/SETUP.CFG", "[SETUP]\r\nExeName= TIDEPOOL \r\n");
  tree.Write("other/SETUP.CFG", "[SETUP]\r\nExeName=../Odd\r\n");
  const std::string folder = tree.Path("xdg/dos-setup/TIDEPOOL");
  ASSERT_EQ(Run({"--medium", "@cd"}), HostOptionsResult::Ok);
  EXPECT_EQ(MediumExeName(), "TIDEPOOL");
  EXPECT_EQ(DefaultDriveCFolder(), folder);
  EXPECT_FALSE(DriveExists(2));
  EXPECT_FALSE(std::filesystem::exists(folder));
  // Started from a folder on no drive: the root of C:, made now.
  ASSERT_TRUE(CreateDefaultDrives(&error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(DriveEntry(2).hostRoot, folder);
  EXPECT_EQ(CurrentDrive(), 2);
  EXPECT_EQ(DriveEntry(2).currentDir, "");
  EXPECT_TRUE(std::filesystem::is_empty(tree.Path("elsewhere")));

  // Another product has a C: of its own; its name is made a plain folder name.
  ASSERT_EQ(Run({"--medium", "@other"}), HostOptionsResult::Ok);
  EXPECT_EQ(DefaultDriveCFolder(), tree.Path("xdg/dos-setup/___Odd"));

  // Once it exists it is mapped straight away, and the host's current
  // directory inside it becomes current.
  std::filesystem::create_directories(folder + "/Product");
  std::filesystem::current_path(folder + "/Product");
  ASSERT_EQ(Run({"--medium", "@cd"}), HostOptionsResult::Ok);
  EXPECT_EQ(CurrentDrive(), 2);
  EXPECT_EQ(DriveEntry(2).currentDir, "PRODUCT");

  // An explicit C: is left alone.
  ASSERT_EQ(Run({"--drive", "C=@c", "--medium", "@cd"}), HostOptionsResult::Ok);
  ASSERT_TRUE(CreateDefaultDrives(&error));
  EXPECT_EQ(DriveEntry(2).hostRoot, tree.Path("c"));
}

// The first directory is taken if it holds a SETUP.CFG in whatever case, here "Setup.Cfg";
// otherwise the second is the answer.
TEST_F(HostOptionsTest, MediumDefaultsToTheProgramDirectoryWithASetupCfg) {
  tree.Write("prog/Setup.Cfg", "[SETUP]");
  tree.Dir("bare");
  EXPECT_EQ(DefaultMediumDirectory(tree.Path("prog"), tree.Path("cd")), tree.Path("prog"));
  EXPECT_EQ(DefaultMediumDirectory(tree.Path("bare"), tree.Path("cd")), tree.Path("cd"));
}

}  // namespace
