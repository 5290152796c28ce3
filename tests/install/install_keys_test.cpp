// The install keys: which missing key is reported for which setup type,
// the lists and the DiskSpace number, and SETUP.CFG read afresh each run.
#include "setup/install/install_keys.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "install_fixture.h"
#include "setup/base/string_list.h"

namespace {

using installtest::BoxRow;
using installtest::CfgText;
using installtest::InstallTest;

// The items of a list, fetched by number from 1 up to the count. A null list gives an empty
// vector, while a list of one empty name gives one empty string, so the tests can tell a missing
// key from an empty value.
std::vector<std::string> Items(const char* list) {
  std::vector<std::string> items;
  if (!list) return items;
  for (int i = 1; i <= StringListCount(list); ++i) items.push_back(StringListItem(list, i));
  return items;
}

class InstallKeysTest : public InstallTest {
 protected:
  // PrepareInstall on a SETUP section of the given lines, which must show no
  // notice (no key is scripted for one).
  void Prepare(std::initializer_list<std::string> lines) {
    std::string text = "[SETUP]\r\n";
    for (const auto& line : lines) text += line + "\r\n";
    // The fixture's command line names D:\SETUP.EXE, so PrepareInstall looks for the file in the
    // root of the medium. A later call in the same test replaces what an earlier one wrote.
    medium.Write("SETUP.CFG", text);
    PrepareInstall();
    EXPECT_EQ(InstallContinue, 1);
  }
};

TEST_F(InstallKeysTest, TheLastMissingRequiredKeyIsReportedForTheDefaultSetupType) {
  const std::string all[] = {"InFileRoot=DEMO", "Ver=1.0", "VolumeNames=DEMO1", "DiskSpace=100"};
  struct Case {
    int16_t setupType;
    std::vector<int> missing;  // indexes into all
    const char* message;
  } cases[] = {
      {1, {}, ""},
      {1, {0}, "ERROR:  InFileRoot field missing in SETUP.CFG"},
      {1, {1}, "ERROR:  Ver field missing in SETUP.CFG"},
      {1, {2}, "ERROR:  VolumeNames field missing in SETUP.CFG"},
      {1, {3}, "ERROR:  DiskSpace field missing in SETUP.CFG"},
      {1, {1, 3}, "ERROR:  DiskSpace field missing in SETUP.CFG"},
      {1, {0, 1, 2}, "ERROR:  VolumeNames field missing in SETUP.CFG"},
      {2, {0, 1, 2, 3}, ""},  // CDROM: nothing is required
      {3, {0, 1, 2, 3}, ""},  // FLOPPYBASED
  };
  // Each case leaves the lines named by its indexes out of the file: {1, 3} writes InFileRoot and
  // VolumeNames only, and DiskSpace, the later of the two gaps, is the one reported.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    SCOPED_TRACE(c.setupType);
    productInfo.setupType = c.setupType;
    std::vector<std::string> lines;
    for (int i = 0; i < 4; ++i) {
      if (std::find(c.missing.begin(), c.missing.end(), i) == c.missing.end())
        lines.push_back(all[i]);
    }
    std::string text = "[SETUP]\r\n";
    for (const auto& line : lines) text += line + "\r\n";
    medium.Write("SETUP.CFG", text);
    // The cases share one key script, so earlier screens are dropped here for the count of notices
    // to be this case's own.
    keys.seen.clear();
    if (*c.message) keys.Add(Key::Enter);
    PrepareInstall();
    if (*c.message) {
      ASSERT_EQ(keys.seen.size(), 1u) << "one notice";
      EXPECT_EQ(BoxRow(keys.seen[0], 20), c.message);
      EXPECT_EQ(BoxRow(keys.seen[0], 21), "Press ENTER to continue...");
      // The upper four bits of a text attribute are the background colour, and 4 is red.
      EXPECT_EQ(keys.seen[0][20][8].attr >> 4, 0x4) << "red box";
      EXPECT_EQ(InstallContinue, 0);
    } else {
      EXPECT_TRUE(keys.seen.empty());
      EXPECT_EQ(InstallContinue, 1);
    }
    // The case before the first of these had DiskSpace=100 in its file, so a 0 here also shows
    // that no number is carried over.
    if (c.setupType != 1) {
      EXPECT_EQ(installKeys.diskSpace, 0) << "a missing DiskSpace needs nothing";
    }
  }
}

