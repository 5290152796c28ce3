#include "setup/files/configuration.h"

#include <algorithm>
#include <cstring>

#include "setup/base/heap.h"
#include "setup/base/string_list.h"
#include "setup/base/terminate.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_safe_write.h"
#include "setup/dos/dos_services.h"
#include "setup/files/dos_file.h"

namespace {

constexpr const char* kCreateError = "Error creating an output file.";
constexpr const char* kWriteError = "ERROR: Couldn't write configuration file.";

constexpr uint16_t kHeadSize = 30;
constexpr uint16_t kBlockCapacity = 200;
constexpr int kBlockEntries = 4;

// Product codes of the graphics modes 0 to 9; no mode has code 7.
constexpr int16_t kVideoCodes[10] = {-1, 1, 2, 3, 4, 4, 5, 5, 6, 8};
// Input devices 0 to 4. Device 4 takes the code after the joystick's.
constexpr int16_t kInputCodes[5] = {-1, 0, 1, 2, 3};

// Files are little-endian whatever the host is.
void PutWord(unsigned char* at, int16_t value) {
  const auto v = static_cast<uint16_t>(value);
  at[0] = static_cast<unsigned char>(v & 0xFF);
  at[1] = static_cast<unsigned char>(v >> 8);
}

void StateImage(const SetupState& state, unsigned char* image) {
  const int16_t words[16] = {
      state.graphicsMode, state.inputDevice, state.memoryMode,        state.soundDevice,
      state.musicDevice,  state.printer,     state.secondPrinter,     state.soundPort,
      state.soundIrq,     state.soundDma,    state.musicPort,         state.musicIrq,
      state.musicDma,     state.printerPort, state.secondPrinterPort, state.spare};
  for (int i = 0; i < 16; ++i) PutWord(image + 2 * i, words[i]);
}

bool WriteAll(uint16_t handle, const void* data, uint16_t size) {
  uint16_t written = 0;
  return FileWrite(handle, data, size, &written) && written == size;
}

// The printer block as it goes into CONFIG.DAT; returns its length. Names
// that would overflow the block are cut, leaving room for the rest of it.
uint16_t BuildPrinterBlock(const SetupState& state, unsigned char* block) {
  uint16_t position = 0;
  block[position++] = kBlockEntries;
  for (int entry = 0; entry < kBlockEntries; ++entry) {
    const char* name = nullptr;
    if (entry == 0 || entry == 2) {
      const int16_t printer = entry == 0 ? state.printer : state.secondPrinter;
      if (printer == kNotSelected) {
        ++entry;  // "Not Selected" stands for this entry and the empty one after it
      } else {
        name = StringListItem(printerNames, printer);
      }
    }
    if (name) {
      // Bytes still needed after this name: its NUL, at least two per
      // later entry, and the closing zero.
      const int reserved = 1 + 2 * (kBlockEntries - 1 - entry) + 1;
      const size_t room = static_cast<size_t>(kBlockCapacity - position - reserved);
      const size_t length = std::min(std::strlen(name), room);
      std::memcpy(block + position, name, length);
      position = static_cast<uint16_t>(position + length);
      block[position++] = 0;
    } else {
      block[position++] = 0;
      block[position++] = 0;
    }
  }
  block[position++] = 0;
  return position;
}

bool AppendPrinterBlock(uint16_t handle, const SetupState& state) {
  if (!printersEnabled) {
    const unsigned char none[2] = {0, 0};
    return WriteAll(handle, none, 2);
  }
  auto* block = static_cast<unsigned char*>(NearAlloc(kBlockCapacity));
  const uint16_t length = BuildPrinterBlock(state, block);
  const bool ok = WriteAll(handle, block, length);
  NearFree(block);
  return ok;
}

// One save, written under a working name (tempName, or the next free one),
// flushed and only then renamed over the old file, in one step, so that a
// full or failing disk, a kill or a power cut never leaves a user with a
// truncated file, or none, instead of the previous selections. A save not
// placed is given up, also when the program ends in the middle of it (the
// end of the program removes a working file).
class SaveFile {
 public:
  // Ends the program with the create error when the working file cannot be
  // made.
  SaveFile(const char* name, const char* tempName) {
    if (DosCreateReplacement(name, &handle_, tempName) != kDosOk) FatalExit(kCreateError);
    open_ = true;
  }
  ~SaveFile() {
    if (open_) DosDropReplacement(handle_);
  }
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

  uint16_t Handle() const { return handle_; }

  // A failing or short write ends the program with the write error.
  void Write(const unsigned char* data, uint16_t size) const {
    if (!WriteAll(handle_, data, size)) FatalExit(kWriteError);
  }

  // The file put in the old one's place. A read-only old file, for
  // instance, stays as it is (the create error); a failing flush or close is
  // the write error.
  void Place() {
    open_ = false;
    switch (DosPlaceReplacement(handle_)) {
      case kDosOk:
        return;
      case kDosAccessDenied:
        FatalExit(kCreateError);
        return;
      default:
        FatalExit(kWriteError);
        return;
    }
  }

 private:
  uint16_t handle_ = 0;
  bool open_ = false;
};

}  // namespace

int16_t VideoCodeOf(int16_t graphicsMode) {
  if (graphicsMode == kNotSelected) return kNotSelected;
  if (graphicsMode < 0 || graphicsMode > 9) return -1;
  return kVideoCodes[graphicsMode];
}

int16_t InputCodeOf(int16_t inputDevice) {
  if (inputDevice < 0 || inputDevice > 4) return -1;
  return kInputCodes[inputDevice];
}

void WritePrinterBlock(uint16_t handle, const SetupState* state) {
  if (!AppendPrinterBlock(handle, *state)) FatalExit(kWriteError);
}

void WriteConfiguration(SetupState* state) {
  const char drive = GetCurrentDrive();
  if ((drive == 'A' || drive == 'B') && productInfo.setupType != 3) return;

  SetupState head = *state;
  head.graphicsMode = VideoCodeOf(state->graphicsMode);
  head.inputDevice = InputCodeOf(state->inputDevice);
  head.memoryMode = static_cast<int16_t>(state->memoryMode - 1);
  unsigned char image[32];
  StateImage(head, image);
  {
    SaveFile config("CONFIG.DAT", "CONFIG.$$$");
    config.Write(image, kHeadSize);
    WritePrinterBlock(config.Handle(), state);
    config.Place();
  }

  StateImage(*state, image);
  SaveFile setup("SETUP.DAT", "SETUP.$$$");
  setup.Write(image, sizeof image);
  setup.Place();
}
