// What the demo medium holds: an invented product, "Tidepool Explorer", with
// its SETUP section, its sound and music driver tables, a MIDI card list, the
// printers of PRINTER.LST, the extra files the install keys name and
// stand-ins for the programs the installed batch files start.
// make_medium.cpp writes the medium from these tables; the end-to-end tests
// read them to know what to expect. docs/medium.md describes every file of a
// medium; this one is its full example.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace demo {

// ---- SETUP section -------------------------------------------------------

struct CfgKey {
  const char* key;
  const char* value;
};

// Every key of the SETUP section. MainMenuItemList names 1 and 9 twice: at
// start the program drops the first entry and the next-to-last one, so the
// menu opens with 1, 2, 3, 4, 5, 6, 7, 9, 10 (4 and 5 are put in before the
// first entry above 5); the 6 turns printer setup on. SetupType CDROM needs
// none of the install keys, but they are all given to show their form.
// ExeName is listed in AddBatchs too: only that makes the TIDEPOOL.BAT that
// the final message of the install tells the user to type.
constexpr CfgKey kSetupKeys[] = {
    {"ProductName", "Tidepool Explorer"},
    {"ExeName", "TIDEPOOL"},
    {"InstallName", "Tidepool Explorer on the hard disk"},
    {"DestPath", "C:\\TIDEPOOL"},
    {"MainMenuItemList", "1,1,2,3,6,7,9,9,10"},
    {"GrafItemList", "9,8,7,5,4,2,1"},
    {"MemItemList", "2,1"},
    {"InputItemList", "2,1,3,4"},
    {"SetupType", "CDROM"},
    {"InFileRoot", "TIDEPOOL"},
    {"Ver", "1.0"},
    {"VolumeNames", "TIDEPOOL"},
    {"DiskSpace", "400"},
    {"Hooks", "TPSOUND,TPMUSIC"},
    {"AddFiles", "README.TXT,ORDER.TXT,DATA\\TIDEPOOL.DAT"},
    {"AddBatchs", "TIDEPOOL,TPTOUR"},
};

constexpr const char* kProductName = "Tidepool Explorer";
constexpr const char* kInstallName = "Tidepool Explorer on the hard disk";
constexpr int kGrafItems[] = {9, 8, 7, 5, 4, 2, 1};
constexpr int kMemItems[] = {2, 1};
constexpr int kInputItems[] = {2, 1, 3, 4};

// ---- Driver files ----------------------------------------------------------

struct PortRange {
  uint16_t first;
  uint16_t last;
  uint8_t step;
};

// Port values 0x6000+n are COMn, 0x7000+n LPTn, anything else an I/O address.
constexpr uint16_t Com(int n) { return static_cast<uint16_t>(0x6000 + n); }
constexpr uint16_t Lpt(int n) { return static_cast<uint16_t>(0x7000 + n); }
constexpr uint16_t Irqs(std::initializer_list<int> numbers) {
  unsigned mask = 0;
  for (int n : numbers) mask |= 1u << n;
  return static_cast<uint16_t>(mask);
}

// The header a driver file carries at offset 156. Between them the drivers
// show: one range and several ranges, a one-bit DMA mask (no DMA menu, the
// default is taken), an empty DMA mask, a parallel-port range (DDAC.DRV) and
// a serial-port range (MCARDSER.DRV), and the music-device type: 0 for the
// interface drivers, whose device the preset names, not 0 for the synthesizer
// cards, which their first line names.
struct DriverHeader {
  PortRange ranges[3];
  uint16_t irqMask;
  uint16_t dmaMask;
  uint16_t defaultPort;  // the stored number: the address, or n of COMn/LPTn
  uint16_t defaultIrq;
  uint16_t defaultDma;
  uint16_t musicType;  // 0: an interface driver that does not name the synth
};

struct DriverFile {
  const char* fileName;   // as column 1 of its table names it
  const char* firstLine;  // the device's name, line 1 of the file
  DriverHeader header;
};

