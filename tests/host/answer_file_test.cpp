// The record file beside its place until the end.
#include "setup/host/answer_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// Bare file names without folders, sorted because a directory iterator gives them in no fixed
// order; comparing the whole vector shows a leftover file as well as a missing one.
std::vector<std::string> Entries(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RecordFile, TheOlderFileStaysUntilTheWholeRecordTakesItsPlace) {
  TempDir dir("record-");
  dir.Write("run.txt", "older\n");
  std::string error;
  ASSERT_TRUE(OpenRecordFile(dir.Path("run.txt"), &error)) << error;
  AppendRecordLine("press A -> Y");
  AppendRecordLine("press B -> N");
  EXPECT_EQ(dir.Read("run.txt"), "older\n");
  EXPECT_EQ(Entries(dir).size(), 2u) << "the record is written beside it";
  EXPECT_TRUE(FinishRecordFile());
  EXPECT_TRUE(FinishRecordFile()) << "a second end changes nothing";
  EXPECT_EQ(dir.Read("run.txt"), "press A -> Y\npress B -> N\n");
  // One name means the file written beside the old one took its place and was not copied over it.
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"run.txt"});

  // A run that never started leaves the older file and nothing beside it.
  ASSERT_TRUE(OpenRecordFile(dir.Path("run.txt"), &error)) << error;
  AppendRecordLine("press C -> Y");
  // The discard has to drop the line just appended along with its file, so the checks below find
  // the text of the earlier record.
  DiscardRecordFile();
  EXPECT_EQ(dir.Read("run.txt"), "press A -> Y\npress B -> N\n");
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"run.txt"});

  // Through a link, the file it leads to takes the record.
  std::filesystem::create_symlink("run.txt", dir.Path("link.txt"));
  // The link's target is relative and resolves in its own folder. Replacing the path as given
  // would put a plain file where the link stood, which the is_symlink check would catch.
  ASSERT_TRUE(OpenRecordFile(dir.Path("link.txt"), &error)) << error;
  AppendRecordLine("press D -> Y");
  EXPECT_TRUE(FinishRecordFile());
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link.txt")));
  EXPECT_EQ(dir.Read("run.txt"), "press D -> Y\n");

  EXPECT_FALSE(OpenRecordFile(dir.Path("none/run.txt"), &error));
  EXPECT_FALSE(OpenRecordFile(dir.Path(""), &error)) << "a directory";
  EXPECT_FALSE(OpenRecordFile("/dev/null", &error)) << "a device is never replaced";
  // After three refused opens this line has no record to go to, and ending with none open still
  // counts as success.
  AppendRecordLine("press E -> Y");
  EXPECT_TRUE(FinishRecordFile());
  EXPECT_EQ(dir.Read("run.txt"), "press D -> Y\n") << "no record was left open";
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"link.txt", "run.txt"}));
}

}  // namespace
