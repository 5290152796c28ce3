// Feeds terminal byte strings to a KeyDecoder and compares the 16-bit key codes, and for mouse
// reports the decoded report, with what is expected. MakeKeyTable builds the decoder's table from
// a lookup function, which here is a fixed xterm-like map, a deliberately odd terminal or the
// installed terminfo. Next(false) answers 0 while the bytes could still be the start of something
// longer; Next(true) says that the wait is over and settles them. The last test covers the length
// of that wait, read from ESCDELAY.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
#undef lines
#undef columns

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "setup/pc/keyboard.h"
#include "setup/terminal/key_decoder.h"
#include "setup/terminal/terminal_keys.h"
#include "setup/terminal/terminfo.h"
#include "tests/support/scoped_env.h"

namespace {

// What xterm's description says of its keys (application cursor mode).
const char* XtermLike(const char* name) {
  // Static, because the pointers returned point into its strings and must outlive the call. A name
  // not listed gives null, the answer for a capability the terminal does not have.
  static const std::map<std::string, std::string> caps = {
      {"kcuu1", "\x1bOA"},  {"kcud1", "\x1bOB"}, {"kcub1", "\x1bOD"}, {"kcuf1", "\x1bOC"},
      {"khome", "\x1bOH"},  {"kend", "\x1bOF"},  {"kpp", "\x1b[5~"},  {"knp", "\x1b[6~"},
      {"kdch1", "\x1b[3~"}, {"kbs", "\x7f"},     {"kent", "\x1bOM"},  {"kf1", "\x1bOP"},
      {"kf10", "\x1b[21~"},
  };
  const auto it = caps.find(name);
  return it == caps.end() ? nullptr : it->second.c_str();
}

// Every key the decoder gives for the bytes, taking the wait as over when
// nothing more would come.
std::vector<uint16_t> Decode(const std::string& bytes, bool utf8 = true,
                             CapabilityLookup lookup = XtermLike) {
  KeyDecoder decoder(MakeKeyTable(lookup), utf8);
  decoder.Feed(bytes);
  std::vector<uint16_t> keys;
  // The limit of 100 rounds ends the loop even if the decoder keeps bytes pending without ever
  // giving a key; the comparison then fails instead of the test hanging.
  for (int guard = 0; guard < 100 && decoder.Pending(); ++guard) {
    const uint16_t key = decoder.Next(false);
    if (key) {
      keys.push_back(key);
      continue;
    }
    // Reached when Next(false) gave 0 with no more input to come. A lone ESC comes out as Key::Esc
    // here, while a torn sequence may give 0 again, which is not recorded as a key.
    if (const uint16_t late = decoder.Next(true)) keys.push_back(late);
  }
  return keys;
}

struct KeyCase {
  const char* name;
  // A std::string and not a C string, so that a case can contain a NUL byte by giving its length.
  std::string bytes;
  std::vector<uint16_t> keys;
};

// Keys without a character have a zero low byte: ESC O S gives 0x3E00 and ESC x gives 0x2D00. Meta
// sets the top bit, so v, 0x76, becomes 0xF6; that is also the character U+00F6, whose UTF-8 form
// is C3 B6, and both forms must give Alt-V. Some literals are split before a letter because a hex
// escape would otherwise take the following "a" as another digit.
TEST(KeyDecoder, BytesBecomePcKeyCodes) {
  const KeyCase cases[] = {
      {"printable", "aZ 9~", {'a', 'Z', ' ', '9', '~'}},
      {"enter as CR", "\r", {Key::Enter}},
      {"enter as LF", "\n", {Key::Enter}},
      {"keypad enter", "\x1bOM", {Key::Enter}},
      {"backspace as DEL", "\x7f", {Key::Backspace}},
      {"backspace as Ctrl-H", "\b", {Key::Backspace}},
      {"ctrl-v", "\x16", {Key::CtrlV}},
      {"ctrl-c is a key", "\x03", {3}},
      {"tab", "\t", {Key::Tab}},
      {"arrows, application mode",
       "\x1bOA\x1bOB\x1bOD\x1bOC",
       {Key::Up, Key::Down, Key::Left, Key::Right}},
      {"arrows, normal mode",
       "\x1b[A\x1b[B\x1b[D\x1b[C",
       {Key::Up, Key::Down, Key::Left, Key::Right}},
      {"home and end, xterm",
       "\x1bOH\x1bOF\x1b[H\x1b[F",
       {Key::Home, Key::End, Key::Home, Key::End}},
      {"home and end, vt220", "\x1b[1~\x1b[4~", {Key::Home, Key::End}},
      {"page keys", "\x1b[5~\x1b[6~", {Key::PgUp, Key::PgDn}},
      {"delete and insert", "\x1b[3~\x1b[2~", {Key::Delete, Key::Insert}},
      {"function keys", "\x1bOP\x1bOS\x1b[15~\x1b[21~", {Key::F1, 0x3E00, 0x3F00, Key::F10}},
      {"linux console F1", "\x1b[[A", {Key::F1}},
      {"alt-v", "\x1bv\x1bV", {Key::AltV, Key::AltV}},
      {"alt-x", "\x1bx", {0x2D00}},
      {"lone esc", "\x1b", {Key::Esc}},
      {"two escs", "\x1b\x1b", {Key::Esc, Key::Esc}},
      {"esc then a non-letter", "\x1b!", {Key::Esc, '!'}},
      {"unknown sequence is swallowed whole", "\x1b[1;5Aq", {'q'}},
      {"unknown SS3 is swallowed", "\x1bO5q", {'q'}},
      {"mouse report is one report", "\x1b[<0;12;5Mq", {kMouseReportKey, 'q'}},
      {"mouse report, X10 form", "\x1b[M !!q", {kMouseReportKey, 'q'}},
      {"torn X10 report is dropped", "\x1b[M !", {}},
      {"SGR report without a row is dropped", "\x1b[<0;5Mq", {'q'}},
      {"meta-v as an 8-bit byte", "\xf6", {Key::AltV}},
      {"meta-v as its UTF-8 character", "\xc3\xb6q", {Key::AltV, 'q'}},
      {"keys back to back", "\x1bOAx\x1b[6~\r", {Key::Up, 'x', Key::PgDn, Key::Enter}},
      {"UTF-8 letters become CP437", "\xc3\xa9\xc3\xbc\xc3\x87", {0x82, 0x81, 0x80}},
      {"UTF-8 box character", "\xe2\x95\x94", {0xC9}},
      {"no CP437 character: dropped",
       "\xe2\x82\xac"
       "a",
       {'a'}},
      {"stray continuation byte dropped",
       "\x80"
       "a",
       {'a'}},
      {"NUL is no key", std::string("\0a", 2), {'a'}},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.name;
}

// With utf8 false each byte is a character by itself: E9 and FC become CP437 0x82 and 0x81 without
// waiting for a continuation byte, and F6 is still Alt-V.
TEST(KeyDecoder, EightBitLocaleReadsLatin1) {
  EXPECT_EQ(Decode("\xe9\xfc\xf6", false), (std::vector<uint16_t>{0x82, 0x81, Key::AltV}));
}

// Each report is decoded whole: the key after it comes out on its own.
TEST(KeyDecoder, MouseReportsBothForms) {
  using M = MouseReport;
  // The X10 form sends each number as one byte, 32 added. Button 0, column 12, row 5 becomes the
  // bytes 32, 44, 37. Column 223 (0xDF) gives 255, the largest a byte can hold, so larger columns
  // need the SGR form.
  const auto x10 = [](int b, int column, int row) {
    return std::string("\x1b[M") + static_cast<char>(32 + b) + static_cast<char>(32 + column) +
           static_cast<char>(32 + row);
  };
  const struct {
    const char* name;
    std::string bytes;
    // The kind, the button (-1 for none), then row and column counted from 0. The bytes count from
    // 1 and put the column first, so 12;5 becomes row 4, column 11. In the button number 16 is
    // Ctrl and leaves the button as it is, 32 marks motion, and 64 and 65 are the wheel.
    MouseReport report;
  } cases[] = {
      {"SGR left press", "\x1b[<0;12;5M", {M::Press, 0, 4, 11}},
      {"SGR left release", "\x1b[<0;12;5m", {M::Release, 0, 4, 11}},
      {"SGR right press, top-left cell", "\x1b[<2;1;1M", {M::Press, 2, 0, 0}},
      {"SGR press with Ctrl", "\x1b[<16;3;4M", {M::Press, 0, 3, 2}},
      {"SGR drag", "\x1b[<32;3;4M", {M::Motion, 0, 3, 2}},
      {"SGR wheel up", "\x1b[<64;40;10M", {M::WheelUp, -1, 9, 39}},
      {"SGR wheel down", "\x1b[<65;40;10M", {M::WheelDown, -1, 9, 39}},
      {"SGR past column 223", "\x1b[<0;300;2M", {M::Press, 0, 1, 299}},
      {"X10 left press", x10(0, 12, 5), {M::Press, 0, 4, 11}},
      {"X10 release names no button", x10(3, 12, 5), {M::Release, -1, 4, 11}},
      {"X10 wheel down", x10(65, 1, 1), {M::WheelDown, -1, 0, 0}},
      {"X10 with a coordinate byte over 127", x10(0, 0xDF, 2), {M::Press, 0, 1, 222}},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder(MakeKeyTable(XtermLike), true);
    // The Down key behind the report shows that exactly the report's bytes were taken: one too few
    // or too many would spoil the arrow sequence.
    decoder.Feed(c.bytes + "\x1bOB");
    EXPECT_EQ(decoder.Next(false), kMouseReportKey) << c.name;
    EXPECT_EQ(decoder.LastMouse(), c.report) << c.name;
    EXPECT_EQ(decoder.Next(false), Key::Down) << c.name;
    EXPECT_FALSE(decoder.Pending()) << c.name;
  }
}

// A 0 from Next(false) must leave the partial bytes in place, since the next Feed only adds the
// remainder. Both forms are cut in the middle, the SGR one even inside the number 12.
TEST(KeyDecoder, AMouseReportSplitAcrossReadsWaitsForItsEnd) {
  KeyDecoder decoder(MakeKeyTable(XtermLike), true);
  decoder.Feed("\x1b[<0;1");
  EXPECT_EQ(decoder.Next(false), 0);
  decoder.Feed("2;5");
  EXPECT_EQ(decoder.Next(false), 0);
  decoder.Feed("M");
  EXPECT_EQ(decoder.Next(false), kMouseReportKey);
  EXPECT_EQ(decoder.LastMouse().column, 11);
  decoder.Feed("\x1b[M ");
  EXPECT_EQ(decoder.Next(false), 0);
  decoder.Feed("+%");
  EXPECT_EQ(decoder.Next(false), kMouseReportKey);
  // The space is button 0, "+" is 43 - 32 = 11 and "%" is 37 - 32 = 5, hence column 10 and row 4
  // from 0.
  EXPECT_EQ(decoder.LastMouse(), (MouseReport{MouseReport::Press, 0, 4, 10}));
  EXPECT_FALSE(decoder.Pending());
}

TEST(KeyDecoder, WaitsForTheRestOfASequenceUntilTold) {
  KeyDecoder decoder(MakeKeyTable(XtermLike), true);
  decoder.Feed("\x1b");
  EXPECT_EQ(decoder.Next(false), 0);  // could be the start of an arrow
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed("[");
  EXPECT_EQ(decoder.Next(false), 0);
  decoder.Feed("B");
  EXPECT_EQ(decoder.Next(false), Key::Down);
  EXPECT_FALSE(decoder.Pending());

  decoder.Feed("\x1b");
  EXPECT_EQ(decoder.Next(true), Key::Esc);  // the wait ran out: the Esc key
  EXPECT_FALSE(decoder.Pending());

  decoder.Feed("\xc3");  // half a UTF-8 letter
  EXPECT_EQ(decoder.Next(false), 0);
  decoder.Feed("\xa4");
  // C3 A4 is a single letter, 0x84 in CP437; neither half may come out on its own.
  EXPECT_EQ(decoder.Next(false), 0x84);
}

TEST(KeyDecoder, TheTerminalsOwnDescriptionComesFirst) {
  // A terminal whose Home key sends what others send for F1, and whose
  // Backspace is Ctrl-H.
  const auto odd = [](const char* name) -> const char* {
    const std::string n = name;
    if (n == "khome") return "\x1bOP";
    if (n == "kend") return "\x1b[Q";
    if (n == "kbs") return "\b";
    return nullptr;
  };
  // ESC O P is F1 in the xterm-like table but Home here, so the description overrides the usual
  // meaning. DEL still gives Backspace although kbs names only Ctrl-H: the usual sequences stay
  // valid beside the described ones.
  EXPECT_EQ(Decode("\x1bOP\x1b[Q\b\x7f", true, odd),
            (std::vector<uint16_t>{Key::Home, Key::End, Key::Backspace, Key::Backspace}));
}

// The descriptions installed on this machine for the terminals people use:
// every key they define must come out as its PC code.
TEST(KeyDecoder, InstalledTerminfoKeysDecode) {
  const struct {
    const char* cap;
    uint16_t code;
  } keys[] = {{"kcuu1", Key::Up},    {"kcud1", Key::Down},    {"kcub1", Key::Left},
              {"kcuf1", Key::Right}, {"khome", Key::Home},    {"kend", Key::End},
              {"kpp", Key::PgUp},    {"knp", Key::PgDn},      {"kdch1", Key::Delete},
              {"kf1", Key::F1},      {"kf2", 0x3C00},         {"kf5", 0x3F00},
              {"kf10", Key::F10},    {"kbs", Key::Backspace}, {"kent", Key::Enter}};
  int tried = 0;
  for (const char* term : {"xterm", "xterm-256color", "screen", "tmux", "linux"}) {
    int error = 0;
    // Given an error pointer, setupterm returns instead of ending the program, so a type not
    // installed here is passed over. The count in tried keeps the test from passing with none at
    // all.
    if (setupterm(term, 1, &error) != OK) continue;
    ++tried;
    // Built after setupterm, because TerminfoString is given only a capability name and answers
    // for the current terminal.
    const std::vector<KeySequence> table = MakeKeyTable(TerminfoString);
    for (const auto& k : keys) {
      const char* seq = TerminfoString(k.cap);
      if (!seq) continue;
      KeyDecoder decoder(table, true);
      decoder.Feed(seq);
      uint16_t got = decoder.Next(false);
      // Covers a sequence that could also begin a longer one and is therefore held back at first.
      if (!got) got = decoder.Next(true);
      EXPECT_EQ(got, k.code) << term << " " << k.cap;
      EXPECT_FALSE(decoder.Pending()) << term << " " << k.cap;
    }
    del_curterm(cur_term);
  }
  EXPECT_GT(tried, 0) << "no terminfo descriptions installed";
}

}  // namespace

namespace {

// Zero is a valid setting and must not be mistaken for a missing one; empty, non-numeric and
// negative values fall back to 50.
TEST(EscDelay, TheUsersSettingIsHonouredElseFiftyMilliseconds) {
  const struct {
    const char* value;  // null: unset
    int ms;
  } cases[] = {{nullptr, 50}, {"", 50}, {"200", 200}, {"0", 0}, {"fast", 50}, {"-5", 50}};
  testsupport::ScopedEnv escDelay("ESCDELAY", nullptr);
  for (const auto& c : cases) {
    escDelay.Set(c.value);
    EXPECT_EQ(EscDelayFromEnvironment(), c.ms) << (c.value ? c.value : "unset");
  }
}

}  // namespace