// clang-format off
constexpr DriverFile kDriverFiles[] = {
    // Sound (digital) drivers.
    {"DSND8.DRV", "8-bit Sound Card",
     {{{0x210, 0x260, 0x10}, {0, 0, 0}, {0, 0, 0}}, Irqs({2, 5, 7}), Irqs({1}), 0x220, 5, 1, 0}},
    {"DSND16.DRV", "16-bit Stereo Sound Card",
     {{{0x220, 0x280, 0x20}, {0, 0, 0}, {0, 0, 0}},
      Irqs({2, 5, 7, 10}), Irqs({0, 1, 3, 5, 6, 7}), 0x220, 5, 5, 0}},
    {"DWAVE.DRV", "Wavetable Sound Card",
     {{{0x220, 0x240, 0x20}, {0x530, 0x530, 1}, {0x604, 0x644, 0x40}},
      Irqs({5, 7, 10, 11, 15}), Irqs({0, 1, 3}), 0x530, 7, 0, 0}},
    {"DDAC.DRV", "Parallel Port DAC",
     {{{Lpt(1), Lpt(3), 1}, {0, 0, 0}, {0, 0, 0}}, Irqs({5, 7}), 0, 1, 7, 0, 0}},
    // Music (MIDI) drivers. The first two are plain MIDI interface drivers:
    // the device line names the synthesizer from the preset number.
    {"MGENMIDI.DRV", "UART MIDI Interface",
     {{{0x300, 0x330, 0x30}, {Com(1), Com(2), 1}, {0, 0, 0}}, Irqs({2, 7, 9}), 0, 0x330, 2, 0, 0}},
    {"MMT32.DRV", "UART MIDI Interface",
     {{{0x330, 0x330, 1}, {0, 0, 0}, {0, 0, 0}}, Irqs({2}), 0, 0x330, 2, 0, 0}},
    {"MFMSYN.DRV", "FM Synthesizer Card",
     {{{0x388, 0x388, 1}, {0, 0, 0}, {0, 0, 0}}, 0, 0, 0x388, 0, 0, 1}},
    {"MWAVETBL.DRV", "Wavetable Synthesizer Card",
     {{{0x220, 0x280, 0x20}, {0, 0, 0}, {0, 0, 0}},
      Irqs({2, 5, 7, 10}), Irqs({0, 1, 3, 5, 6, 7}), 0x220, 5, 1, 2}},
    // MIDI interface card drivers.
    {"MUARTCRD.DRV", "MIDI Interface Card",
     {{{0x300, 0x330, 0x10}, {0, 0, 0}, {0, 0, 0}}, Irqs({2, 5, 7, 9}), 0, 0x330, 2, 0, 0}},
    {"MAKERDSK/MCARDSER.DRV", "Serial MIDI Interface",
     {{{Com(1), Com(4), 1}, {0, 0, 0}, {0, 0, 0}}, Irqs({3, 4}), 0, 2, 4, 0, 0}},
};
// clang-format on

// ---- Driver tables of SETUP.CFG ------------------------------------------

// Kind codes: -1 a MIDI device behind an interface card (an ordinary driver in
// the sound table), -2 the internal speaker (no driver file), -3 no sound,
// anything else a driver file to install.
// Column 1 begins with D in the DIGITAL table and with M in the MIDI table and
// the card list: a line beginning with another letter would end the table.
// The description of a driver that names its device repeats the driver's
// first line, and the -2, -3, preset 40 and preset 41 entries use the texts
// setup itself gives those devices, so that a device menu opens on what is
// installed.
struct TableEntry {
  const char* column1;  // driver file, or the card list section for kind -1
  int kind;
  const char* description;
  int preset;  // music table only
};

constexpr TableEntry kDigitalTable[] = {
    {"DSND8.DRV", 1, "8-bit Sound Card", 0},
    {"DSND16.DRV", 2, "16-bit Stereo Sound Card", 0},
    {"DWAVE.DRV", 3, "Wavetable Sound Card", 0},
    {"DDAC.DRV", -1, "Parallel Port DAC", 0},
    // Its driver file is not on the medium: choosing it shows the reinstall notice.
    {"DSTUDIO.DRV", 4, "Studio Sound Card (driver missing from the demo)", 0},
    {"DSPEAKER", -2, "Standard PC Internal Speaker", 0},
    {"DNONE", -3, "No Sound", 0},
};

// Every driver entry has a preset number other than 0 (0 would be saved as the
// internal speaker); the -1 entry's preset applies to whichever card is chosen.
constexpr TableEntry kMidiTable[] = {
    {"MGENMIDI.DRV", 1, "General MIDI device", 41},
    {"MMT32.DRV", 1, "MT-32/LAPC-1 or compatible", 40},
    {"MFMSYN.DRV", 2, "FM Synthesizer Card", 12},
    {"MWAVETBL.DRV", 3, "Wavetable Synthesizer Card", 20},
    {"MIDICARDS", -1, "External synthesizer on a MIDI interface card", 41},
    {"MSPEAKER", -2, "Standard PC Internal Speaker", 0},
    {"MNONE", -3, "No Sound", 0},
};

