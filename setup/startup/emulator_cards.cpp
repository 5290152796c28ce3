/*
 * Translates the settings of the sound and music drivers into [sblaster], [gus] and [midi] lines
 * for an emulator, with sentences about what it cannot give. EmulatorCardSettings first lets
 * Winner pick the driver that sets each shared card; SoundBlaster and Gus then check that driver's
 * port, IRQ and DMA and write the keys. Sections collects the lines and sentences on the way. The
 * sections that have lines are joined at the end in a fixed order.
 */
#include "setup/startup/emulator_cards.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace {
// These tables both test a value and, through Listed, supply the choices named in the messages, so
// a changed entry changes both.
constexpr int kSbIrqs[] = {3, 5, 7, 9, 10, 11, 12};
constexpr int kSbDmas[] = {0, 1, 3};
constexpr int kSb16HighDmas[] = {5, 6, 7};
constexpr int kGusDmas[] = {0, 1, 3, 5, 6, 7};
constexpr int kMpuPort = 0x330;

std::string Hex(int value) {
  char text[16];
  // The mask keeps a negative 16-bit port to four digits: -32000 gives "8300". The "h" is left to
  // the callers, since the configuration keys are written without it.
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value) & 0xffffu);
  return text;
}

template <size_t N>
bool OneOf(int value, const int (&values)[N]) {
  return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

template <size_t N>
std::string Listed(const int (&values)[N], const char* prefix) {
  // For kSbDmas and "DMA " the result is "DMA 0, DMA 1 or DMA 3".
  std::string text;
  for (size_t i = 0; i < N; ++i) {
    if (i > 0) text += i + 1 == N ? " or " : ", ";
    text += prefix + std::to_string(values[i]);
  }
  return text;
}

// 220h to 300h in steps of 20h: the ports of the emulated Sound Blaster and
// Gravis UltraSound alike.
bool CardPort(int port) { return port >= 0x220 && port <= 0x300 && (port - 0x220) % 0x20 == 0; }
// Written by hand, so it has to follow CardPort: from 220h to 300h there are seven steps of 20h,
// which makes eight ports.
const char kCardPorts[] = "220h, 240h, 260h, 280h, 2a0h, 2c0h, 2e0h or 300h";

// On an AT the second interrupt controller hangs off IRQ 2: a card set to
// IRQ 2 raises IRQ 9.
int AtIrq(int irq) { return irq == 2 ? 9 : irq; }

std::string Device(const CardDriver& driver, bool sound) {
  return std::string(sound ? "the sound driver " : "the music driver ") + driver.label;
}
const char* Entry(bool sound) { return sound ? "Sound (Digital) Device" : "Music (MIDI) Device"; }

struct Sections {
  std::vector<std::string> sblaster, gus, midi;
  std::vector<std::string> cannotGive;

  // Records a refused value twice: as a "#" line where the key would have stood, so the section
  // sets nothing for it, and as a sentence telling the user which menu to change.
  void LeftOut(std::vector<std::string>* section, const std::string& key, const CardDriver& d,
               bool sound, const std::string& value, const std::string& choices) {
    section->push_back("# " + key + " is left out: " + d.label + " is set to " + value +
                       ", which the emulated card does not have");
    cannotGive.push_back("The emulator cannot give " + Device(d, sound) + " " + value +
                         ": choose " + choices + " in " + Entry(sound) + ".");
  }
};

void SoundBlaster(Sections* s, const CardDriver& d, bool sound) {
  auto& out = s->sblaster;
  out.push_back("# " + d.label + " drives the emulated card " + EmulatedCardName(d.card) + ".");
  out.push_back(std::string("sbtype=") + EmulatedCardName(d.card));
  if (CardPort(d.port)) {
    out.push_back("sbbase=" + Hex(d.port));
  } else {
    s->LeftOut(&out, "sbbase", d, sound, "port " + Hex(d.port) + "h", std::string(kCardPorts));
  }
  // The converted number is tested and written, but the message shows the driver's own. IRQ 2 is
  // written as irq=9; IRQ 4 is refused and named as IRQ 4.
  const int irq = AtIrq(d.irq);
  if (OneOf(irq, kSbIrqs)) {
    out.push_back("irq=" + std::to_string(irq));
  } else {
    s->LeftOut(&out, "irq", d, sound, "IRQ " + std::to_string(d.irq), Listed(kSbIrqs, "IRQ "));
  }
  const bool sb16 = d.card == EmulatedCard::Sb16;
  // The low channels are tried first for every card. DMA 5 on an Sb16 gives hdma=5 and no dma key;
  // on another Sound Blaster it is refused.
  if (OneOf(d.dma, kSbDmas)) {
    out.push_back("dma=" + std::to_string(d.dma));
  } else if (sb16 && OneOf(d.dma, kSb16HighDmas)) {
    out.push_back("# The driver takes the 16-bit channel; dma, the 8-bit one, is the emulator's.");
    out.push_back("hdma=" + std::to_string(d.dma));
  } else {
    const std::string choices =
        sb16 ? Listed(kSbDmas, "DMA ") + " (16-bit: 5, 6 or 7)" : Listed(kSbDmas, "DMA ");
    s->LeftOut(&out, "dma", d, sound, "DMA " + std::to_string(d.dma), choices);
  }
}

void Gus(Sections* s, const CardDriver& d, bool sound) {
  auto& out = s->gus;
  out.push_back("# " + d.label + " drives the emulated Gravis UltraSound.");
  out.push_back("gus=true");
  if (CardPort(d.port)) {
    out.push_back("gusbase=" + Hex(d.port));
  } else {
    s->LeftOut(&out, "gusbase", d, sound, "port " + Hex(d.port) + "h",
               std::string(kCardPorts) + " (240h is usual)");
  }
  const int irq = AtIrq(d.irq);
  if (OneOf(irq, kSbIrqs)) {
    out.push_back("gusirq=" + std::to_string(irq));
  } else {
    s->LeftOut(&out, "gusirq", d, sound, "IRQ " + std::to_string(d.irq), Listed(kSbIrqs, "IRQ "));
  }
  // Unlike the Sound Blaster, channels 5 to 7 share the one key with the low channels here.
  if (OneOf(d.dma, kGusDmas)) {
    out.push_back("gusdma=" + std::to_string(d.dma));
  } else {
    s->LeftOut(&out, "gusdma", d, sound, "DMA " + std::to_string(d.dma), Listed(kGusDmas, "DMA "));
  }
}

bool Same(const CardDriver& a, const CardDriver& b) {
  // IRQ 2 and IRQ 9 count as equal because both end up as the same line. The card must match too,
  // so two different Sound Blaster models are a conflict.
  return a.card == b.card && a.port == b.port && AtIrq(a.irq) == AtIrq(b.irq) && a.dma == b.dma;
}

bool Maps(const CardDriver& d, bool (*test)(EmulatedCard)) {
  // The card field counts only for a driver that is both installed and known.
  return d.installed && d.known && test(d.card);
}
bool IsGus(EmulatedCard card) { return card == EmulatedCard::Gus; }
bool IsAdlib(EmulatedCard card) { return card == EmulatedCard::Adlib; }
bool IsMpu(EmulatedCard card) { return card == EmulatedCard::Mpu401; }

// One card of a kind in the emulator: the sound driver's settings win over
// the music driver's, and the closing lines say so.
const CardDriver* Winner(Sections* s, const CardDriver& sound, const CardDriver& music,
                         bool (*test)(EmulatedCard), const char* section) {
  const bool bySound = Maps(sound, test), byMusic = Maps(music, test);
  // Two drivers that ask for the same settings can share the card, so only a difference is
  // reported.
  if (bySound && byMusic && !Same(sound, music)) {
    s->cannotGive.push_back("The emulator has one " + std::string(section) +
                            " card: it is set as " + Device(sound, true) + " asks, not as " +
                            Device(music, false) + " asks.");
  }
  // The result points at the caller's own sound or music record, or is null when neither uses the
  // card. EmulatorCardSettings compares that address with &sound to word its messages.
  return bySound ? &sound : byMusic ? &music : nullptr;
}

void Unmapped(std::vector<std::string>* out, const CardDriver& d) {
  // Adds at most one note, and none for a driver that is not installed or that drives an emulated
  // card.
  if (!d.installed) return;
  if (!d.known) {
    out->push_back("# " + d.label +
                   " has no [Emulator] line on the medium: this section is left to the "
                   "emulator's defaults.");
  } else if (d.card == EmulatedCard::None) {
    out->push_back("# " + d.label + " drives no card the emulator offers.");
  }
}
}  // namespace

