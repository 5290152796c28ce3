#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "setup/files/cfg_file.h"
#include "tests/support/temp_drive.h"

namespace {

class CfgFileTest : public ::testing::Test {
 protected:
  // Opens text as SETUP.CFG in the current directory.
  bool Open(const std::string& text) {
    drive.Write("SETUP.CFG", text);
    cfg = {};
    std::strcpy(cfg.path, "SETUP.CFG");
    return CfgOpen(&cfg) == 1;
  }
  void TearDown() override {
    if (cfg.text != nullptr) CfgClose(&cfg);
  }
  std::vector<std::string> AllLines() {
    std::vector<std::string> lines;
    char buf[512];
    while (CfgReadLine(&cfg, buf) != nullptr) lines.push_back(buf);
    return lines;
  }
  std::optional<std::string> Value(const char* section, const char* key) {
    char out[512];
    if (CfgGetValue(&cfg, section, key, out) == nullptr) return std::nullopt;
    return std::string(out);
  }

  TempDrive drive;
  CfgFile cfg{};
};

struct LookupCase {
  const char* text;
  const char* section;
  const char* key;
  std::optional<std::string> value;
};

TEST_F(CfgFileTest, LooksUpKeysInSections) {
  const LookupCase cases[] = {
      {"[SETUP]\r\nProductName=Game\r\n", "SETUP", "ProductName", "Game"},
      // Section names and keys fold A-Z; the value keeps its case.
      {"[setup]\r\nproductname=My Game\r\n", "SETUP", "ProductName", "My Game"},
      // Blanks around "=" and at the end belong to the value.
      {"[SETUP]\r\nExeName = GAME  \r\n", "SETUP", "ExeName", " GAME  "},
      {"[SETUP]\r\nDestPath=C:\\A=B\r\n", "SETUP", "DestPath", "C:\\A=B"},
      {"[SETUP]\r\nExeName=\r\n", "SETUP", "ExeName", ""},
      // Keys and headers count only in the first column.
      {"[SETUP]\r\n ExeName=GAME\r\n", "SETUP", "ExeName", std::nullopt},
      {" [SETUP]\r\nExeName=GAME\r\n", "SETUP", "ExeName", std::nullopt},
      // A key of another section is not found, before or after the section.
      {"[SETUP]\r\nProductName=G\r\n[DIGITAL]\r\nExeName=GAME\r\n", "SETUP", "ExeName",
       std::nullopt},
      {"ExeName=GAME\r\n[SETUP]\r\nProductName=G\r\n", "SETUP", "ExeName", std::nullopt},
      {"[DIGITAL]\r\nExeName=D\r\n[SETUP]\r\nExeName=S\r\n", "SETUP", "ExeName", "S"},
      // A key line without "=" hides a correct one later in the section.
      {"[SETUP]\r\nExeName\r\nExeName=GAME\r\n", "SETUP", "ExeName", std::nullopt},
      // Prefix matches: a longer key line, a longer header; not a shorter header.
      {"[SETUP]\r\nExeNameX=ONE\r\nExeName=TWO\r\n", "SETUP", "ExeName", "ONE"},
      {"[SETUPX]\r\nExeName=GAME\r\n", "SETUP", "ExeName", "GAME"},
      {"[SET]\r\nExeName=GAME\r\n", "SETUP", "ExeName", std::nullopt},
      // Only the first header of a name counts, only the first key line.
      {"[SETUP]\r\nA=1\r\n[SETUP]\r\nExeName=GAME\r\n", "SETUP", "ExeName", std::nullopt},
      {"[SETUP]\r\nExeName=ONE\r\nExeName=TWO\r\n", "SETUP", "ExeName", "ONE"},
      // Blank and comment-like lines are skipped.
      {"[SETUP]\r\n\r\n; note\r\nExeName=GAME\r\n", "SETUP", "ExeName", "GAME"},
      // The file's last line is found without a line end.
      {"[SETUP]\r\nExeName=GAME", "SETUP", "ExeName", "GAME"},
      {"[SETUP]", "SETUP", "ExeName", std::nullopt},
      {"", "SETUP", "ExeName", std::nullopt},
      // Files edited elsewhere: LF-only and bare-CR line ends.
      {"[SETUP]\nProductName=G\nExeName=GAME\n", "SETUP", "ExeName", "GAME"},
      {"[SETUP]\rProductName=G\rExeName=GAME\r", "SETUP", "ExeName", "GAME"},
      {"[SETUP]\r\nProductName=G\rExeName=GAME\n[MIDI]\r\n", "SETUP", "ExeName", "GAME"},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(Open(c.text));
    EXPECT_EQ(Value(c.section, c.key), c.value);
    CfgClose(&cfg);
  }
}

TEST_F(CfgFileTest, LookupsMayComeInAnyOrder) {
  ASSERT_TRUE(Open("[SETUP]\r\nA=1\r\nB=2\r\n[MIDI]\r\nC=3\r\n"));
  EXPECT_EQ(Value("MIDI", "C"), "3");
  EXPECT_EQ(Value("SETUP", "B"), "2");
  EXPECT_EQ(Value("SETUP", "A"), "1");
  EXPECT_EQ(Value("MIDI", "A"), std::nullopt);
}

TEST_F(CfgFileTest, FindSectionLeavesThePositionAfterTheHeader) {
  ASSERT_TRUE(Open("[SETUP]\r\nA=1\r\n[DIGITAL]\r\nD1.DRV,1\r\n"));
  const char* name = "digital";
  EXPECT_EQ(CfgFindSection(&cfg, name), name);
  char buf[512];
  ASSERT_NE(CfgReadLine(&cfg, buf), nullptr);
  EXPECT_STREQ(buf, "D1.DRV,1");
  EXPECT_EQ(CfgFindSection(&cfg, "MIDI"), nullptr);
}

struct LinesCase {
  const char* text;
  std::vector<std::string> lines;
};

TEST_F(CfgFileTest, SplitsLinesAtEveryKindOfLineEnd) {
  const LinesCase cases[] = {
      // After a final CR LF one more, empty, line comes.
      {"A\r\nB\r\n", {"A", "B", ""}},
      {"A\r\nB", {"A", "B"}},
      {"", {""}},
      {"\r\n", {"", ""}},
      // A final CR is the end of the text itself.
      {"A\r\nB\r", {"A", "B"}},
      {"A\n", {"A", ""}},
      // CR LF is one line end; bare CR and bare LF are one each.
      {"A\rB\nC\r\n\r\nD", {"A", "B", "C", "", "D"}},
      {"A\n\rB", {"A", "", "B"}},
      {"\r\r", {"", ""}},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    ASSERT_TRUE(Open(c.text));
    EXPECT_EQ(AllLines(), c.lines);
    CfgClose(&cfg);
  }
}

TEST_F(CfgFileTest, ReadLineLeavesTheBufferAloneAtTheEnd) {
  ASSERT_TRUE(Open("A"));
  char buf[512] = "A";
  ASSERT_NE(CfgReadLine(&cfg, buf), nullptr);
  std::strcpy(buf, "untouched");
  EXPECT_EQ(CfgReadLine(&cfg, buf), nullptr);
  EXPECT_STREQ(buf, "untouched");
}

TEST_F(CfgFileTest, CutsLongLinesAt511Characters) {
  std::string longValue(700, 'v');
  ASSERT_TRUE(Open("[SETUP]\r\nKey=" + longValue + "\r\nNext=1\r\n"));
  char out[512 + 16];
  std::memset(out, '#', sizeof out);
  ASSERT_NE(CfgGetValue(&cfg, "SETUP", "Key", out), nullptr);
  EXPECT_EQ(std::string(out), std::string(511 - 4, 'v'));
  EXPECT_EQ(out[512], '#');
  // The rest of the long line is skipped, not read as a line of its own.
  EXPECT_EQ(Value("SETUP", "Next"), "1");
  CfgFindSection(&cfg, "SETUP");
  EXPECT_EQ(AllLines().size(), 3u);
}

TEST_F(CfgFileTest, ReadsFilesUpTo65534Bytes) {
  // Far beyond the 32 KB that signed 16-bit offsets could address.
  std::string filler;
  while (filler.size() < 40000) filler += "; filler line of the product description\r\n";
  ASSERT_TRUE(Open("[SETUP]\r\nA=1\r\n" + filler + "[MIDI]\r\nLast=2\r\n"));
  EXPECT_EQ(Value("MIDI", "Last"), "2");
  CfgClose(&cfg);

  std::string tail = "[MIDI]\r\nLast=3";
  std::string full = "[SETUP]\r\n" + filler;
  full += std::string(kCfgMaxLength - full.size() - tail.size() - 2, 'x') + "\r\n" + tail;
  ASSERT_EQ(full.size(), kCfgMaxLength);
  ASSERT_TRUE(Open(full));
  EXPECT_EQ(Value("MIDI", "Last"), "3");
  CfgClose(&cfg);

  // Ending in CR LF, the extra empty line sits at the very top of the range.
  full = full.substr(2) + "\r\n";
  ASSERT_EQ(full.size(), kCfgMaxLength);
  ASSERT_TRUE(Open(full));
  std::vector<std::string> lines = AllLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Last=3");
  EXPECT_EQ(lines.back(), "");
}

TEST_F(CfgFileTest, RefusesLargerFiles) {
  std::string text = "[SETUP]\r\nA=1\r\n";
  text += std::string(kCfgMaxLength + 1 - text.size(), ';');
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Open(text));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "setup: SETUP.CFG is too large: 65535 bytes, the limit is 65534 bytes\n");
  EXPECT_EQ(cfg.text, nullptr);
  EXPECT_EQ(CfgClose(&cfg), 0);

  // Beyond the 32 bits DOS counts a length in, the size said is a floor.
  std::filesystem::resize_file(drive.Path("SETUP.CFG"), 5ULL << 30);
  cfg = {};
  std::strcpy(cfg.path, "SETUP.CFG");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(CfgOpen(&cfg), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "setup: SETUP.CFG is too large: at least 4294967295 bytes, the limit is 65534 bytes\n");
}

TEST_F(CfgFileTest, OpenFailsForAMissingFileAndCloseReportsDos) {
  cfg = {};
  std::strcpy(cfg.path, "NOSUCH.CFG");
  EXPECT_EQ(CfgOpen(&cfg), 0);
  EXPECT_EQ(cfg.text, nullptr);

  ASSERT_TRUE(Open("[SETUP]\r\n"));
  EXPECT_EQ(CfgClose(&cfg), 1);
  EXPECT_EQ(cfg.text, nullptr);
}

TEST_F(CfgFileTest, KeepsTheSentinelCarriageReturn) {
  ASSERT_TRUE(Open("A=1\r\n"));
  EXPECT_EQ(cfg.length, 5);
  EXPECT_EQ(cfg.text[cfg.length], '\r');
  CfgClose(&cfg);
  ASSERT_TRUE(Open("A=1\r"));
  EXPECT_EQ(cfg.length, 3);
  EXPECT_EQ(cfg.text[cfg.length], '\r');
  CfgClose(&cfg);
  ASSERT_TRUE(Open(""));
  EXPECT_EQ(cfg.length, 0);
  EXPECT_EQ(cfg.text[0], '\r');
}

}  // namespace
