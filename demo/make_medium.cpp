// make-demo-medium DIR: writes the demo distribution medium into DIR (made
// when missing): SETUP.CFG, PRINTER.LST, the driver files, the preset files,
// the files the install keys name and the stand-ins of the programs the
// installed batch files start. The data lives in medium_data.h; this file
// only lays it out the way DOS and setup expect (CR LF line ends,
// little-endian words).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "demo/medium_data.h"

namespace {

using Bytes = std::string;

constexpr bool NameBefore(const char* a, const char* b) {
  for (; *a != '\0' && *a == *b; ++a, ++b) {
  }
  return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b);
}

constexpr bool PrintersSorted() {
  for (size_t i = 1; i < std::size(demo::kPrinters); ++i) {
    if (!NameBefore(demo::kPrinters[i - 1].name, demo::kPrinters[i].name)) return false;
  }
  return true;
}
static_assert(PrintersSorted(), "PRINTER.LST lists the printers sorted by name");

// ---- little-endian writers ------------------------------------------------

void PutByte(Bytes& out, int value) { out += static_cast<char>(value & 0xFF); }

void PutWord(Bytes& out, int value) {
  PutByte(out, value);
  PutByte(out, value >> 8);
}

void PutText(Bytes& out, const char* text) { out += text; }

void PutTextZ(Bytes& out, const char* text) {
  out += text;
  out += '\0';
}

void PutLine(Bytes& out, const std::string& line) { out += line + "\r\n"; }

void PadTo(Bytes& out, size_t offset) { out.resize(offset, '\0'); }

bool WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) std::fprintf(stderr, "make-demo-medium: cannot write %s\n", path.string().c_str());
  return static_cast<bool>(file);
}

// ---- SETUP.CFG ------------------------------------------------------------

std::string TableLine(const demo::TableEntry& entry, bool withPreset) {
  std::string line = std::string(entry.column1) + ", " + std::to_string(entry.kind) + ", \"" +
                     entry.description + "\"";
  if (withPreset) line += ", " + std::to_string(entry.preset);
  return line;
}

Bytes SetupCfg() {
  Bytes out;
  PutLine(out, "[SETUP]");
  for (const auto& key : demo::kSetupKeys) PutLine(out, std::string(key.key) + "=" + key.value);
  PutLine(out, "");

  // A comment line may stand between entries; the blank line ends a table.
  // The card list comes last: its name begins with MIDI.
  PutLine(out, "[DIGITAL]");
  for (const auto& entry : demo::kDigitalTable) {
    if (entry.kind == -2) PutLine(out, "; drivers that need no driver file");
    PutLine(out, TableLine(entry, false));
  }
  PutLine(out, "");

  PutLine(out, "[MIDI]");
  for (const auto& entry : demo::kMidiTable) {
    if (entry.kind == -1) PutLine(out, "; an external synthesizer behind an interface card");
    PutLine(out, TableLine(entry, true));
  }
  PutLine(out, "");

  PutLine(out, std::string("[") + demo::kMidiCardSection + "]");
  for (const auto& entry : demo::kMidiCards) PutLine(out, TableLine(entry, true));
  PutLine(out, "");

  PutLine(out, "[Emulator]");
  PutLine(out, "; the DOS emulator's card for each driver");
  for (const auto& line : demo::kEmulatorLines)
    PutLine(out, std::string(line.driver) + "=" + line.card);
  return out;
}

// ---- PRINTER.LST ----------------------------------------------------------

// Count, the names with their NULs, then the companion table: word 0 unused,
// word r for printer r.
Bytes PrinterList() {
  Bytes out;
  PutWord(out, static_cast<int>(std::size(demo::kPrinters)));
  for (const auto& printer : demo::kPrinters) PutTextZ(out, printer.name);
  PutWord(out, 0);
  for (const auto& printer : demo::kPrinters) PutWord(out, printer.companion);
  return out;
}

// ---- driver files -----------------------------------------------------------

// Line 1 names the device; the header setup reads sits at offsets 156-195;
// what follows belongs to the product and is only copied.
Bytes DriverFile(const demo::DriverFile& driver) {
  Bytes out;
  PutLine(out, driver.firstLine);
  PutText(out, "Demo driver for Tidepool Explorer. Not a real driver.\r\n\x1A");
  PadTo(out, 156);
  for (const auto& range : driver.header.ranges) {
    PutWord(out, range.first);
    PutWord(out, range.last);
    PutByte(out, range.step);
    PutByte(out, 0);
  }
  PutWord(out, driver.header.irqMask);      // 174
  PutWord(out, driver.header.dmaMask);      // 176
  PutWord(out, driver.header.defaultPort);  // 178
  PutWord(out, driver.header.defaultIrq);   // 180
  PutWord(out, driver.header.defaultDma);   // 182
  PadTo(out, 192);
  PutWord(out, driver.header.musicType);                       // 192
  PutWord(out, 0);                                             // 194
  for (int i = 0; i < 64; ++i) PutByte(out, 0x90 + (i % 16));  // the driver's body
  return out;
}

// ---- preset files -----------------------------------------------------------

// Not read by setup: a short text header and a 128-entry instrument map.
Bytes PresetFile(int number) {
  Bytes out;
  PutLine(out, "TIDEPOOL PRESETS " + std::to_string(number));
  for (int program = 0; program < 128; ++program) PutByte(out, (program + number) % 128);
  return out;
}

// ---- program stand-ins ------------------------------------------------------

// A batch file with DOS line ends: what it stands for, the directory it was
// started in, and the same two lines and the emulator's sound card variables
// appended to the log on C:.
Bytes StandInBatch(const demo::StandIn& standIn) {
  const std::string log = std::string("C:\\") + demo::kStartLog;
  Bytes out;
  PutLine(out, "@ECHO OFF");
  PutLine(out, std::string("ECHO ") + standIn.says);
  PutLine(out, "ECHO Started in:");
  PutLine(out, "CD");
  PutLine(out, std::string("ECHO ") + standIn.stem + ">>" + log);
  PutLine(out, "CD>>" + log);
  PutLine(out, "ECHO BLASTER=%BLASTER%>>" + log);
  PutLine(out, "ECHO ULTRASND=%ULTRASND%>>" + log);
  return out;
}

// An AddFiles name (DATA\TIDEPOOL.DAT) as a host path below dir.
std::filesystem::path HostPath(const std::filesystem::path& dir, std::string name) {
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  return dir / name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-demo-medium DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  bool ok = WriteFile(dir / "SETUP.CFG", SetupCfg());
  ok = WriteFile(dir / "PRINTER.LST", PrinterList()) && ok;
  for (const auto& driver : demo::kDriverFiles)
    ok = WriteFile(dir / driver.fileName, DriverFile(driver)) && ok;
  for (int preset : demo::kPresets) {
    ok = WriteFile(dir / ("PRESET" + std::to_string(preset) + ".DEF"), PresetFile(preset)) && ok;
  }
  for (const auto& file : demo::kAddedFiles)
    ok = WriteFile(HostPath(dir, file.name), file.text) && ok;
  for (const auto& standIn : demo::kStandIns) {
    ok = WriteFile(dir / (std::string(standIn.stem) + ".BAT"), StandInBatch(standIn)) && ok;
  }
  return ok ? 0 : 1;
}