// A card list section's name begins with M (it is column 1 of a MIDI entry)
// and has at most 13 characters. Its header comes after [MIDI] in SETUP.CFG,
// since a search for the section MIDI would stop at [MIDICARDS] first.
constexpr const char* kMidiCardSection = "MIDICARDS";
// Kind 0: the driver comes on the card maker's disk (the demo keeps one in
// the MAKERDSK folder); any other kind: it ships on the medium.
constexpr TableEntry kMidiCards[] = {
    {"MUARTCRD.DRV", 1, "MIDI Interface Card", 0},
    {"MCARDSER.DRV", 0, "Serial MIDI Interface", 0},
};

// The [Emulator] section: the card of the DOS emulator each driver drives,
// for the profile setup writes after an install. The missing studio card's
// driver has none, so its section is left to the emulator.
struct EmulatorEntry {
  const char* driver;
  const char* card;
};
constexpr EmulatorEntry kEmulatorLines[] = {
    {"DSND8.DRV", "sbpro1"},  {"DSND16.DRV", "sb16"},     {"DWAVE.DRV", "gus"},
    {"DDAC.DRV", "none"},     {"MGENMIDI.DRV", "mpu401"}, {"MMT32.DRV", "mpu401"},
    {"MFMSYN.DRV", "adlib"},  {"MWAVETBL.DRV", "gus"},    {"MUARTCRD.DRV", "mpu401"},
    {"MCARDSER.DRV", "none"},
};

// The PRESETn.DEF files on the medium: one for each preset number of the MIDI
// table.
constexpr int kPresets[] = {12, 20, 40, 41};

// ---- PRINTER.LST -----------------------------------------------------------

// Sorted by name. companion: what the secondary printer becomes when this one
// is chosen as the primary printer (-2 "Not Selected", 0, or a printer number
// counted from 1).
struct Printer {
  const char* name;
  int16_t companion;
};

constexpr Printer kPrinters[] = {
    {"Colour Inkjet 300 dpi", -2},          // 1
    {"Colour Inkjet 600 dpi", 1},           // 2
    {"Daisy Wheel Letter Quality", 0},      // 3
    {"Generic 24-pin Dot Matrix", 5},       // 4
    {"Generic 9-pin Dot Matrix", 6},        // 5
    {"Generic Text Only", 0},               // 6
    {"Laser PCL 4", -2},                    // 7
    {"Laser PCL 5", 7},                     // 8
    {"Line Printer 132 Column", 6},         // 9
    {"Mono Inkjet 300 dpi", -2},            // 10
    {"Pen Plotter A3", 12},                 // 11
    {"Pen Plotter A4", 11},                 // 12
    {"Thermal Label Printer", 0},           // 13
    {"Wide Carriage 24-pin Dot Matrix", 4}  // 14
};

// ---- Files the install keys name -------------------------------------------

constexpr const char* kReadmeText =
    "Tidepool Explorer\r\n"
    "=================\r\n"
    "\r\n"
    "A tour of the rock pools at low tide: anemones, crabs, sea stars and the\r\n"
    "birds that hunt them. Start it with TIDEPOOL; TPTOUR runs the short guided\r\n"
    "tour. Run SETUP again to change the sound, music or printer settings.\r\n";

constexpr const char* kOrderText =
    "More tours\r\n"
    "----------\r\n"
    "\r\n"
    "Further volumes cover the salt marsh, the kelp forest and the estuary.\r\n";

constexpr const char* kDataText = "TIDEPOOL 1.0 data file: species, pools and tide tables.\r\n";

// The files AddFiles names, as it names them: one lies in a subdirectory,
// which the install flow makes below the destination.
struct MediumFile {
  const char* name;
  const char* text;
};

constexpr MediumFile kAddedFiles[] = {
    {"README.TXT", kReadmeText},
    {"ORDER.TXT", kOrderText},
    {"DATA\\TIDEPOOL.DAT", kDataText},
};

// Stand-ins for the programs the installed batch files start from the
// medium: SETUP (setup itself runs on the host) and the two AddBatchs
// programs. Each is a DOS batch file that says what it stands for, shows the
// directory it was started in and appends its name, that directory and the
// sound card variables a DOS emulator sets (BLASTER, ULTRASND) to
// C:\STARTED.LOG, so what an installed batch file did can be looked at later.
struct StandIn {
  const char* stem;  // the batch file is stem.BAT
  const char* says;  // echoed by DOS: no <, > or |
};

constexpr StandIn kStandIns[] = {
    {"SETUP", "Stand-in for setup on the demo medium (setup itself runs on the host)."},
    {"TIDEPOOL", "Tidepool Explorer (demo medium stand-in)."},
    {"TPTOUR", "Tidepool Explorer guided tour (demo medium stand-in)."},
};

// Where the stand-ins log: the root of drive C:.
constexpr const char* kStartLog = "STARTED.LOG";

}  // namespace demo
