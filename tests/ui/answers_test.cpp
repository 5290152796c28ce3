// Recorded answers on the headless screen: the step lines, a replay that
// answers menus, questions and notices by text, its misfits, and a record
// written from keys or from a front end that answers in their place.
#include "setup/ui/answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/ui/answer_text.h"
#include "setup/ui/list_menu.h"
#include "setup/ui/prompt_box.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/ui_fixture.h"

namespace {

// Each good line is read, compared with the table, then formatted and read again, so the parser
// and FormatAnswerStep must agree. The first "->" divides a line: "CHOOSE Odd -> A -> B" gives the
// screen "Odd" and the answer "A -> B". An empty answer is allowed for a type step but not for a
// choose step.
TEST(AnswerText, ReadsStepsAndSaysWhyALineIsNone) {
  const struct {
    const char* line;
    bool ok;
    StepKind kind;
    const char* screen;
    const char* answer;
  } cases[] = {
      {"choose  Select Printer ->  Laser PCL 5 ", true, StepKind::Choose, "Select Printer",
       "Laser PCL 5"},
      {"CHOOSE Odd -> A -> B", true, StepKind::Choose, "Odd", "A -> B"},
      {"type Enter the path: -> C:\\X", true, StepKind::Type, "Enter the path:", "C:\\X"},
      {"type Enter the path: ->", true, StepKind::Type, "Enter the path:", ""},
      {"press \"X\" directory doesn't exist -> y", true, StepKind::Press,
       "\"X\" directory doesn't exist", "y"},
      {"pick Menu -> Item", false, StepKind::Press, "", ""},
      {"choose Menu Item", false, StepKind::Press, "", ""},
      {"choose Menu -> ", false, StepKind::Press, "", ""},
      {"press Question -> Maybe", false, StepKind::Press, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    AnswerStep step;
    std::string why;
    ASSERT_EQ(ParseAnswerStep(c.line, &step, &why), c.ok) << why;
    if (!c.ok) {
      // A refused line must give a reason, but the wording is free here. The kind, screen and
      // answer in those rows are fillers and are not compared.
      EXPECT_FALSE(why.empty());
      continue;
    }
    EXPECT_EQ(step.kind, c.kind);
    EXPECT_EQ(step.screen, c.screen);
    EXPECT_EQ(step.answer, c.answer);
    // The second reading is compared with the first step and not with the table's line, since
    // formatting need not bring back its case or extra blanks.
    AnswerStep again;
    ASSERT_TRUE(ParseAnswerStep(FormatAnswerStep(step), &again, &why));
    EXPECT_EQ(again.screen, step.screen);
    EXPECT_EQ(again.answer, step.answer);
  }
  EXPECT_TRUE(IsAnswerComment("   # a note"));
  EXPECT_TRUE(IsAnswerComment(" \t "));
  EXPECT_FALSE(IsAnswerComment("press X -> Y"));
}

// These helpers decide when a step's text and a screen's text count as the same, so a change to
// one changes which recorded files still fit.
TEST(AnswerText, FoldsTextsAndNamesKeys) {
  // Folding drops the outer blanks, lowers the case and removes a final "(Default)" in any case,
  // provided a blank stands before it.
  EXPECT_EQ(FoldedText("  220h (Default) "), "220h");
  EXPECT_EQ(FoldedText("IRQ 5 (DEFAULT)"), "irq 5");
  EXPECT_EQ(FoldedText("Name(Default)"), "name(default)");  // no blank: part of the name
  EXPECT_EQ(WithoutYesOrNo(" Keep it? (y or n) "), "Keep it?");
  EXPECT_EQ(WithoutYesOrNo("Name(Y or N)"), "Name(Y or N)");  // no blank: part of the text
  EXPECT_EQ(WithoutYesOrNo("(Y or N)"), "(Y or N)");          // nothing would be left
  // A label ends at a run of blanks. Single blanks belong to it, so the sound card's text stays
  // whole.
  EXPECT_EQ(LabelOf("Graphics Mode        VGA 640x480"), "Graphics Mode");
  EXPECT_EQ(LabelOf("16-bit Stereo Sound Card"), "16-bit Stereo Sound Card");
  EXPECT_EQ(FirstSentence("Drive A: not ready.  Please close the drive door."),
            "Drive A: not ready.");
  EXPECT_EQ(ShownText("\xB0 x "), "\u2591 x");
  // Whatever name KeyName gives, KeyOfName must turn it back into the same code, or a recorded key
  // could not be replayed.
  for (uint16_t key : {Key::Enter, Key::Esc, uint16_t{'Y'}, uint16_t{'7'}, Key::F10, Key::Up,
                       uint16_t{' '}, uint16_t{0x1E00}}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(KeyOfName(KeyName(key)), key) << KeyName(key);
  }
  // Letters are named in upper case, so 'y' is written as "Y" and read back as 'Y'. That is why
  // the loop above uses only the upper-case letter.
  EXPECT_EQ(KeyName('y'), "Y");
  EXPECT_EQ(KeyOfName("esc"), Key::Esc);
  EXPECT_EQ(KeyOfName("q"), 'Q');
  // Zero means that no key has this name. A name must match as a whole: "Enterprise" is not Enter
  // with something after it.
  EXPECT_EQ(KeyOfName("F11"), 0);
  EXPECT_EQ(KeyOfName("Enterprise"), 0);
  // Ctrl-Z suspends a terminal run: no step can answer with it.
  EXPECT_EQ(KeyOfName("0x001A"), 0);
  EXPECT_EQ(KeyOfName("0x001B"), Key::Esc);
}

// Builds a count word, low byte first, then each text with its NUL. Only the low byte is filled
// in, so a list must stay below 256 texts.
std::string StringListOf(const std::vector<std::string>& texts) {
  std::string list(2, '\0');
  list[0] = static_cast<char>(texts.size());
  for (const auto& t : texts) list += t + '\0';
  return list;
}

class AnswersTest : public uitest::UiTest {
 protected:
  // The answers are finished while the temporary directory still exists, since a recording writes
  // its file at that point. Tests that have already finished theirs come through here too, so a
  // second FinishAnswers must do no harm.
  void TearDown() override {
    FinishAnswers();
    if (menu) FreeListMenu(menu);
    UiTest::TearDown();
  }
  // Writes the steps to a file and starts the replay from it. ASSERT_TRUE leaves only this helper,
  // so the calling test carries on after a failure here.
  void Replay(const std::string& steps) {
    dir.Write("steps.txt", steps);
    std::string error;
    ASSERT_TRUE(StartReplayingAnswers(dir.Path("steps.txt"), &error)) << error;
  }
  // The menu of items 3, 1 and 2, in that order.
  ListMenu* Fruit() {
    // Overwrites the menu pointer without freeing an earlier menu. Call it once and run the menu
    // again through the field, or free the menu first.
    menu = CreateListMenu(" Pick a Fruit ", 5, choices, items.c_str(), nullptr);
    return menu;
  }
  // The program's end on a misfit: its status, with standard error kept.
  int MisfitStatus(const std::function<void()>& run) {
    ::testing::internal::CaptureStderr();
    // Stays -1 when run returns normally, so a caller can tell an accepted answer from a program
    // exit.
    int status = -1;
    try {
      run();
    } catch (const ProgramExited& e) {
      status = e.status;
    }
    // Reached with or without an exit, because googletest allows only one capture of standard
    // error at a time.
    said = ::testing::internal::GetCapturedStderr();
    return status;
  }

  TempDir dir{"answers-"};
  // The texts exercise the matching rules: one carries a "(Default)" mark, and one has a label and
  // a value parted by a run of blanks.
  std::string items = StringListOf({"Banana", "Cherry (Default)", "Graphics Mode      VGA"});
  // The first number is the count and the rest are item numbers by position. Position 1 shows item
  // 3, so a test that mixes up positions and items fails.
  ChoiceList choices[4] = {3, 3, 1, 2};
  // Owned by the fixture. Set it to null after freeing it in a test, or TearDown frees it again.
  ListMenu* menu = nullptr;
  // Holds the standard error of the latest MisfitStatus call only.
  std::string said;
};

TEST_F(AnswersTest, AReplayChoosesByTextAndReadsNoKey) {
  Replay(
      "# fruit\n"
      "choose pick a fruit -> CHERRY\n"
      "\n"
      "choose Pick a Fruit -> graphics mode\n"
      "choose Pick a Fruit -> banana (default)\n"
      "press Pick a Fruit -> Esc\n");
  ::testing::internal::CaptureStdout();
  // The result is an item number: "CHERRY" matches "Cherry (Default)", which is item 2 although it
  // stands at position 3.
  EXPECT_EQ(RunListMenu(Fruit(), 0), 2);
  EXPECT_EQ(RunListMenu(menu, 0), 3);
  // Current is a position: "graphics mode" gave item 3, which is shown first.
  EXPECT_EQ(menu->current, 1);
  EXPECT_EQ(RunListMenu(menu, 0), 1);
  EXPECT_EQ(RunListMenu(menu, 0), 0);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  // The replay prints the screen's own texts and not the step's spelling. The title loses its
  // outer blanks, and the six blanks before "VGA" shrink to two.
  EXPECT_EQ(printed,
            "Pick a Fruit -> Cherry (Default)\n"
            "Pick a Fruit -> Graphics Mode  VGA\n"
            "Pick a Fruit -> Banana\n"
            "Pick a Fruit -> Esc\n");
  // The fixture keeps a screen for each key read, so an empty list shows that the replay never
  // asked the keyboard.
  EXPECT_TRUE(keys.seen.empty());
}

// A step may name a box by the first sentence of its text alone, as the second and third steps do,
// while the printed line gives both texts in full, joined by " / ".
TEST_F(AnswersTest, QuestionsAndNoticesTakeTheirKeys) {
  Replay(
      "press Do you want to exit? -> y\n"
      "press Disk full. -> Enter\n"
      "press Drive A: not ready. -> R\n");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(PromptBox("Do you want to exit?", nullptr, 0x3F), 'Y');
  ShowNotice("Disk full.  Free some space.", "Press ENTER to continue...", 0x4F);
  EXPECT_EQ(PromptBox("Drive A: not ready.  Please close the drive door.", "Quit or Retry?", 0x4F),
            'R');
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Do you want to exit? -> Y\n"
            "Disk full.  Free some space. / Press ENTER to continue... -> Enter\n"
            "Drive A: not ready.  Please close the drive door. / Quit or Retry? -> R\n");
}

// A question is named by its text with or without the "(Y or N)" it ends
// with; anything shorter or longer is another screen.
TEST_F(AnswersTest, AQuestionIsNamedWithOrWithoutItsYOrN) {
  const char* question = "Do you want to exit to DOS? (Y or N)";
  const struct {
    const char* step;
    bool fits;
  } cases[] = {
      {"press Do you want to exit to DOS? (Y or N) -> Y\n", true},
      {"press Do you want to exit to DOS? -> Y\n", true},
      {"press  do you want to exit to dos? (y or n)  -> Y\n", true},
      {"press do you want to exit to dos?  -> y\n", true},
      {"press Do you want to exit to DOS -> Y\n", false},
      {"press Do you want to exit -> Y\n", false},
      {"press (Y or N) -> Y\n", false},
      {"press Do you want to exit to DOS? (Y or N) (Y or N) -> Y\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    // Every case starts from a clean state, as a misfit leaves its replay unfinished.
    ResetAnswers();
    Replay(c.step);
    if (c.fits) {
      uint16_t key = 0;
      ::testing::internal::CaptureStdout();
      // A status of -1 means PromptBox returned by itself. The key has to leave the lambda by
      // reference because MisfitStatus passes back only the status.
      EXPECT_EQ(MisfitStatus([&] { key = PromptBox(question, nullptr, 0x3F); }), -1) << said;
      EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string(question) + " -> Y\n");
      EXPECT_EQ(key, 'Y');
    } else {
      EXPECT_EQ(MisfitStatus([&] { PromptBox(question, nullptr, 0x3F); }), 2);
      EXPECT_NE(said.find("not this screen"), std::string::npos) << said;
    }
  }
  // Under a warning, the question is the second line: the warning names it.
  ResetAnswers();
  Replay("press A graphics mode has not been selected -> Y\n");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(PromptBox("A graphics mode has not been selected", question, 0x4F), 'Y');
  ::testing::internal::GetCapturedStdout();
}

TEST_F(AnswersTest, EveryMisfitEndsWithStatusTwoAndRunsTheCleanup) {
  // Static so that the cleanup lambda can count without capturing anything.
  static int cleanups;
  const struct {
    const char* steps;
    const char* said;
  } cases[] = {
      {"choose Pick a Vegetable -> Banana\n",
       "the step is for \"Pick a Vegetable\", not this screen"},
      {"choose Pick a Fruit -> Tomato\n", "the menu has no item \"Tomato\""},
      {"press Pick a Fruit -> Enter\n", "a press step does not answer this screen"},
      {"# nothing\n", "the answers have run out"},
      {"choose Pick a Fruit\n", "the line cannot be read"},
  };
  // Replay succeeds even for the step without an arrow, so an unreadable line is reported when a
  // screen wants its answer and not when the file is opened.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    ResetAnswers();
    Replay(c.steps);
    cleanups = 0;
    MisfitCleanup = [] { ++cleanups; };
    EXPECT_EQ(MisfitStatus([&] { RunListMenu(Fruit(), 0); }), 2);
    // The next pass builds a new menu over this pointer, so the old one is freed here.
    FreeListMenu(menu);
    menu = nullptr;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    // Every misfit also tells what the screen would take. The entries come in menu order, items 3,
    // 1 and 2, not in the order of the string list.
    EXPECT_NE(said.find("setup asks the menu \"Pick a Fruit\": \"Graphics Mode  VGA\", "
                        "\"Banana\", \"Cherry (Default)\" or Esc"),
              std::string::npos)
        << said;
    EXPECT_EQ(cleanups, 1);
  }

