// The emulator profile's text and its way back: the setup lines read back as
// written, folders the emulator's shell would misread refused, files that
// are no profile told apart, and the profile as --profile FILE, the drives
// and the destination of a later run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "setup/dos/dos_drives.h"
#include "setup/host/emulator_profile.h"
#include "setup/host/host_options.h"
#include "tests/support/fresh_modules.h"
#include "tests/support/temp_dir.h"

namespace {

// Drives are numbered from 0 for A:, so these are A:, C:, D: and E:. Only the floppy is
// write-protected, and the last value of E: marks an image file instead of a folder. Nothing here
// is created on the host: the text is made from the paths alone. The space in "c dir" makes the
// quotes around mounted folders matter.
EmulatorProfile Sample(const TempDir& tree) {
  EmulatorProfile profile;
  profile.productName = "Tidepool Explorer";
  profile.plan.drives = {
      {0, DriveKind::Floppy, true, tree.Path("floppy")},
      {2, DriveKind::HardDisk, false, tree.Path("c dir")},
      {3, DriveKind::CdRom, false, tree.Path("cd")},
      {4, DriveKind::CdRom, false, tree.Path("disc.cue"), true},
  };
  profile.plan.medium = {"D:\\", tree.Path("cd")};
  profile.plan.destination = {"C:\\GAMES\\TP", tree.Path("c dir/GAMES/TP")};
  profile.cardLines = {"[sblaster]", "sbtype=sb16"};
  profile.launch = "call TIDEPOOL";
  return profile;
}

TEST(EmulatorProfile, TheSetupLinesReadBackAsWrittenAndTheAutoexecStartsTheProduct) {
  TempDir tree;
  const EmulatorProfile profile = Sample(tree);
  std::string text, error;
  ASSERT_TRUE(ProfileText(profile, &text, &error)) << error;
  tree.Write("p.conf", text);
  ProfilePlan read;
  ASSERT_EQ(ReadProfile(tree.Path("p.conf"), &read, &error), ProfileRead::Read) << error;
  // The plan is all that reads back; the card lines and the launch command are no part of it, so
  // they are checked in the text below.
  EXPECT_EQ(read, profile.plan);

  // Without an [autoexec] section find gives npos and substr throws, which fails the test too.
  const std::string autoexec = text.substr(text.find("[autoexec]\n"));
  // The kind of each drive picks its line: a hard disk is mounted without a type, and the image
  // goes through imgmount. The destination C:\GAMES\TP is split into "C:" and "cd \GAMES\TP",
  // which must come after the mounts, since C: does not exist before them.
  EXPECT_EQ(autoexec,
            "[autoexec]\n"
            "# Drive A: is write-protected in setup; the emulator's floppy cannot be "
            "write-protected.\n"
            "mount A \"" +
                tree.Path("floppy") +
                "\" -t floppy\n"
                "mount C \"" +
                tree.Path("c dir") +
                "\"\n"
                "mount D \"" +
                tree.Path("cd") +
                "\" -t cdrom\n"
                "imgmount E \"" +
                tree.Path("disc.cue") +
                "\" -t iso\n"
                "C:\n"
                "cd \\GAMES\\TP\n"
                "call TIDEPOOL\n"
                "exit\n");
  EXPECT_NE(text.find("\n[sblaster]\nsbtype=sb16\n"), std::string::npos) << text;
}

TEST(EmulatorProfile, AFolderTheEmulatorsShellWouldMisreadIsRefused) {
  TempDir tree;
  for (const std::string bad : {"q\"uote", "per%cent", "new\nline", "pi|pe", "les<s"}) {
    SCOPED_TRACE(bad);
    EmulatorProfile profile = Sample(tree);
    // Entry 1 of the sample is C:, so the message must name that drive.
    profile.plan.drives[1].dir = tree.Path(bad);
    std::string text, error;
    EXPECT_FALSE(ProfileText(profile, &text, &error));
    EXPECT_NE(error.find("drive C:"), std::string::npos) << error;
  }
}

TEST(EmulatorProfile, AFileThatIsNoProfileIsToldApart) {
  TempDir tree;
  std::string text, error;
  ASSERT_TRUE(ProfileText(Sample(tree), &text, &error));
  // Most cases change a good profile in one place, so the refusal can only come from that change:
  // a bad line is added at the end, or the text is cut off where the destination line starts.
  const struct {
    const char* name;
    std::string bytes;
    std::string why;
  } cases[] = {
      {"an emulator's own file", "[sblaster]\nsbtype=sb16\n", "is not a profile setup wrote"},
      {"an empty file", "", "cannot be read"},
      {"a drive line of an unknown kind", text + "# setup: drive E tape rw /tmp\n",
       "is not a setup line it can read"},
      {"a drive line without a folder", text + "# setup: drive E hdd rw\n",
       "is not a setup line it can read"},
      {"no destination", text.substr(0, text.find("# setup: destination")),
       "names no medium or no destination"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tree.Write("p.conf", c.bytes);
    ProfilePlan plan;
    // A message left from the case before could otherwise satisfy the search.
    error.clear();
    EXPECT_EQ(ReadProfile(tree.Path("p.conf"), &plan, &error), ProfileRead::NotAProfile);
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
  ProfilePlan plan;
  // Missing is kept apart from NotAProfile because a path with no file yet is accepted as one to
  // write, while a file of another kind is refused.
  EXPECT_EQ(ReadProfile(tree.Path("none.conf"), &plan, &error), ProfileRead::Missing);
  EXPECT_EQ(ReadProfile(tree.Dir("folder"), &plan, &error), ProfileRead::NotAProfile);
}

TEST(EmulatorProfile, AWriteThatFailsLeavesTheOldFileAndNoTemporaryOne) {
  TempDir tree;
  std::string error;
  // The folders deep/er do not exist yet; the write makes them.
  ASSERT_TRUE(WriteProfileFile(tree.Path("deep/er/p.conf"), "one\n", &error)) << error;
  EXPECT_EQ(tree.Read("deep/er/p.conf"), "one\n");
  ASSERT_TRUE(WriteProfileFile(tree.Path("deep/er/p.conf"), "two\n", &error)) << error;
  EXPECT_EQ(tree.Read("deep/er/p.conf"), "two\n");

  // A folder that takes no new file: the old one stays, nothing is left beside it.
  if (geteuid() != 0) {
    // Root is not held back by permission bits, hence the check above. The mode must be restored
    // before the steps below, which make a new entry in this folder.
    chmod(tree.Path("deep/er").c_str(), 0555);
    EXPECT_FALSE(WriteProfileFile(tree.Path("deep/er/p.conf"), "three\n", &error));
    chmod(tree.Path("deep/er").c_str(), 0755);
    EXPECT_EQ(tree.Read("deep/er/p.conf"), "two\n");
  }
  // The target is a folder: the rename fails after the temporary file is written.
  tree.Dir("deep/er/dir.conf/inside");
  EXPECT_FALSE(WriteProfileFile(tree.Path("deep/er/dir.conf"), "x\n", &error));
  EXPECT_NE(error.find("dir.conf"), std::string::npos) << error;
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(tree.Path("deep/er")))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // A temporary file left by either failed write would show up here as a further name.
  EXPECT_EQ(names, (std::vector<std::string>{"dir.conf", "p.conf"}));
}

// Each test starts from a good p.conf with C: in c, D: in cd and the destination C:\TIDEPOOL, and
// runs from an empty folder outside both drives.
class ProfileOption : public testsupport::FreshModules {
 protected:
  void SetUp() override {
    savedCwd = std::filesystem::current_path();
    tree.Write("cd/SETUP.CFG", "[SETUP]\r\nExeName=TIDEPOOL\r\n");
    tree.Dir("c/TIDEPOOL");
    // The same folder under another root, so the profile's destination still exists when an option
    // moves C: there.
    tree.Dir("other/TIDEPOOL");
    tree.Dir("elsewhere");
    std::filesystem::current_path(tree.Path("elsewhere"));
    EmulatorProfile profile;
    profile.plan.drives = {{2, DriveKind::HardDisk, false, tree.Path("c")},
                           {3, DriveKind::CdRom, false, tree.Path("cd")}};
    profile.plan.medium = {"D:\\", tree.Path("cd")};
    profile.plan.destination = {"C:\\TIDEPOOL", tree.Path("c/TIDEPOOL")};
    profile.launch = "call TIDEPOOL";
    std::string why;
    ASSERT_TRUE(ProfileText(profile, &text, &why)) << why;
    tree.Write("p.conf", text);
  }
  void TearDown() override {
    // The working directory belongs to the whole process, and the current one is deleted with the
    // tree once the fixture goes.
    std::filesystem::current_path(savedCwd);
    FreshModules::TearDown();
  }

  HostOptionsResult Run(std::vector<std::string> words) {
    words.insert(words.begin(), "setup");
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so they are taken only after the insert, which
    // may move them.
    for (auto& w : words) argv.push_back(w.data());
    error.clear();
    return ApplyHostOptions(static_cast<int>(argv.size()), argv.data(), &error);
  }

  TempDir tree;
  std::string text, error;
  std::filesystem::path savedCwd;
};

TEST_F(ProfileOption, TheProfileGivesTheDrivesAndTheDestinationAndOptionsBesideItWin) {
  ASSERT_EQ(Run({"--profile", tree.Path("p.conf")}), HostOptionsResult::Ok) << error;
  EXPECT_EQ(DriveEntry(2).hostRoot, tree.Path("c"));
  EXPECT_EQ(DriveEntry(3).kind, DriveKind::CdRom);
  EXPECT_EQ(CurrentDrive(), 2);
  EXPECT_EQ(DriveEntry(2).currentDir, "TIDEPOOL");
  EXPECT_EQ(ProfilePath(), tree.Path("p.conf"));

  ASSERT_EQ(Run({"--profile", tree.Path("p.conf"), "--drive", "C=" + tree.Path("other")}),
            HostOptionsResult::Ok)
      << error;
  EXPECT_EQ(DriveEntry(2).hostRoot, tree.Path("other"));
  // The option replaces only the folder behind C:; the destination still comes from the profile.
  EXPECT_EQ(DriveEntry(2).currentDir, "TIDEPOOL");

  // A profile not there yet is the file to write: the start is as without it.
  ASSERT_EQ(Run({"--profile", tree.Path("new.conf"), "--medium", tree.Path("cd")}),
            HostOptionsResult::Ok)
      << error;
  EXPECT_EQ(ProfilePath(), tree.Path("new.conf"));
  // The drives of the two runs before are gone too: each run sets them up anew.
  EXPECT_FALSE(DriveExists(2));
}

TEST_F(ProfileOption, AProfileWhoseFoldersAreGoneOrAFileThatIsNoProfileIsRefused) {
  // Only the destination goes first, while C: is still there. With c removed as well, the missing
  // drive is what gets reported, so the other order would never reach this message.
  std::filesystem::remove_all(tree.Path("c/TIDEPOOL"));
  EXPECT_EQ(Run({"--profile", tree.Path("p.conf")}), HostOptionsResult::Error);
  EXPECT_NE(error.find("names the destination C:\\TIDEPOOL, which is gone"), std::string::npos)
      << error;
  std::filesystem::remove_all(tree.Path("c"));
  EXPECT_EQ(Run({"--profile", tree.Path("p.conf")}), HostOptionsResult::Error);
  EXPECT_NE(error.find("names drive C: in " + tree.Path("c") + ", which is gone"),
            std::string::npos)
      << error;

  // Never into the medium.
  EXPECT_EQ(Run({"--profile", tree.Path("cd/TP.CONF"), "--medium", tree.Path("cd")}),
            HostOptionsResult::Error);
  EXPECT_NE(error.find("would lie on the medium"), std::string::npos) << error;

  tree.Write("mine.conf", "[sdl]\nfullscreen=true\n");
  EXPECT_EQ(Run({"--profile", tree.Path("mine.conf")}), HostOptionsResult::Error);
  EXPECT_NE(error.find("is not a profile setup wrote"), std::string::npos) << error;
  // The path given is also where a profile would be written, so a refused file must keep its
  // bytes.
  EXPECT_EQ(tree.Read("mine.conf"), "[sdl]\nfullscreen=true\n");
}

TEST(EmulatorProfile, DefaultPlacesAreOnePerProduct) {
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  // A copy, since setenv may invalidate what getenv returned; afterwards the old pointer only
  // tells whether the variable was set at all.
  const std::string keep = savedConfig ? savedConfig : "";
  setenv("XDG_CONFIG_HOME", "/x/conf", 1);
  EXPECT_EQ(DefaultProfilePath("TIDEPOOL"), "/x/conf/dos-setup/TIDEPOOL.conf");
  // Each of the four characters in "/../" becomes an underscore, so a product name cannot lead out
  // of the folder.
  EXPECT_EQ(DefaultProfilePath("A/../B"), "/x/conf/dos-setup/A____B.conf");
  // A relative value is no base directory.
  setenv("XDG_CONFIG_HOME", "rel", 1);
  const char* home = std::getenv("HOME");
  if (home && *home) {
    EXPECT_EQ(DefaultProfilePath(""), std::string(home) + "/.config/dos-setup/product.conf");
  }
  if (savedConfig) {
    setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