TEST_F(InstallKeysTest, ASetupCfgThatCannotBeOpenedEndsTheFlow) {
  // No SETUP.CFG has been written to the medium, and the one Enter answers the notice.
  keys.Add(Key::Enter);
  PrepareInstall();
  ASSERT_EQ(keys.seen.size(), 1u);
  EXPECT_EQ(BoxRow(keys.seen[0], 20), "ERROR:  Couldn't find SETUP.CFG.");
  EXPECT_EQ(InstallContinue, 0);
}

TEST_F(InstallKeysTest, ListsAndTheDiskSpaceNumber) {
  // Setup type 2 requires no key, so each section below can hold just the lines it is about.
  productInfo.setupType = 2;
  Prepare({"AddFiles=README.TXT,DATA\\INTRO.DAT", "AddBatchs=DEMO", "Hooks=A,B,C", "VolumeNames=V1",
           "DiskSpace=  250K"});
  // Only commas split a list; the backslash stays inside its item.
  EXPECT_EQ(Items(installKeys.addFiles),
            (std::vector<std::string>{"README.TXT", "DATA\\INTRO.DAT"}));
  EXPECT_EQ(Items(installKeys.addBatchs), std::vector<std::string>{"DEMO"});
  EXPECT_EQ(Items(installKeys.hooks), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Items(installKeys.volumeNames), std::vector<std::string>{"V1"});
  EXPECT_EQ(installKeys.diskSpace, 250) << "blanks skipped, the number stops at K";

  // Absent lists are absent, not empty; an empty value is a list of one
  // empty name.
  Prepare({"AddFiles="});
  EXPECT_EQ(Items(installKeys.addFiles), std::vector<std::string>{""});
  EXPECT_EQ(installKeys.addBatchs, nullptr);
  EXPECT_EQ(installKeys.hooks, nullptr);
  EXPECT_EQ(installKeys.diskSpace, 0);

  // A number too large for 32 bits stops at the largest one, as strtol does.
  struct Case {
    const char* text;
    int32_t value;
  } numbers[] = {{"4000000", 4000000},       {"\t-12", -12},
                 {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},
                 {"2147483647", INT32_MAX},  {"x12", 0}};
  // Here "x12" starts with no digit and gives 0, the same as a missing key, and 2147483647 is the
  // largest value that fits without being cut.
  for (const auto& n : numbers) {
    Prepare({std::string("DiskSpace=") + n.text});
    EXPECT_EQ(installKeys.diskSpace, n.value) << n.text;
  }
}

TEST_F(InstallKeysTest, EachRunReadsTheFileAfresh) {
  productInfo.setupType = 2;
  Prepare({"AddFiles=ONE.TXT", "DiskSpace=10"});
  EXPECT_EQ(Items(installKeys.addFiles), std::vector<std::string>{"ONE.TXT"});
  // A mark in the destination, so that the check for an empty one after the second run cannot pass
  // just because nothing had filled it.
  DestinationPath[0] = 'X';
  Prepare({"DiskSpace=20"});
  EXPECT_EQ(installKeys.addFiles, nullptr);
  EXPECT_EQ(installKeys.diskSpace, 20);
  EXPECT_EQ(DestinationPath[0], '\0') << "each run starts with an empty destination";
}

// SETUP.CFG lies beside the program, wherever argument 0 says it is.
TEST_F(InstallKeysTest, TheFileIsReadFromTheProgramsDirectory) {
  productInfo.setupType = 2;
  // The root of the medium has no SETUP.CFG, so 77 can come only from the PRODUCT directory.
  medium.Write("PRODUCT/SETUP.CFG", CfgText({"[SETUP]", "DiskSpace=77"}));
  installtest::SetCommandLine({"D:\\PRODUCT\\SETUP.EXE"});
  PrepareInstall();
  EXPECT_EQ(InstallContinue, 1);
  EXPECT_EQ(installKeys.diskSpace, 77);
}

}  // namespace
