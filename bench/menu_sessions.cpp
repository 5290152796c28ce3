/*
 * Runs setup on private copies of the demo medium and drives its menus through a pseudo-terminal.
 * A session goes from MenuUp or OpenPrinterList to PressKeys, which sets the bytes received for
 * each key against the fewest that the same change of screen needs.
 */
#include "bench/menu_sessions.h"

#include <cstdlib>
#include <filesystem>

#include "bench/printer_series.h"
#include "bench/pty_waits.h"
#include "bench/screen_bound.h"

namespace fs = std::filesystem;

const char kMainMenuTitle[] = " Specify Hardware Configuration ";
const char kPrinterTitle[] = " Select Printer ";

Demo::Demo(const std::vector<std::string>& printers) {
  fs::copy(DEMO_MEDIUM, medium.Path(), fs::copy_options::recursive);
  if (printers.empty())
    fs::copy_file(fs::path(DEMO_MEDIUM) / "PRINTER.LST", work.Path("PRINTER.LST"));
  else
    WritePrinterList(printers, work.Path("PRINTER.LST"));
}

PtyOptions Demo::Setup(const std::string& term) const {
  const char* other = std::getenv("BENCH_SETUP");
  // An empty BENCH_SETUP counts as unset.
  PtyOptions options{other && *other ? other : SETUP_BIN,
                     {"--cdrom", "D=" + medium.Path(), "--medium", medium.Path(), "--drive",
                      "C=" + work.Path(), "NOINIT"},
                     work.Path()};
  options.env = {{"TERM", term}};
  return options;
}

// Fails only when the title does not appear within 15 seconds. Output that never rests for 300 ms
// merely ends the second wait after 10 seconds, and the result is still true.
bool MenuUp(PtySession& s, const char* title) {
  if (!s.WaitForText(title, 15000)) return false;
  WaitQuiet(s, 300, 10000);
  return true;
}

bool OpenPrinterList(PtySession& s, const BoundCaps& caps) {
  if (!MenuUp(s, kMainMenuTitle)) return false;
  // Five steps down from the first entry reach the sixth, in the order MainMenuEntries lists them;
  // the selection must still be on the first.
  PressOften(s, caps.downKey, 5);  // to Primary Printer
  s.SendKeys("\r");
  return MenuUp(s, kPrinterTitle);
}

// Averages over the presses, so presses must be at least 1: bytes of 30, 34 and 32 give 32. Each
// key has to change the screen, or the whole measurement ends without a result.
std::optional<KeyBytes> PressKeys(PtySession& s, const std::string& key, int presses,
                                  const BoundCaps& caps) {
  KeyBytes k;
  for (int i = 0; i < presses; ++i) {
    const ScreenCells before = CaptureScreen(s);
    // Read before the key is sent, so that the difference covers everything the key brings.
    const auto start = s.BytesReceived();
    s.SendKeys(key);
    if (!WaitChangeThenQuiet(s, before)) return std::nullopt;
    k.ours += static_cast<double>(s.BytesReceived() - start);
    const ScreenCells after = CaptureScreen(s);
    // All three bounds are taken from the same pair of screens, so they differ only in the style
    // of output allowed.
    k.bound += static_cast<double>(FewestBytes(before, after, caps, BoundStyle::Joined));
    k.separate += static_cast<double>(FewestBytes(before, after, caps, BoundStyle::Terminfo));
    k.byHand += static_cast<double>(FewestBytes(before, after, caps, BoundStyle::ByHand));
  }
  k.ours /= presses;
  k.bound /= presses;
  k.separate /= presses;
  k.byHand /= presses;
  return k;
}

void PressOften(PtySession& s, const std::string& key, int presses) {
  // The keys go out without a pause between them; only the final state is waited for.
  for (int i = 0; i < presses; ++i) s.SendKeys(key);
  WaitQuiet(s, 300, 10000);
}

std::vector<std::pair<std::string, std::string>> MainMenuEntries() {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const char* label :
       {"Graphics Mode", "Memory Mode", "Input Device", "Sound (Digital) Device",
        "Music (MIDI) Device", "Primary Printer", "Secondary Printer", "Install Tidepool Explorer",
        "Save the Configuration and Exit"})
    entries.push_back({label, "Not Selected"});
  return entries;
}

std::vector<std::pair<std::string, std::string>> PrinterEntries(
    const std::vector<std::string>& names) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const std::string& name : names) entries.push_back({name, "-"});
  return entries;
}
