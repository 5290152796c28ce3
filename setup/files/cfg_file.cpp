#include "setup/files/cfg_file.h"

#include <cstdio>
#include <cstring>

#include "setup/base/heap.h"
#include "setup/base/printable_text.h"
#include "setup/files/cfg_text.h"
#include "setup/files/dos_file.h"

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

}  // namespace

int CfgOpen(CfgFile* cfg) {
  cfg->text = nullptr;
  cfg->position = 0;
  cfg->length = 0;
  if (!FileOpenRead(cfg->path, &cfg->handle)) return 0;

  uint32_t size = 0;
  if (!FileLength(cfg->handle, &size) || size > kCfgMaxLength) {
    // The DOS program only says the file was not found; the host user is
    // told why on standard error, which is shown once the screen is gone.
    if (size > kCfgMaxLength) {
      std::fprintf(stderr, "setup: %s is too large: %lu bytes, the limit is %lu bytes\n",
                   PrintableText(cfg->path).c_str(), static_cast<unsigned long>(size),
                   static_cast<unsigned long>(kCfgMaxLength));
    }
    FileClose(cfg->handle);
    return 0;
  }
  char* text = static_cast<char*>(FarAlloc(static_cast<uint16_t>(size + 1)));
  uint16_t got = 0;
  if (size > 0 && !FileRead(cfg->handle, text, static_cast<uint16_t>(size), &got)) {
    FarFree(text);
    FileClose(cfg->handle);
    return 0;
  }
  // Only what was actually read counts (the file may have shrunk meanwhile);
  // the rest of the block was never written.
  uint16_t length = got;
  // A final CR of the file serves as the sentinel itself.
  if (length > 0 && text[length - 1] == kCr) {
    --length;
  } else {
    text[length] = kCr;
  }
  cfg->text = text;
  cfg->length = length;
  return 1;
}

int CfgClose(CfgFile* cfg) {
  if (cfg->text == nullptr) return 0;
  FarFree(cfg->text);
  cfg->text = nullptr;
  return FileClose(cfg->handle);
}

char* CfgReadLine(CfgFile* cfg, char* buf) {
  if (cfg->text == nullptr || cfg->position > cfg->length) return nullptr;
  const char* text = cfg->text;
  uint32_t end = cfg->position;
  while (text[end] != kCr && text[end] != kLf) ++end;  // the sentinel stops it

  uint32_t count = end - cfg->position;
  if (count > kCfgMaxLine) count = kCfgMaxLine;
  std::memcpy(buf, text + cfg->position, count);
  buf[count] = '\0';

  uint32_t next = end + 1;  // the sentinel has nothing after it
  if (end < cfg->length && text[end] == kCr && text[end + 1] == kLf) ++next;
  cfg->position = static_cast<uint16_t>(next);
  return buf;
}

const char* CfgFindSection(CfgFile* cfg, const char* name) {
  char* line = static_cast<char*>(NearAlloc(512));
  bool found = false;
  cfg->position = 0;
  while (cfg->position <= cfg->length && CfgReadLine(cfg, line) != nullptr) {
    if (line[0] == '[' && BeginsWithFolded(line + 1, name)) {
      found = true;
      break;
    }
  }
  NearFree(line);
  return found ? name : nullptr;
}

char* CfgFindKey(CfgFile* cfg, const char* key, char* out) {
  char* line = static_cast<char*>(NearAlloc(512));
  bool matched = false;
  // The key test comes first, so the file's very last line is still a key.
  while (CfgReadLine(cfg, line) != nullptr) {
    if (BeginsWithFolded(line, key)) {
      matched = true;
      break;
    }
    if (cfg->position > cfg->length || line[0] == '[') break;
  }
  char* result = nullptr;
  if (matched) {
    // A key line without "=" hides any later line of the same key.
    const char* equals = std::strchr(line, '=');
    if (equals != nullptr) {
      std::strcpy(out, equals + 1);
      result = out;
    }
  }
  NearFree(line);
  return result;
}

char* CfgGetValue(CfgFile* cfg, const char* section, const char* key, char* out) {
  if (CfgFindSection(cfg, section) == nullptr) return nullptr;
  return CfgFindKey(cfg, key, out);
}
