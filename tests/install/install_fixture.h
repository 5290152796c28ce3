// Shared by the install tests: a medium (CD-ROM D:, where SETUP.EXE and
// SETUP.CFG lie) and a hard disk C: (current), the product's names, a clean
// install state, a headless screen with scripted keys that keep a picture of
// every screen a key was read on, and the end of the program as an exception.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_services.h"
#include "setup/files/program_state.h"
#include "setup/host/command_line.h"
#include "setup/install/install_state.h"
#include "tests/support/medium_drives.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trim.h"

namespace installtest {

using testsupport::Row;
using testsupport::RowText;
using testsupport::Screen;
using testsupport::Trimmed;

// SETUP.CFG text from lines (CR LF ends each).
inline std::string CfgText(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

inline void SetCommandLine(std::initializer_list<const char*> words) {
  std::vector<std::string> copies(words.begin(), words.end());
  std::vector<char*> argv;
  for (auto& w : copies) argv.push_back(w.data());
  SetDosCommandLine(static_cast<int>(argv.size()), argv.data());
}

// What a window says: its text rows from column left to the frame, each
// without its trailing blanks, joined by the blank each line was broken at.
inline std::string WindowText(const Screen& s, int top, int bottom, int left) {
  std::string text;
  for (int row = top; row <= bottom; ++row) {
    const std::string line = testsupport::TrimRight(RowText(s, row).substr(left, 74 - left));
    if (line.empty()) continue;
    if (!text.empty()) text += ' ';
    text += line;
  }
  return text;
}

// A text row of the prompt box (rows 20 and 21), inside its frame.
inline std::string BoxRow(const Screen& s, int row) {
  return Trimmed(RowText(s, row).substr(8, 65));
}

class InstallTest : public testsupport::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    testsupport::UseMenuColours();
    testsupport::MountMediumAndWork(medium, work);
    SetCommandLine({"D:\\SETUP.EXE"});
    std::strcpy(productNameText, "Demo Quest");
    std::strcpy(exeNameText, "DEMO");
    std::strcpy(destPathText, "C:\\DEMO");
    productName = productNameText;
    exeName = exeNameText;
    destPath = destPathText;
    productInfo.setupType = 1;
  }
  // The current drive and directory, C:\DEMO form.
  static std::string CurrentDir() {
    char dir[80];
    GetCurrentDir(dir);
    return dir;
  }

  TempDir medium{"install-medium-"};
  TempDir work{"install-work-"};
  char productNameText[512] = {};
  char exeNameText[512] = {};
  char destPathText[512] = {};
};

}  // namespace installtest
