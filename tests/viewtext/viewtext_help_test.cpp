// "viewtext --help": how to use it, on standard output, without a key wait; every other argument
// is still a file name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/viewtext/viewtext_process.h"

namespace {

// What one run left behind. A status of -1 means the program did not exit by itself, and keysRead
// is the offset at which its key file was left, so 0 means no key was taken.
struct Output {
  std::string out;
  int status = -1;
  off_t keysRead = -1;
  std::string err;
};

// Runs viewtext in a directory that holds a file named --help, its output going to a file.
Output RunBesideHelpFile(const std::vector<std::string>& args) {
  // With a real file of that name present, a program that took the option for a file name would
  // print this line instead of the usage, and ./--help has something to open.
  TempDir dir;
  dir.Write("--help", "The file named --help.\r\n");
  const int out = open(dir.Path(".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) {
    throw std::runtime_error("cannot create the output file");
  }
  // The keys stay at their default, a single Enter, so a run that does reach the key wait ends
  // with keysRead 1 instead of hanging.
  ViewtextEnd end = RunViewtextProcess(dir, {args, out});
  close(out);
  return {dir.Read(".out"), ExitStatus(end), end.keysRead, end.err};
}

TEST(ViewtextHelp, TellsWhatItDoesTheStatusesAndTheOptions) {
  const Output help = RunBesideHelpFile({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.keysRead, 0) << "a key was waited for";
  EXPECT_EQ(help.err, "");
  // Searching backwards from position 0 can only match at the very start, so this checks a prefix.
  EXPECT_EQ(help.out.rfind("Usage: viewtext FILENAME\n", 0), 0u) << help.out;
  for (const char* part :
       {"waits for one key", "0  the key was Enter", "1  any other key",
        "2  the text could not be written", "viewtext --version", "viewtext ./--help"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << "no \"" << part << "\" in\n" << help.out;
  }
}

struct ArgumentCase {
  const char* name;
  std::vector<std::string> args;
  std::string out;
  int status;
  off_t keysRead;
};

// The output must match exactly. Two --help arguments give the bare usage line with status 1,
// where a lone --help gives status 0 and more text.
const ArgumentCase ArgumentCases[] = {
    {"FileNamedHelpByPath", {"./--help"}, "The file named --help.\n", 0, 1},
    {"HelpWithAFileName", {"--help", "--help"}, "Usage: viewtext FILENAME\n", 1, 0},
    {"ShortOptionIsAFileName", {"-h"}, "Can't open -h !!\n", 1, 0},
    {"HelpInCapitalsIsAFileName", {"--HELP"}, "Can't open --HELP !!\n", 1, 0},
};

// gtest finds this by argument-dependent lookup and shows the row's name instead of its raw bytes.
void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }

class ViewtextArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ViewtextArguments, OnlyTheExactOptionIsNotAFile) {
  const ArgumentCase& c = GetParam();
  const Output result = RunBesideHelpFile(c.args);
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.keysRead, c.keysRead);
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Table, ViewtextArguments, ::testing::ValuesIn(ArgumentCases),
                         [](const ::testing::TestParamInfo<ArgumentCase>& param) {
                           // gtest needs these names unique and made of letters, digits and
                           // underscores.
                           return param.param.name;
                         });

}  // namespace
