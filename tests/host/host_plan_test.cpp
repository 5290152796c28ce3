// The host options read into a plan, without touching the host: the
// directories that "exist" are a fixed few under /dirs.
#include "setup/host/host_plan.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Stands in for the host's directory test that ParseHostOptions is handed. Names match as whole
// strings: "/dirs/c" is there, but "/dirs/c,ro" and "/nowhere" are not, and several error cases
// below rest on that. A case that needs another directory has to add it to this list first.
bool FakeDirectory(const std::string& path) {
  for (const char* dir :
       {"/dirs/a", "/dirs/b", "/dirs/c", "/dirs/cd", "/dirs/m1", "/dirs/m2", "/dirs/z"}) {
    if (path == dir) return true;
  }
  return false;
}

using Words = std::vector<std::string>;
using Mounts = std::vector<HostMount>;

TEST(HostPlan, ReadsMountsMediumAndProgramWords) {
  // Expected mounts stand in the order the options were given, not by letter: E, b and A come out
  // as drives 4, 1 and 0. The drive number counts from A as 0 whatever the letter's case, so "c"
  // is 2 and "Z" is 25.
  const struct {
    Words words;
    Mounts mounts;
    std::string medium;
    Words programArgs;
    // Rows that leave out the last two fields expect the terminal's defaults, mouse on and plain
    // off. The rows with "--" spell them out to show that an option word meant for the program
    // leaves the terminal alone.
    bool mouse = true;
    bool plain = false;
  } cases[] = {
      {{}, {}, "", {}},
      {{"Install", "NOINIT"}, {}, "", {"Install", "NOINIT"}},
      {{"--drive", "c=/dirs/c"}, {{2, DriveKind::HardDisk, "/dirs/c", false}}, "", {}},
      {{"--cdrom", "E=/dirs/cd", "--floppy", "b=/dirs/b,ro", "--floppy", "A=/dirs/a"},
       {{4, DriveKind::CdRom, "/dirs/cd", false},
        {1, DriveKind::Floppy, "/dirs/b", true},
        {0, DriveKind::Floppy, "/dirs/a", false}},
       "",
       {}},
      // ",ro" is the floppy's tab only; the medium's last --medium wins.
      {{"--medium", "/dirs/m1", "Install", "--medium", "/dirs/m2"}, {}, "/dirs/m2", {"Install"}},
      // After "--" everything is the program's, options and all; a lone "-"
      // or a "-x" is a word too.
      {{"-", "-x", "--", "--drive", "--help"}, {}, "", {"-", "-x", "--drive", "--help"}},
      {{"--drive", "Z=/dirs/z", "x"}, {{25, DriveKind::HardDisk, "/dirs/z", false}}, "", {"x"}},
      {{"x", "--no-mouse"}, {}, "", {"x"}, false},
      {{"--", "--no-mouse"}, {}, "", {"--no-mouse"}, true},
      {{"--plain", "x"}, {}, "", {"x"}, true, true},
      {{"--no-mouse", "--plain"}, {}, "", {}, false, true},
      {{"--", "--plain"}, {}, "", {"--plain"}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const HostPlan plan = ParseHostOptions(c.words, FakeDirectory);
    // An ASSERT ends the whole test, so after a case that is not Ok the later rows are not run.
    // The EXPECTs below let the loop go on.
    ASSERT_EQ(plan.result, HostOptionsResult::Ok) << plan.error;
    EXPECT_EQ(plan.mounts, c.mounts);
    EXPECT_EQ(plan.medium, c.medium);
    EXPECT_EQ(plan.programArgs, c.programArgs);
    EXPECT_EQ(plan.terminal.mouse, c.mouse);
    EXPECT_EQ(plan.terminal.plain, c.plain);
  }
}

TEST(HostPlan, ReadsTheAnswersOptions) {
  // The file name is only carried along at this stage: "run.txt" is accepted though the fake host
  // has no such file. A "-" is a valid name for --answers, while --record refuses it in the fault
  // table further down.
  const struct {
    Words words;
    AnswersUse use;
    std::string file;
    Words programArgs;
  } cases[] = {
      {{"NOINIT"}, AnswersUse::None, "", {"NOINIT"}},
      {{"--record", "run.txt", "Install"}, AnswersUse::Record, "run.txt", {"Install"}},
      {{"--answers", "-"}, AnswersUse::Replay, "-", {}},
      {{"--", "--answers", "x"}, AnswersUse::None, "", {"--answers", "x"}},
      // The line interface records as the full screen does.
      {{"--plain", "--record", "run.txt"}, AnswersUse::Record, "run.txt", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const HostPlan plan = ParseHostOptions(c.words, FakeDirectory);
    ASSERT_EQ(plan.result, HostOptionsResult::Ok);
    EXPECT_EQ(plan.answers.use, c.use);
    EXPECT_EQ(plan.answers.file, c.file);
    EXPECT_EQ(plan.programArgs, c.programArgs);
  }
}

TEST(HostPlan, CheckTakesTheMediumAfterItOrTheUsualOne) {
  // --check takes the next word as its medium only if that word is not an option: in "--check
  // --medium /dirs/m2" the medium comes from --medium. The last medium given counts, so an empty
  // value after --check clears the /dirs/m2 named before it.
  const struct {
    Words words;
    std::string medium;
    Words programArgs;
  } cases[] = {
      {{"--check"}, "", {}},
      {{"--check", "/dirs/m1"}, "/dirs/m1", {}},
      // Not checked here: the check says it cannot read the medium.
      {{"--check", "/nowhere"}, "/nowhere", {}},
      {{"--medium", "/dirs/m2", "--check"}, "/dirs/m2", {}},
      {{"--check", "--medium", "/dirs/m2", "NOINIT"}, "/dirs/m2", {"NOINIT"}},
      // An empty word or "--check=" is the medium setup would use.
      {{"--medium", "/dirs/m2", "--check", ""}, "", {}},
      {{"--medium", "/dirs/m2", "--check="}, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const HostPlan plan = ParseHostOptions(c.words, FakeDirectory);
    // Check is a result of its own, not Ok, yet the plan is filled in like any other: the words
    // after the medium still have to reach programArgs, as NOINIT does.
    EXPECT_EQ(plan.result, HostOptionsResult::Check) << plan.error;
    EXPECT_EQ(plan.medium, c.medium);
    // The medium that --check took must not turn up here as well, or the program would be handed
    // the path as one of its own words.
    EXPECT_EQ(plan.programArgs, c.programArgs);
  }
  // After "--" the words are the program's, -h too.
  EXPECT_EQ(ParseHostOptions({"--", "-h", "--check"}, FakeDirectory).result, HostOptionsResult::Ok);
}

TEST(HostPlan, TheFirstFaultOrRequestDecides) {
  constexpr auto kError = HostOptionsResult::Error;
  constexpr auto kHelp = HostOptionsResult::Help;
  constexpr auto kVersion = HostOptionsResult::Version;
  // Words are read from left to right and the first one that settles the result ends the reading:
  // "--help --bogus" is Help, "--bogus --help" is an error. Clashes between options that are fine
  // by themselves can wait until the end, which is why "--plain --answers a --help" is still Help,
  // while a bad --medium before --help is an error at once.
  const struct {
    Words words;
    HostOptionsResult result;
    // Compared as the full text, so a change of wording in the parser has to be made here too. For
    // Help and Version it must be empty: asking for them is not a fault.
    std::string error;
  } cases[] = {
      {{"--help"}, kHelp, ""},
      {{"Install", "-h", "--bogus"}, kHelp, ""},
      {{"--check", "/dirs/m1", "--help"}, kHelp, ""},
      {{"--check", "--bogus"}, kError, "unknown option --bogus"},
      {{"Install", "--version", "--help"}, kVersion, ""},
      {{"--help", "--bogus"}, kHelp, ""},
      {{"--bogus", "--help"}, kError, "unknown option --bogus"},
      {{"--drive"}, kError, "--drive wants a value"},
      {{"--drive", "C"}, kError, "--drive wants LETTER=DIR, not \"C\""},
      {{"--drive", "C:/dirs/c"}, kError, "--drive wants LETTER=DIR, not \"C:/dirs/c\""},
      {{"--drive", "1=/dirs/c"}, kError, "--drive wants LETTER=DIR, not \"1=/dirs/c\""},
      {{"--drive", "C=/nowhere"}, kError, "--drive C: \"/nowhere\" is not a directory"},
      {{"--drive", "C=/dirs/c,ro"}, kError, "--drive C: \"/dirs/c,ro\" is not a directory"},
      {{"--drive", "a=/dirs/a"}, kError, "--drive: A: and B: are floppy drives (--floppy)"},
      {{"--floppy", "C=/dirs/c"}, kError, "--floppy: a floppy drive is A: or B:, not C:"},
      {{"--drive", "C=/dirs/c", "--cdrom", "c=/dirs/cd"}, kError, "drive C: is given twice"},
      {{"--medium", "/nowhere", "--help"}, kError, "--medium: \"/nowhere\" is not a directory"},
      {{"--answers"}, kError, "--answers wants a value"},
      {{"--record", "-"}, kError, "--record wants a file name, not \"-\""},
      {{"--record", "a", "--answers", "b"},
       kError,
       "--record and --answers are given together or twice"},
      {{"--answers", "a", "--answers", "b"},
       kError,
       "--record and --answers are given together or twice"},
      // A replay has no screen to write, in lines or otherwise.
      {{"--plain", "--answers", "a"}, kError, "--plain and --answers are given together"},
      {{"--answers", "a", "--plain"}, kError, "--plain and --answers are given together"},
      {{"--plain", "--answers", "a", "--help"}, kHelp, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const HostPlan plan = ParseHostOptions(c.words, FakeDirectory);
    EXPECT_EQ(plan.result, c.result);
    EXPECT_EQ(plan.error, c.error);
  }
}

// Every option that takes a value takes it after "=" as well as in the next
// word; the names are exact, so a shortened one is unknown.
TEST(HostPlan, ValuesFollowAnEqualsSignOrComeNext) {
  // Each row is parsed twice, once with "=" and once with the value as a separate word, and the
  // two plans are compared. No expected values are written out, as the two-word spelling is
  // covered by the tables above.
  const struct {
    Words words;
    Words same;
  } cases[] = {
      {{"--record=run.txt"}, {"--record", "run.txt"}},
      {{"--answers=-"}, {"--answers", "-"}},
      {{"--drive=c=/dirs/c", "--cdrom=E=/dirs/cd"},
       {"--drive", "c=/dirs/c", "--cdrom", "E=/dirs/cd"}},
      {{"--floppy=b=/dirs/b,ro"}, {"--floppy", "b=/dirs/b,ro"}},
      {{"--medium=/dirs/m1", "--profile=p.conf"}, {"--medium", "/dirs/m1", "--profile", "p.conf"}},
      {{"--check=/dirs/m2"}, {"--check", "/dirs/m2"}},
      // Only the first "=" ends the name.
      {{"--profile=a=b"}, {"--profile", "a=b"}},
      {{"--", "--record=x"}, {"--", "--record=x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const HostPlan plan = ParseHostOptions(c.words, FakeDirectory);
    const HostPlan expected = ParseHostOptions(c.same, FakeDirectory);
    // Without this, a row whose two spellings both fail would pass, since two failed plans can
    // agree in every field compared below.
    ASSERT_NE(expected.result, HostOptionsResult::Error) << expected.error;
    // The plan is compared field by field, so an option that fills a new field needs a line of its
    // own here before a difference between the spellings would show.
    EXPECT_EQ(plan.result, expected.result) << plan.error;
    EXPECT_EQ(plan.mounts, expected.mounts);
    EXPECT_EQ(plan.medium, expected.medium);
    EXPECT_EQ(plan.profile, expected.profile);
    EXPECT_EQ(plan.answers.use, expected.answers.use);
    EXPECT_EQ(plan.answers.file, expected.answers.file);
    EXPECT_EQ(plan.programArgs, expected.programArgs);
  }
  // "--record=x" as the value of another option is that option's word.
  EXPECT_EQ(ParseHostOptions({"--profile", "--record=x"}, FakeDirectory).profile, "--record=x");

  // A value that is empty after "=" is still a value: "--record=" is refused for its name "", not
  // for lacking one, and "--no-mouse=" is refused although nothing follows the sign. A known
  // option is named in the message without its "=" part, but an unknown one is quoted as typed, as
  // in "unknown option --rec=x".
  const struct {
    Words words;
    std::string error;
  } refused[] = {
      {{"--record="}, "--record wants a file name, not \"\""},
      {{"--record=-"}, "--record wants a file name, not \"-\""},
      {{"--answers="}, "--answers wants a file name, not \"\""},
      {{"--profile="}, "--profile wants a file name"},
      {{"--drive=C"}, "--drive wants LETTER=DIR, not \"C\""},
      {{"--medium=/nowhere"}, "--medium: \"/nowhere\" is not a directory"},
      {{"--record=a", "--answers=b"}, "--record and --answers are given together or twice"},
      {{"--plain=yes"}, "--plain takes no value"},
      {{"--no-mouse="}, "--no-mouse takes no value"},
      {{"--help=x"}, "--help takes no value"},
      {{"--rec", "x"}, "unknown option --rec"},
      {{"--record-x"}, "unknown option --record-x"},
      {{"--rec=x"}, "unknown option --rec=x"},
      {{"--chec"}, "unknown option --chec"},
      {{"--Help"}, "unknown option --Help"},
      {{"--=x"}, "unknown option --=x"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const HostPlan plan = ParseHostOptions(c.words, FakeDirectory);
    EXPECT_EQ(plan.result, HostOptionsResult::Error);
    EXPECT_EQ(plan.error, c.error);
  }
}

// Stands in for the test that tells whether a path is a CD image. Only this one path passes, and
// FakeDirectory does not know it, so a case that accepts it must have come through here.
// "/files/none.iso" fails both tests.
bool FakeImage(const std::string& path) { return path == "/files/disc.iso"; }

// A plain file is a CD image for --cdrom and --medium, and for nothing else.
TEST(HostPlan, CdRomAndMediumTakeAnImageFile) {
  // One image may be both a mounted drive and the medium: neither use rules out the other, and
  // both keep the path as given.
  HostPlan plan = ParseHostOptions({"--cdrom", "E=/files/disc.iso", "--medium", "/files/disc.iso"},
                                   FakeDirectory, FakeImage);
  ASSERT_EQ(plan.result, HostOptionsResult::Ok) << plan.error;
  // The last field tells an image from a directory. It is true here and false for /dirs/cd below,
  // although both are CdRom mounts and the same two tests were handed in.
  EXPECT_EQ(plan.mounts, Mounts({{4, DriveKind::CdRom, "/files/disc.iso", false, true}}));
  EXPECT_EQ(plan.medium, "/files/disc.iso");
  plan = ParseHostOptions({"--cdrom", "E=/dirs/cd"}, FakeDirectory, FakeImage);
  EXPECT_EQ(plan.mounts, Mounts({{4, DriveKind::CdRom, "/dirs/cd", false, false}}));
  // The message depends on what the option could have taken: --drive and --floppy ask for a
  // directory, --cdrom and --medium for a directory or a CD image. A path given with --medium is
  // tested even when --check is there too, unlike a path that directly follows --check.
  const struct {
    Words words;
    std::string error;
  } refused[] = {
      {{"--drive", "C=/files/disc.iso"}, "--drive C: \"/files/disc.iso\" is not a directory"},
      {{"--floppy", "A=/files/disc.iso"}, "--floppy A: \"/files/disc.iso\" is not a directory"},
      {{"--cdrom", "E=/files/none.iso"},
       "--cdrom E: \"/files/none.iso\" is not a directory or a CD image"},
      {{"--check", "--medium", "/files/none.iso"},
       "--medium: \"/files/none.iso\" is not a directory or a CD image"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    plan = ParseHostOptions(c.words, FakeDirectory, FakeImage);
    EXPECT_EQ(plan.result, HostOptionsResult::Error);
    EXPECT_EQ(plan.error, c.error);
  }
  // Without the test for files, an image is no directory.
  EXPECT_EQ(ParseHostOptions({"--cdrom", "E=/files/disc.iso"}, FakeDirectory).error,
            "--cdrom E: \"/files/disc.iso\" is not a directory");
}

}  // namespace
