// A CD image as a drive: every DOS call gives on it what it gives on a
// CD-ROM drive mapped to the folder the image was made from, and a damaged
// image is refused when it is opened.
#include "setup/dos/image_drive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "setup/dos/copy_file.h"
#include "setup/dos/disc_image.h"
#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_services.h"
#include "tests/support/disc_images.h"
#include "tests/support/fresh_modules.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::IsoMaker;
using testsupport::RawMode;

std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (auto& b : bytes) b = static_cast<char>(random());
  return bytes;
}

// The folder images are made from: names with and without an extension,
// an empty file, a file over many sectors and two folders down.
void WriteMedium(const TempDir& tree) {
  tree.Write("medium/SETUP.CFG", "[Setup]\r\nName=Test\r\n");
  tree.Write("medium/README", "no extension\r\n");
  tree.Write("medium/lower.txt", "a lower-case host name\r\n");
  tree.Write("medium/EMPTY.DAT", "");
  tree.Write("medium/DATA/BIG.DAT", RandomBytes(300 * 1024 + 77, 1));
  tree.Write("medium/DATA/SUB/DEEP.TXT", "deep\r\n");
}

// What a drive answers to the DOS calls, one line a call: the same text for
// the image drive and for the folder's CD-ROM drive.
std::string Observe(char letter) {
  const std::string d = std::string(1, letter) + ":";
  std::string seen;
  auto note = [&](const std::string& what, int result) {
    seen += what + " -> " + std::to_string(result) + "\n";
  };
  const char* names[] = {"\\SETUP.CFG",   "\\README",  "\\README.",        "\\LOWER.TXT",
                         "\\EMPTY.DAT",   "\\DATA",    "\\DATA\\BIG.DAT",  "\\data\\sub\\deep.txt",
                         "\\DATA\\SUB",   "\\MISSING", "\\NOWHERE\\X.TXT", "\\README\\X",
                         "\\SETUP.CFG;1", "\\"};
  for (const char* name : names) {
    const std::string path = d + name;
    DosFindData found{};
    int result = DosFindFirst(path.c_str(), 0x10, &found);
    note("find " + std::string(name) + " " + found.name + " " + std::to_string(found.attributes) +
             " " + std::to_string(found.size),
         result);
    uint16_t handle = 0;
    result = DosOpen(path.c_str(), kDosRead, &handle);
    note("open " + std::string(name), result);
    if (result == kDosOk) {
      std::string bytes;
      char buffer[4096];
      uint16_t got = 0;
      while (DosRead(handle, buffer, sizeof buffer, &got) == kDosOk && got > 0)
        bytes.append(buffer, got);
      uint32_t length = 0;
      const int measured = DosFileLength(handle, &length);
      note("read " + std::to_string(bytes.size()) + " of " + std::to_string(length) + " hash " +
               std::to_string(std::hash<std::string>{}(bytes)),
           measured);
      const int atTheEnd = DosRead(handle, buffer, 10, &got);
      note("read at the end " + std::to_string(got), atTheEnd);
      seen += std::string(buffer, got) + "\n";
      uint16_t written = 0;
      note("write", DosWrite(handle, "x", 1, &written));
      DosClose(handle);
    }
    note("open write-only", DosOpen(path.c_str(), kDosWrite, &handle));
    if (DosOpen(path.c_str(), kDosReadWrite, &handle) == kDosOk) {
      uint16_t written = 0;
      note("read/write, write", DosWrite(handle, "x", 1, &written));
      DosClose(handle);
    }
    note("create", DosCreate(path.c_str(), &handle));
    note("delete", DosDelete(path.c_str()));
    note("rename", DosRename(path.c_str(), (d + "\\NEW.TXT").c_str()));
    note("make dir", DosMakeDir(path.c_str()));
    note("remove dir", DosRemoveDir(path.c_str()));
    std::FILE* stream = DosFOpen(path.c_str(), "r+b");
    note(
        "stream write",
        stream ? static_cast<int>(std::fputc('x', stream) == EOF || std::fflush(stream) != 0) : -1);
    if (stream) std::fclose(stream);
    stream = DosFOpen(path.c_str(), "wb");
    note("stream create", stream ? 0 : errno);
    if (stream) std::fclose(stream);
    result = DosChangeDir(path.c_str());
    char dir[kDosCurrentDirMax + 1] = "";
    DosGetCurrentDir(letter - 'A' + 1, dir);
    note("cd " + std::string(dir), result);
    DosChangeDir((d + "\\").c_str());
  }
  // Relative to the drive's current directory, and the first of a pattern.
  DosChangeDir((d + "\\DATA\\SUB").c_str());
  uint16_t handle = 0;
  note("relative open", DosOpen((d + "DEEP.TXT").c_str(), kDosRead, &handle));
  DosClose(handle);
  note("relative up", DosOpen((d + "..\\BIG.DAT").c_str(), kDosRead, &handle));
  DosClose(handle);
  DosChangeDir((d + "\\").c_str());
  DosFindData found{};
  note(std::string("pattern ") +
           (DosFindFirst((d + "\\DATA\\*.*").c_str(), 0x10, &found), found.name),
       DosFindFirst((d + "\\*.TXT").c_str(), 0, &found));
  seen += found.name;
  return seen;
}

