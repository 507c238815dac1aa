// Design data files: six tagged lines in CP932 with CR LF line ends.
//
//   Z00,/VQ-MRL_KELMU/,7,
//   MEM,<comment>,
//   DA1,<DesignInputs 0..28>,
//   DA2,<BarSize 1..12>,<Pitch 1..12>,<Cover 1..12>,
//   DA3,ArbitraryDepth,F,P,PressureFormula,1,
//   DA4,T4,Tb,qa,0,Case3,qs2,FujoQ,Case3Q,KisoK,Toujo23,
//
// The parts here touch no window: formatting, parsing into a case, and the
// folder of the basic file (the file I/O is in fileio.h). The routines that also
// talk to the user (SaveDesignFile, LoadDesignFile) are in filecommands.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "design/case.h"
#include "design/fileio.h"

namespace kelmu {

inline constexpr std::string_view kProductTag = "/VQ-MRL_KELMU/";
inline constexpr int16_t kFileRevision = 7;
inline constexpr std::string_view kBasicFileName = "Kihon.bs3";
inline constexpr std::string_view kDataFileExtension = ".kl3";
// Real files are a few hundred bytes; anything this large is not one of ours.
inline constexpr std::size_t kMaxDesignFileBytes = 1 << 20;

// The per-user folder for the files the program writes (the basic file):
// $KELMU_DATA_DIR, else $XDG_DATA_HOME/kelmu, else $HOME/.local/share/kelmu.
// Created when missing (a failure to create it shows up when a file is written).
std::string ProgramDataFolder();
// The basic file "Kihon.bs3" in `dataFolder`.
std::string BasicFilePathIn(const std::string& dataFolder);

// The text without everything up to and including its first "/"; unchanged
// when it holds none. "/" is the only folder separator: "\" is an ordinary
// character of a Linux file name.
std::string DropFirstFolder(std::string_view text);
// The path without its folders (DropFirstFolder until no "/" remains).
std::string FileNameOfPath(std::string_view path);

// Window title: program title, suffix, then " [ path ]", or " [ 新規 ]" when
// newCase is true.
std::string WindowTitle(std::string_view titleSuffix, std::string_view path, bool newCase);

// The file's bytes for a case (CP932, CR LF). Line breaks in the comment and
// in the design inputs become blanks so every line stays one line. Empty when
// a text holds a character that CP932 cannot represent.
std::string FormatDesignFile(const DesignCase& c);

enum class ParseStatus {
  Read,            // the file was read; the case holds its values
  RefusedRevision, // revision 1 to 5: an older major version
  NotDataFile,     // binary, undecodable, too large, no known line at all, or
                   // of revision 6 or 7 with a DA1 to DA4 line missing or short
                   // (DA4 of fewer than five fields), or with a field of DA2 to
                   // DA4 that is read as a number and does not convert
};

struct ParseResult {
  ParseStatus Status = ParseStatus::NotDataFile;
  int16_t Revision = 0;  // of the last Z00 line read
  // One message text per DA1 line whose HH1 was converted (revision <= 6).
  std::vector<std::string> Hh1Notices;
};

// Reads the file's bytes into `c`, which the caller fills beforehand with the
// values that items the file lacks must keep. On anything but Read the caller
// must discard `c`.
ParseResult ParseDesignFile(std::string_view bytes, DesignCase& c);

// The text of the ground-water conversion notice for the values just read.
std::string Hh1NoticeText(double hh1, double t3);

// The file's first line (without its line end); empty when there is none.
// Returns false when the file cannot be read.
bool ReadFirstLine(const std::string& path, std::string& line);

}  // namespace kelmu
