// A CD image read as the disc it holds: an ISO 9660 image (2048-byte
// sectors), or a CUE sheet whose first data track is a BINARY file of
// MODE1/2048, MODE1/2352, MODE2/2352 or MODE2/2336 sectors. libarchive reads
// the file system; the sectors reach it through a read callback that passes
// each sector's 2048 data bytes. Only the primary names are read (no Rock
// Ridge, no Joliet), without their ";n" version and a trailing ".", as a DOS
// CD-ROM driver shows them.
//
// Everything is checked when the image is opened, before any file is read:
// the image is not empty, the track is there, a volume descriptor is found,
// the volume fits in the image (an image cut short holds fewer sectors than
// its volume counts, and libarchive refuses an extent outside the volume),
// and every directory can be read.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "setup/dos/host_beneath.h"

// The sectors of the data track.
struct DiscTrack {
  HostFd fd;                // the file holding the sectors, open for reading
  uint64_t start = 0;       // bytes before the track's first sector
  uint32_t sectorSize = 0;  // 2048, 2352 or 2336
  uint32_t dataOffset = 0;  // where the 2048 data bytes start in a sector
  uint64_t sectors = 0;     // whole sectors from start to the end of the file
};

// One file or directory of the disc, under its DOS name.
struct DiscEntry {
  std::string dosName;   // upper case 8.3
  std::string dosPath;   // from the root, components joined by "\"
  std::string discPath;  // the name libarchive gives it (a link's target for a link)
  size_t header = 0;     // which of libarchive's headers holds the data, from 0
  bool isDirectory = false;
  bool isLink = false;  // a second name of a file (libarchive's hard link)
  uint64_t size = 0;
};

struct DiscImage {
  std::string file;  // the image or sheet as it was named
  DiscTrack track;
  uint64_t bytes = 0;  // the volume's size
  std::vector<DiscEntry> entries;
  std::map<std::string, size_t> byPath;  // dosPath -> entries index; "" is not in it
  // A directory's entries (dosPath of the directory, "" for the root), sorted
  // by DOS name.
  std::map<std::string, std::vector<size_t>> children;
};

// Opens and reads the directory tree of the image or sheet. False with
// *error saying what is wrong (without the file's name).
bool OpenDiscImage(const std::string& file, DiscImage* image, std::string* error);

// Whether the file is named as a CUE sheet (".cue" in any case).
bool IsCueSheetName(const std::string& file);

// A plain file of the disc, read whole into an anonymous file that is open
// for reading at its start; -1 with errno (EIO for a disc that cannot be
// read there).
int OpenDiscFile(const DiscImage& image, const DiscEntry& entry);

// Where a plain file's data starts in the volume when libarchive reads it
// from one run of sectors, as every file of one extent lies: libarchive is
// walked through the whole file once to know, with blocks that stand for
// the sectors without reading them. False otherwise (a file of several
// extents).
bool FindDiscFileRun(const DiscImage& image, const DiscEntry& entry, uint64_t* start);

// count bytes of the volume from at, into buffer; short at the volume's
// end; -1 with errno.
ssize_t ReadDiscData(const DiscImage& image, uint64_t at, char* buffer, size_t count);
