/*
 * Finds the first data track a CUE sheet describes and opens the file that holds it. The sheet is
 * read whole, split into lines and words, and walked until the data track's part ends; only then
 * is the track file opened, measured and, for raw modes, probed for real sectors. The results go
 * into the caller's DiscTrack, whose fields are complete only when ReadCueSheet returns true.
 */
#include "setup/dos/cue_sheet.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kSheetMax = 64 * 1024;

// How a track type lays out its sectors: the data of sector n lies at start + n * sectorSize +
// dataOffset.
struct TrackMode {
  const char* name;
  uint32_t sectorSize;
  uint32_t dataOffset;
  int headerMode;  // the mode byte of a raw sector's header, 0 where there is none
};
// A raw sector: 12 sync bytes and a 4-byte header (MODE2 adds an 8-byte
// subheader) before the data.
constexpr TrackMode kModes[] = {
    {"MODE1/2048", 2048, 0, 0},
    {"MODE1/2352", 2352, 16, 1},
    {"MODE2/2352", 2352, 24, 2},
    {"MODE2/2336", 2336, 8, 0},
};

// Null for a type not in the table, such as AUDIO; the caller then passes over that track.
const TrackMode* ModeNamed(const std::string& name) {
  for (const auto& mode : kModes) {
    if (strcasecmp(mode.name, name.c_str()) == 0) return &mode;
  }
  return nullptr;
}

// The words of a line; a quoted word keeps its blanks.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      // A quote that is never closed takes the rest of the line as its word.
      const size_t end = line.find('"', i + 1);
      word = line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      i = end == std::string::npos ? line.size() : end + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
    }
    words.push_back(word);
  }
  return words;
}