class ImageDriveTest : public testsupport::FreshModules {
 protected:
  void SetUp() override {
    WriteMedium(tree);
    MountDrive(2, DriveKind::HardDisk, tree.Dir("c"));
    MountDrive(4, DriveKind::CdRom, tree.Path("medium"));
    SetCurrentDrive(2);
  }
  std::string MakeIso(IsoMaker maker) {
    const std::string iso = tree.Path("medium.iso");
    std::remove(iso.c_str());  // xorriso would add to an image that is there
    EXPECT_TRUE(testsupport::MakeIso(maker, tree.Path("medium"), iso)) << IsoMakerName(maker);
    return iso;
  }
  TempDir tree;
};

TEST_F(ImageDriveTest, EveryCallAnswersAsOnTheFolderItWasMadeFrom) {
  const std::string expected = Observe('E');
  ASSERT_NE(expected.find("open \\DATA\\BIG.DAT -> 0"), std::string::npos) << expected;
  ASSERT_TRUE(tree.Read("medium/README") == "no extension\r\n");
  struct Case {
    const char* what;
    IsoMaker maker;
    const RawMode* raw;  // null: the image itself
    uint32_t pregap;
    bool versionTwo = false;  // README's version on the disc is 2, not 1
  };
  const Case cases[] = {
      {"genisoimage, Rock Ridge and Joliet", IsoMaker::Genisoimage, nullptr, 0},
      {"xorriso", IsoMaker::Xorriso, nullptr, 0},
      {"a version other than 1", IsoMaker::Genisoimage, nullptr, 0, true},
      {"xorriso as mkisofs", IsoMaker::XorrisoPlain, nullptr, 0},
      {"sheet over the image", IsoMaker::Genisoimage, &testsupport::kMode1Cooked, 0},
      {"MODE1/2352", IsoMaker::Genisoimage, &testsupport::kMode1Raw, 0},
      {"MODE1/2352 after 2 seconds", IsoMaker::XorrisoPlain, &testsupport::kMode1Raw, 150},
      {"MODE2/2352", IsoMaker::Genisoimage, &testsupport::kMode2Raw, 0},
      {"MODE2/2336", IsoMaker::Genisoimage, &testsupport::kMode2Cooked, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string image = MakeIso(c.maker);
    if (c.versionTwo) {
      std::string bytes = ReadHostFile(image);
      const size_t at = bytes.find("README.;1");
      ASSERT_NE(at, std::string::npos);
      bytes[at + 8] = '2';
      WriteHostFile(image, bytes);
    }
    if (c.raw) {
      const std::string pregap(c.pregap * c.raw->sectorSize, 'P');
      tree.Write("Track 1.BIN", pregap + testsupport::RawTrack(ReadHostFile(image), *c.raw));
      // The sheet names the file in another case, as sheets made elsewhere do.
      tree.Write("disc.cue", testsupport::CueSheet("track 1.bin", *c.raw, c.pregap));
      image = tree.Path("disc.cue");
    }
    std::string error;
    ASSERT_TRUE(MountImageDrive(3, image, &error)) << error;
    EXPECT_TRUE(IsImageDrive(3));
    EXPECT_EQ(Observe('D'), expected);
    // The same with every file read out of the image first.
    SetImageReadsInPlace(false);
    ASSERT_TRUE(MountImageDrive(3, image, &error)) << error;
    EXPECT_EQ(Observe('D'), expected);
    SetImageReadsInPlace(true);
    // Free space: none; the disc's size in clusters.
    uint16_t spc = 0, bps = 0, avail = 1, total = 0;
    DosDiskFree(4, &spc, &bps, &avail, &total);
    EXPECT_EQ(avail, 0);
    EXPECT_GT(total, 300 * 1024 / (spc * bps));
    // A copy out of the image is the file's bytes.
    EXPECT_EQ(CopyFile("D:\\DATA\\BIG.DAT", "C:\\BIG.DAT"), kCopyOk);
    EXPECT_TRUE(tree.Read("c/BIG.DAT") == tree.Read("medium/DATA/BIG.DAT"));
  }
}

// A file of one extent is read in place: found where its bytes lie in the
// volume, on an image and on a raw track of it alike.
TEST_F(ImageDriveTest, AFileOfOneExtentIsFoundWhereItsBytesLie) {
  const std::string iso = MakeIso(IsoMaker::Genisoimage);
  const std::string bytes = ReadHostFile(iso);
  tree.Write("T.BIN", testsupport::RawTrack(bytes, testsupport::kMode1Raw));
  tree.Write("t.cue", testsupport::CueSheet("T.BIN", testsupport::kMode1Raw));
  for (const std::string& file : {iso, tree.Path("t.cue")}) {
    SCOPED_TRACE(file);
    DiscImage image;
    std::string error;
    ASSERT_TRUE(OpenDiscImage(file, &image, &error)) << error;
    int found = 0;
    for (const DiscEntry& entry : image.entries) {
      if (entry.isDirectory) continue;
      SCOPED_TRACE(entry.dosPath);
      uint64_t start = 0;
      ASSERT_TRUE(FindDiscFileRun(image, entry, &start));
      std::string host = entry.dosPath == "LOWER.TXT" ? "lower.txt" : entry.dosPath;
      std::replace(host.begin(), host.end(), '\\', '/');
      const std::string content = tree.Read("medium/" + host);
      ASSERT_EQ(content.size(), entry.size);
      EXPECT_EQ(start % 2048, 0u);
      EXPECT_TRUE(bytes.compare(start, content.size(), content) == 0);
      ++found;
    }
    EXPECT_EQ(found, 6);  // every file of the medium
  }
}

TEST_F(ImageDriveTest, TheImageIsReadAsItWasWhenMounted) {
  const std::string iso = MakeIso(IsoMaker::Genisoimage);
  std::string error;
  ASSERT_TRUE(MountImageDrive(3, iso, &error)) << error;
  ASSERT_EQ(std::remove(iso.c_str()), 0);
  EXPECT_EQ(CopyFile("D:\\SETUP.CFG", "C:\\SETUP.CFG"), kCopyOk);
  EXPECT_EQ(tree.Read("c/SETUP.CFG"), tree.Read("medium/SETUP.CFG"));
  // A folder mounted on the letter again is a folder, not the image.
  MountDrive(3, DriveKind::CdRom, tree.Path("medium/DATA"));
  EXPECT_FALSE(IsImageDrive(3));
  uint16_t handle = 0;
  EXPECT_EQ(DosOpen("D:\\BIG.DAT", kDosRead, &handle), kDosOk);
  DosClose(handle);
}

TEST_F(ImageDriveTest, ADamagedImageIsRefusedWhenItIsOpened) {
  const std::string iso = ReadHostFile(MakeIso(IsoMaker::Genisoimage));
  const std::string raw = testsupport::RawTrack(iso, testsupport::kMode1Raw);
  // A file's extent moved past the end of the volume: its directory record
  // ends in its name, 33 bytes after the record's start, and the extent's
  // first sector is at byte 2 of the record.
  std::string moved = iso;
  const size_t name = moved.find("SETUP.CFG;1");
  ASSERT_NE(name, std::string::npos);
  const uint32_t far = static_cast<uint32_t>(iso.size() / 2048 + 10);
  for (int i = 0; i < 4; ++i) moved[name - 33 + 2 + i] = static_cast<char>(far >> (8 * i));
  // A folder that holds the root again: its record takes the root's extent
  // and size from the primary volume descriptor's root record (byte 156).
  std::string looped = iso;
  size_t data = 0;
  while ((data = looped.find("\x04"
                             "DATA",
                             data + 1)) != std::string::npos &&
         (data < 32 || !(looped[data - 32 + 25] & 0x02))) {
  }
  ASSERT_NE(data, std::string::npos);
  looped.replace(data - 32 + 2, 16, iso, 16 * 2048 + 156 + 2, 16);
  const struct {
    const char* what;
    std::string image;  // "" for none
    std::string sheet;  // "" for an ISO image
    std::string error;  // what the message says
  } cases[] = {
      {"empty", "", "", "the image is empty"},
      {"random bytes", RandomBytes(200 * 1024, 2), "", "not an ISO 9660 image"},
      {"cut after the descriptors", iso.substr(0, 20 * 2048), "", "cut short: it holds 20 of the"},
      {"one sector short", iso.substr(0, iso.size() - 2048), "", "cut short"},
      {"a file past the end", moved, "", "a damaged directory: Invalid location of extent"},
      {"sheet naming a missing track", raw,
       "FILE \"GONE.BIN\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n",
       "the track file " + tree.Path("GONE.BIN") + " named by the sheet is missing"},
      {"sheet of audio", raw, "FILE \"T.BIN\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
       "the sheet names no data track"},
      {"raw track cut short", raw.substr(0, raw.size() / 2),
       testsupport::CueSheet("T.BIN", testsupport::kMode1Raw), "cut short"},
      {"2048-byte sectors said to be raw", iso,
       testsupport::CueSheet("T.BIN", testsupport::kMode1Raw), "holds no MODE1/2352 sectors"},
      {"raw sectors said to be 2048 bytes", raw,
       testsupport::CueSheet("T.BIN", testsupport::kMode1Cooked), "not an ISO 9660 image"},
      {"a folder that holds the root", looped, "", "a damaged directory"},
      {"sheet without a start", raw, "FILE T.BIN BINARY\nTRACK 01 MODE1/2352\n",
       "track 1 has no INDEX 01"},
      {"empty sheet", raw, " ", "the sheet names no data track"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tree.Write("T.BIN", c.image);
    tree.Write("disc.iso", c.image);
    tree.Write("disc.cue", c.sheet);
    const std::string file = tree.Path(c.sheet.empty() ? "disc.iso" : "disc.cue");
    std::string error;
    EXPECT_FALSE(MountImageDrive(3, file, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_FALSE(DriveExists(3));
  }
}

}  // namespace
