// An emulator profile as --profile FILE reads it back: any file is read or
// refused, never more; a plan read is written again and reads back the same.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "setup/host/emulator_profile.h"

namespace {
std::string Scratch(const char* name) {
  return "/tmp/profile-fuzz-" + std::to_string(getpid()) + "-" + name;
}
void Put(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Scratch("in.conf");
  Put(path, std::string(reinterpret_cast<const char*>(data), size));
  ProfilePlan plan;
  std::string error;
  if (ReadProfile(path, &plan, &error) == ProfileRead::Read) {
    EmulatorProfile profile;
    profile.plan = plan;
    profile.launch = "call PRODUCT";
    std::string text;
    if (ProfileText(profile, &text, &error)) {
      const std::string again = Scratch("again.conf");
      Put(again, text);
      ProfilePlan reread;
      if (ReadProfile(again, &reread, &error) != ProfileRead::Read || !(reread == plan)) {
        std::fprintf(stderr, "a profile written from a plan read back otherwise: %s\n",
                     error.c_str());
        std::abort();
      }
      std::remove(again.c_str());
    }
  }
  std::remove(path.c_str());
  return 0;
}