bool ReadSheet(const std::string& sheet, std::string* text, std::string* error) {
  // O_NONBLOCK keeps the open from waiting on a FIFO; the fstat below then turns away what is no
  // plain file.
  const int fd = open(sheet.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  struct stat st;
  const bool plain = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // One byte more than allowed: if that byte gets filled, the sheet is too large, and no more of
  // it need be read.
  text->assign(kSheetMax + 1, '\0');
  size_t done = 0;
  // A read may return less than asked, so it repeats until the end of the file, an error or a full
  // buffer.
  while (plain && done < text->size()) {
    const ssize_t got = read(fd, text->data() + done, text->size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  close(fd);
  text->resize(done);
  if (!plain) {
    *error = "not a plain file";
  } else if (done == 0) {
    *error = "the sheet is empty";
  } else if (done > kSheetMax) {
    *error = "larger than 64 KB: not a CUE sheet";
  } else {
    return true;
  }
  return false;
}

// mm:ss:ff, 75 frames a second.
bool Frames(const std::string& text, uint64_t* frames) {
  unsigned m = 0, s = 0, f = 0;
  char end = 0;
  // The %c catches anything after the frames: it would make four conversions, so exactly three
  // means the text ended there. 00:02:00 gives (0 * 60 + 2) * 75 = 150 frames.
  if (std::sscanf(text.c_str(), "%u:%u:%u%c", &m, &s, &f, &end) != 3 || s >= 60 || f >= 75 ||
      m > 9999) {
    return false;
  }
  *frames = (static_cast<uint64_t>(m) * 60 + s) * 75 + f;
  return true;
}

// Opens the track file: the name as given, beside the sheet unless
// absolute; else a file there whose name differs only in case.
int OpenTrackFile(const std::string& sheet, const std::string& name, std::string* path) {
  const size_t slash = sheet.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : sheet.substr(0, slash + 1);
  *path = name[0] == '/' ? name : (slash == std::string::npos ? name : folder + name);
  int fd = open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // Only a missing file is searched for again, and only a bare name, since the search covers one
  // folder and no path parts.
  if (fd >= 0 || errno != ENOENT || name.find('/') != std::string::npos) return fd;
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    errno = ENOENT;
    return -1;
  }
  while (const dirent* d = readdir(dir)) {
    if (strcasecmp(d->d_name, name.c_str()) == 0) {
      *path = (slash == std::string::npos ? "" : folder) + d->d_name;
      fd = open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      break;
    }
  }
  closedir(dir);
  // readdir and closedir may have changed errno, which the caller uses to word its message.
  if (fd < 0) errno = ENOENT;
  return fd;
}

}  // namespace

bool ReadCueSheet(const std::string& sheet, DiscTrack* track, std::string* error) {
  std::string text;
  if (!ReadSheet(sheet, &text, error)) return false;
  std::string file, fileType, trackFile;
  const TrackMode* mode = nullptr;
  int trackNumber = 0;
  bool haveStart = false;
  uint64_t startFrames = 0;
  size_t lineStart = 0;
  while (lineStart < text.size()) {
    size_t end = text.find('\n', lineStart);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(lineStart, end - lineStart);
    // Steps over the newline; after a last line without one this lies past the text and ends the
    // loop.
    lineStart = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    const std::string& key = words[0];
    if (strcasecmp(key.c_str(), "FILE") == 0 && words.size() >= 2) {
      // mode is set only by a data track, so FILE lines of audio tracks before it are read on and
      // replace the name held.
      if (mode) break;  // the data track's file has ended
      file = words[1];
      fileType = words.size() >= 3 ? words[2] : "";
    } else if (strcasecmp(key.c_str(), "TRACK") == 0 && words.size() >= 3) {
      if (mode) break;  // the data track has ended
      // Also ensures that OpenTrackFile never gets an empty name.
      if (file.empty()) {
        *error = "TRACK " + words[1] + " comes before any FILE";
        return false;
      }
      // Stays null for an audio track, whose INDEX lines are then skipped because that branch
      // needs a mode.
      mode = ModeNamed(words[2]);
      if (mode) {
        trackNumber = std::atoi(words[1].c_str());
        // Kept at the TRACK line, as the file named last is the one this track lies in.
        trackFile = file;
        if (strcasecmp(fileType.c_str(), "BINARY") != 0) {
          *error = "the data track's file \"" + file + "\" is " +
                   (fileType.empty() ? "of no type" : fileType) + ", not BINARY";
          return false;
        }
      }
    } else if (strcasecmp(key.c_str(), "INDEX") == 0 && words.size() >= 3 && mode && !haveStart &&
               std::atoi(words[1].c_str()) == 1) {
      // Only INDEX 01 gets here, the first one after the data track's TRACK line; INDEX 00, the
      // pregap, is passed over.
      if (!Frames(words[2], &startFrames)) {
        *error = "INDEX 01 " + words[2] + " is no time (mm:ss:ff)";
        return false;
      }
      haveStart = true;
    }
  }
  if (!mode) {
    *error = "the sheet names no data track (MODE1/2048, MODE1/2352, MODE2/2352 or MODE2/2336)";
    return false;
  }
  if (!haveStart) {
    *error = "track " + std::to_string(trackNumber) + " has no INDEX 01";
    return false;
  }
  std::string path;
  // The descriptor belongs to the track from here on, and a failed open leaves it invalid for the
  // test below.
  track->fd = HostFd(OpenTrackFile(sheet, trackFile, &path));
  struct stat st;
  if (!track->fd.Valid() || fstat(track->fd.Get(), &st) != 0) {
    *error = "the track file " + path + " named by the sheet " +
             (errno == ENOENT ? std::string("is missing") : std::strerror(errno));
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    *error = "the track file " + path + " is not a plain file";
    return false;
  }
  track->sectorSize = mode->sectorSize;
  track->dataOffset = mode->dataOffset;
  // A frame is one sector, so INDEX 01 00:02:00 in MODE1/2352 starts at 150 * 2352 = 352,800
  // bytes.
  track->start = startFrames * mode->sectorSize;
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  // Keeps the subtraction below from wrapping round, as both values are unsigned.
  if (size <= track->start) {
    *error = "the track file " + path + " is " +
             (size == 0 ? std::string("empty") : "shorter than where the track starts");
    return false;
  }
  // Counts up to the end of the file; a partial sector there is dropped by the division.
  track->sectors = (size - track->start) / mode->sectorSize;
  // Sector 16 exists only when there are more than 16; a shorter track is not probed. MODE2/2336
  // sectors carry no sync or header, so they are not probed either.
  if (mode->headerMode != 0 && track->sectors > 16) {
    // A raw sector starts with 00, ten FF and 00, and its header names its mode.
    unsigned char head[16];
    const off_t at = static_cast<off_t>(track->start + 16 * uint64_t{mode->sectorSize});
    static const unsigned char kSync[12] = {0,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
    // Bytes 0 to 11 are the sync, 12 to 14 the sector's address and 15 the mode. A sheet that
    // names the wrong sector size fails here, before data is read from wrong offsets.
    if (pread(track->fd.Get(), head, sizeof head, at) != sizeof head ||
        std::memcmp(head, kSync, sizeof kSync) != 0 || head[15] != mode->headerMode) {
      *error = std::string("the track file ") + path + " holds no " + mode->name +
               " sectors (no sync bytes and mode " + std::to_string(mode->headerMode) +
               " header at sector 16)";
      return false;
    }
  }
  return true;
}