CardSettings EmulatorCardSettings(const CardDriver& sound, const CardDriver& music) {
  Sections s;
  const CardDriver* blaster = Winner(&s, sound, music, IsSoundBlaster, "Sound Blaster");
  const CardDriver* gus = Winner(&s, sound, music, IsGus, "Gravis UltraSound");
  if (blaster) SoundBlaster(&s, *blaster, blaster == &sound);
  if (gus) Gus(&s, *gus, gus == &sound);
  // Tested before the sbtype=none case, so an UltraSound sound driver paired with Adlib music does
  // not switch the emulated Sound Blaster off.
  if (Maps(music, IsAdlib)) {
    s.sblaster.push_back("# " + music.label +
                         " plays FM music on the emulator's OPL at 388h (oplmode, its default).");
  } else if (gus && !blaster) {
    // The Sound Blaster the emulator offers by default would answer beside
    // the UltraSound; nothing asks for it.
    s.sblaster.push_back("sbtype=none");
  }
  if (Maps(music, IsMpu)) {
    s.midi.push_back("# " + music.label + " drives the emulated MPU-401 at 330h.");
    s.midi.push_back("mpu401=intelligent");
    // The port is only reported, never written: with 300h the mpu401 line is still there, and the
    // sentence asks for 330h.
    if (music.port != kMpuPort) {
      s.cannotGive.push_back("The emulator cannot give " + Device(music, false) + " port " +
                             Hex(music.port) +
                             "h: its MPU-401 answers at 330h only; choose 330h in Music (MIDI) "
                             "Device.");
    }
  } else if (music.installed && !music.known) {
    // An unknown music driver might need the MPU-401, so only the note is written. In the last
    // branch no installed driver is known to use it, and it is turned off.
    Unmapped(&s.midi, music);
  } else {
    Unmapped(&s.midi, music);
    s.midi.push_back("mpu401=none");
  }
  // If either driver has claimed the Sound Blaster, its lines already fill this section and the
  // sound driver gets no note here.
  if (!blaster && !Maps(sound, IsGus)) Unmapped(&s.sblaster, sound);
  CardSettings settings;
  const auto section = [&](const char* header, const std::vector<std::string>& lines) {
    // A section without lines loses its header too, and the blank line goes only between sections.
    // [midi] is always there, as each branch above adds at least one line to it.
    if (lines.empty()) return;
    if (!settings.lines.empty()) settings.lines.push_back("");
    settings.lines.push_back(header);
    settings.lines.insert(settings.lines.end(), lines.begin(), lines.end());
  };
  section("[sblaster]", s.sblaster);
  section("[gus]", s.gus);
  section("[midi]", s.midi);
  settings.cannotGive = s.cannotGive;
  return settings;
}
