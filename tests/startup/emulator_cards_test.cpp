// The card sections of the emulator profile: what each card kind writes, the
// values the emulated card does not have left out and named, and one card
// of a kind when the sound and music drivers both ask for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "setup/startup/emulator_cards.h"

namespace {

// Fills the struct by position. The second `true` is the flag that the last test sets to false to
// get the "has no [Emulator] line" text, so a driver built here counts as having that line.
// Reordering the fields of CardDriver would silently change what the int arguments mean.
CardDriver Driver(const char* label, EmulatedCard card, int port, int irq, int dma) {
  return CardDriver{true, label, true, card, port, irq, dma};
}
// Stands for the side that has no driver, so a row can exercise the sound or the music argument
// alone.
const CardDriver kNone{};

// Compares whole lines, not parts of them. The first row needs this: it wants "hdma=7" present and
// "dma=7" absent, and a substring search would find the second inside the first.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Ends each line with a newline, so a search text containing "\n" can prove that two lines are
// adjacent, as the last test does. Elsewhere it only feeds failure messages.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

TEST(EmulatorCards, EachKindWritesItsSectionWithTheValuesTheCardHas) {
  struct Case {
    const char* name;
    CardDriver sound, music;
    std::vector<std::string> present, absent;
  };
  const std::vector<Case> cases = {
      {"sb16 with a 16-bit channel",
       Driver("DSND16.DRV", EmulatedCard::Sb16, 0x240, 10, 7),
       kNone,
       {"[sblaster]", "sbtype=sb16", "sbbase=240", "irq=10", "hdma=7"},
       {"dma=7", "[gus]"}},
      {"IRQ 2 is IRQ 9 on an AT",
       Driver("DSND8.DRV", EmulatedCard::SbPro1, 0x2a0, 2, 1),
       kNone,
       {"sbtype=sbpro1", "sbbase=2a0", "irq=9", "dma=1"},
       {"irq=2"}},
      {"gus alone turns the default Sound Blaster off",
       Driver("DWAVE.DRV", EmulatedCard::Gus, 0x240, 11, 5),
       kNone,
       {"[gus]", "gus=true", "gusbase=240", "gusirq=11", "gusdma=5", "sbtype=none"},
       {}},
      {"gus beside FM music keeps the OPL",
       Driver("DWAVE.DRV", EmulatedCard::Gus, 0x240, 5, 3),
       Driver("MFMSYN.DRV", EmulatedCard::Adlib, 0x388, 0, 0),
       {"gus=true"},
       {"sbtype=none"}},
      {"an MPU-401 music driver",
       kNone,
       Driver("MGENMIDI.DRV", EmulatedCard::Mpu401, 0x330, 2, 0),
       {"[midi]", "mpu401=intelligent"},
       {"[sblaster]", "mpu401=none"}},
      {"a sound card and a music driver of no MIDI card",
       Driver("DSND8.DRV", EmulatedCard::Sb2, 0x220, 5, 1),
       Driver("MFMSYN.DRV", EmulatedCard::Adlib, 0x388, 0, 0),
       {"sbtype=sb2", "mpu401=none"},
       {"mpu401=intelligent"}},
      {"a driver of no emulated card",
       Driver("DDAC.DRV", EmulatedCard::None, 1, 7, 0),
       kNone,
       {"# DDAC.DRV drives no card the emulator offers."},
       {"sbtype=none", "gus=true"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CardSettings settings = EmulatorCardSettings(c.sound, c.music);
    for (const auto& line : c.present)
      EXPECT_TRUE(Has(settings.lines, line)) << line << "\n" << Joined(settings.lines);
    for (const auto& line : c.absent)
      EXPECT_FALSE(Has(settings.lines, line)) << line << "\n" << Joined(settings.lines);
    // A translated value, such as IRQ 2 written as 9, must not be reported as refused. Neither
    // must the port and IRQ of a driver that drives no emulated card.
    EXPECT_TRUE(settings.cannotGive.empty()) << Joined(settings.cannotGive);
  }
}

TEST(EmulatorCards, AValueTheCardHasNotIsLeftOutAndNamedWithWhatToPick) {
  struct Case {
    const char* name;
    CardDriver sound, music;
    std::string key;      // the key left out
    std::string named;    // what the closing line names
    std::string offered;  // part of what it offers instead
  };
  // Each row has one value the card lacks and otherwise acceptable ones, so exactly one complaint
  // is due. The limits depend on the card: DMA 5 is refused for the SbPro2 here, yet the Gus takes
  // it in the test above.
  const std::vector<Case> cases = {
      {"a port between the card's", Driver("DSND8.DRV", EmulatedCard::Sb1, 0x210, 5, 1), kNone,
       "sbbase=", "port 210h", "220h, 240h"},
      {"IRQ 15", Driver("DWAVE.DRV", EmulatedCard::Gus, 0x240, 15, 1), kNone, "gusirq=", "IRQ 15",
       "IRQ 3, IRQ 5"},
      {"a 16-bit channel on an 8-bit card", Driver("DSND8.DRV", EmulatedCard::SbPro2, 0x220, 5, 5),
       kNone, "dma=", "DMA 5", "DMA 0, DMA 1 or DMA 3"},
      {"DMA 2", Driver("DSND16.DRV", EmulatedCard::Sb16, 0x220, 5, 2), kNone, "dma=", "DMA 2",
       "16-bit: 5, 6 or 7"},
      {"a gus at 530h", Driver("DWAVE.DRV", EmulatedCard::Gus, 0x530, 7, 1), kNone,
       "gusbase=", "port 530h", "240h is usual"},
      {"an MPU-401 not at 330h", kNone, Driver("MUARTCRD.DRV", EmulatedCard::Mpu401, 0x300, 2, 0),
       "", "port 300h", "330h only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CardSettings settings = EmulatorCardSettings(c.sound, c.music);
    // The MPU-401 row has no key. An empty prefix matches at position 0 of any string, so without
    // this guard the check would fail on every line.
    if (!c.key.empty()) {
      // With start position 0, rfind can only match at the beginning of the line, so this reads
      // "does not start with the key". A line "hdma=5" therefore does not count as "dma=".
      for (const auto& line : settings.lines) EXPECT_NE(line.rfind(c.key, 0), 0u) << line;
    }
    // Must be an ASSERT, since the next two checks index element 0. A failure here also ends the
    // test, leaving later rows unrun.
    ASSERT_EQ(settings.cannotGive.size(), 1u) << Joined(settings.cannotGive);
    EXPECT_NE(settings.cannotGive[0].find(c.named), std::string::npos) << settings.cannotGive[0];
    EXPECT_NE(settings.cannotGive[0].find(c.offered), std::string::npos) << settings.cannotGive[0];
  }
}

// The two drivers differ in card type, port, IRQ and DMA, yet one closing line has to cover the
// whole conflict, not one line per value.
TEST(EmulatorCards, TheSoundDriverWinsTheOneCardOfAKindAndTheLinesSaySo) {
  const CardSettings settings =
      EmulatorCardSettings(Driver("DSND16.DRV", EmulatedCard::Sb16, 0x220, 5, 1),
                           Driver("MFMSYN.DRV", EmulatedCard::SbPro2, 0x240, 7, 3));
  EXPECT_TRUE(Has(settings.lines, "sbtype=sb16"));
  EXPECT_TRUE(Has(settings.lines, "sbbase=220"));
  // Guards against the music driver's port being written as a second "sbbase" line beside the
  // winner's 220.
  EXPECT_FALSE(Has(settings.lines, "sbbase=240"));
  ASSERT_EQ(settings.cannotGive.size(), 1u);
  EXPECT_NE(settings.cannotGive[0].find("as the sound driver DSND16.DRV asks, not as the music "
                                        "driver MFMSYN.DRV asks"),
            std::string::npos)
      << settings.cannotGive[0];

  // Asking for the same card is no conflict.
  EXPECT_TRUE(EmulatorCardSettings(Driver("A.DRV", EmulatedCard::Sb16, 0x220, 5, 1),
                                   Driver("B.DRV", EmulatedCard::Sb16, 0x220, 5, 1))
                  .cannotGive.empty());
}

TEST(EmulatorCards, ADriverWithNoLineLeavesItsSectionToTheEmulator) {
  // The `false` marks a driver without an [Emulator] line. Its port, IRQ and DMA are ordinary
  // values, so the missing settings below come from that flag and not from a refused value.
  CardDriver sound{true, "DIGI.DRV (Studio Sound Card)", false, EmulatedCard::None, 0x220, 5, 1};
  CardDriver music{true, "MIDI.DRV (Some Synth)", false, EmulatedCard::None, 0x330, 2, 0};
  const CardSettings settings = EmulatorCardSettings(sound, music);
  // Joined into one text so that the searches can span a line break: the remark has to follow
  // directly under its section heading.
  const std::string text = Joined(settings.lines);
  EXPECT_NE(text.find("[sblaster]\n# DIGI.DRV (Studio Sound Card) has no [Emulator] line"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("[midi]\n# MIDI.DRV (Some Synth) has no [Emulator] line"), std::string::npos)
      << text;
  // Searches the whole text, so these keys may not appear even inside a "#" remark. That is
  // stricter than Has, which would miss "sbtype=sb16" when asked for "sbtype=".
  for (const char* key : {"sbtype=", "mpu401=", "gus="})
    EXPECT_EQ(text.find(key), std::string::npos) << key;
}

}  // namespace