  ResetAnswers();
  // The step names the right notice but gives a key it does not take, so the message is about the
  // key and not about the screen.
  Replay("press Disk full. -> Y\n");
  EXPECT_EQ(MisfitStatus([] { ShowNotice("Disk full.", "Press ENTER to continue...", 0x4F); }), 2);
  EXPECT_NE(said.find("the key Y does not answer it"), std::string::npos) << said;
  EXPECT_NE(said.find(": Enter or Esc"), std::string::npos) << said;

  // A key read where no step can answer.
  ResetAnswers();
  Replay("press Other -> Y\n");
  EXPECT_EQ(MisfitStatus([] { GetKey(); }), 2);
  // There is no screen to describe here, so the message points to the waiting step by its line in
  // the file.
  EXPECT_NE(said.find("line 1: \"press Other -> Y\""), std::string::npos) << said;
}

TEST_F(AnswersTest, ARecordHoldsTheAnswersAndReplacesTheOlderOneAtTheEnd) {
  // An older file is put there first to show that it survives until the recording is finished.
  dir.Write("run.txt", "older\n");
  std::string error;
  ASSERT_TRUE(StartRecordingAnswers(dir.Path("run.txt"), &error)) << error;
  // Down goes from position 1 to Banana at position 2, Ctrl-V opens the notice, 'x' is ignored,
  // the first Enter closes the notice and the second chooses Banana. The notice must leave no step
  // in the record.
  keys.Add({Key::Down, Key::CtrlV, 'x', Key::Enter, Key::Enter});  // the version notice between
  EXPECT_EQ(RunListMenu(Fruit(), 0), 1);
  keys.Add(Key::Esc);
  EXPECT_EQ(RunListMenu(menu, 0), 0);
  keys.Add('n');
  PromptBox("Keep it?", "(Y or N)", 0x3F);
  keys.Add({'x', Key::Enter});  // a key the notice does not take is no answer
  ShowNotice("Done.  Well done.", "Press ENTER", 0x3F);
  EXPECT_EQ(dir.Read("run.txt"), "older\n");
  FinishAnswers();
  const std::string record = dir.Read("run.txt");
  // Skips the comment lines at the head of the record. Adding 1 steps over the newline; if no
  // choose line is found, npos + 1 is 0 and the whole record is compared, which then fails
  // readably.
  const std::string steps = record.substr(record.find("\nchoose") + 1);
  EXPECT_EQ(steps,
            "choose Pick a Fruit -> Banana\n"
            "press Pick a Fruit -> Esc\n"
            "press Keep it? -> N\n"
            "press Done. -> Enter\n");
  EXPECT_EQ(record.rfind("# ", 0), 0u);
  EXPECT_EQ(std::filesystem::directory_iterator(dir.Path())->path().filename(), "run.txt");

  ResetAnswers();
  // A directory that does not exist is refused at the start, before any answers are given that
  // could not be saved.
  EXPECT_FALSE(StartRecordingAnswers(dir.Path("missing/run.txt"), &error));
  EXPECT_NE(error.find("cannot write in"), std::string::npos) << error;
}

