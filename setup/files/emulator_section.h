// The [Emulator] section of SETUP.CFG: which card of the DOS emulator each
// driver file drives, one line a driver, "NAME.DRV=KIND". Only the emulator
// profile reads it; the DOS program never looks at it.
#pragma once

#include <string>
#include <vector>

struct CfgFile;

enum class EmulatedCard { Sb1, Sb2, SbPro1, SbPro2, Sb16, Gb, Gus, Adlib, Mpu401, None };

// The kind's word as the section writes it (sb16, gus, none...).
const char* EmulatedCardName(EmulatedCard card);
// The Sound Blaster kinds, which the emulator's [sblaster] section gives.
bool IsSoundBlaster(EmulatedCard card);

struct EmulatorLine {
  std::string driver;  // NAME.DRV, upper case
  EmulatedCard card = EmulatedCard::None;
};

enum class EmulatorLineRead { Line, Skipped, NotOfTheForm, UnknownKind };

// One line of the section: a blank line or a ";" comment is Skipped;
// "NAME.DRV=KIND" (blanks around the parts allowed, NAME a DOS name of up to
// 8 characters) is a Line; anything else NotOfTheForm, or UnknownKind when
// only the word after "=" is at fault.
EmulatorLineRead ReadEmulatorLine(const std::string& text, EmulatorLine* line);

// The lines of the section of an open cfg, from its header to the next "["
// line, faulty ones left out. None when the file has no such section.
std::vector<EmulatorLine> ReadEmulatorSection(CfgFile* cfg);

// The card the section gives the driver file name (A-Z folded); false when
// no line names it.
bool EmulatedCardOfDriver(const std::vector<EmulatorLine>& lines, const std::string& driver,
                          EmulatedCard* card);
