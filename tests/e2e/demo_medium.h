// Tests that start setup on the demo medium: a copy of the medium (the
// CD-ROM D:, where setup starts from) and a work folder (drive C:, the
// current directory) that holds a copy of the medium's printer list.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/pty_session.h"
#include "tests/support/temp_dir.h"

// Where the demo-medium target leaves the medium.
inline std::filesystem::path DemoMedium() {
  return std::filesystem::path(SETUP_BIN).parent_path().parent_path() / "demo-medium";
}

class DemoMediumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(DemoMedium() / "SETUP.CFG"))
        << "build the demo-medium target first";
    std::filesystem::copy(DemoMedium(), medium_.Path(), std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(DemoMedium() / "PRINTER.LST", work_.Path("PRINTER.LST"));
  }

  // setup on the copies, in the work folder; words come after the drive options.
  PtyOptions SetupOptions(const std::vector<std::string>& words = {}) const {
    PtyOptions options{SETUP_BIN,
                       {"--cdrom", "D=" + medium_.Path(), "--medium", medium_.Path(), "--drive",
                        "C=" + work_.Path()},
                       work_.Path()};
    options.args.insert(options.args.end(), words.begin(), words.end());
    return options;
  }

  TempDir medium_{"e2e-medium-"};
  TempDir work_{"e2e-work-"};
};