// A front end that answers in place of the keys: a move, then the current
// entry; N to a question; a text for a field, with what the field held.
struct ScriptedFrontEnd {
  // The front end is made of plain functions without a context argument, so what they note is
  // static. It outlasts a test, so the test clears it first.
  static inline std::vector<int> currents;
  static inline std::string shownInField;
  static MenuAnswer Menu(const char*, const std::vector<std::string>&, int current) {
    currents.push_back(current);
    // The position was pushed just before, so a size of 1 means the first call. That call answers
    // with a key and no position; later ones choose the current position.
    if (currents.size() == 1) return MenuAnswer{0, Key::Down};
    return MenuAnswer{current, 0};
  }
  static uint16_t Ask(const char*, const char*, std::initializer_list<uint16_t>) { return 'N'; }
  static FieldAnswer Field(const char*, const char* shown, std::size_t, bool (*)(uint16_t),
                           std::string* text) {
    shownInField = shown;
    *text = "C:\\X";
    return FieldAnswer::Text;
  }
};

bool AnyKey(uint16_t) { return true; }

TEST_F(AnswersTest, AFrontEndAnswersInPlaceOfTheKeysAndIsRecordedAsKeysAre) {
  ScriptedFrontEnd::currents.clear();
  const AnswerFrontEnd front{ScriptedFrontEnd::Menu, ScriptedFrontEnd::Ask,
                             ScriptedFrontEnd::Field};
  std::string error;
  ASSERT_TRUE(StartRecordingAnswers(dir.Path("run.txt"), &error)) << error;
  SetAnswerFrontEnd(&front);
  // The move is made as Down makes it, and the menu asks again from there.
  EXPECT_EQ(RunListMenu(Fruit(), 0), 1);
  // The menu asked at position 1, moved down, and asked again at position 2. That is Banana, item
  // 1, hence the result above.
  EXPECT_EQ(ScriptedFrontEnd::currents, (std::vector<int>{1, 2}));
  EXPECT_EQ(PromptBox("Keep it?", "(Y or N)", 0x3F), 'N');
  std::string text;
  // The last argument is what the field already holds. It must reach the front end, while the new
  // text comes back through the pointer.
  EXPECT_EQ(ReplayedFieldAnswer("Path:", 10, AnyKey, &text, "C:\\"), FieldAnswer::Text);
  EXPECT_EQ(text, "C:\\X");
  EXPECT_EQ(ScriptedFrontEnd::shownInField, "C:\\");
  EXPECT_TRUE(keys.seen.empty());
  FinishAnswers();
  const std::string record = dir.Read("run.txt");
  EXPECT_EQ(record.substr(record.find("\nchoose") + 1),
            "choose Pick a Fruit -> Banana\n"
            "press Keep it? -> N\n"
            "type Path: -> C:\\X\n");
}

}  // namespace
