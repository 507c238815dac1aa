// The file commands (New/Open/Save/Save As/basic file/Exit helpers) and the
// save prompt. Everything the user sees goes through FileUi, which the main
// window implements with widgets and the tests with a scripted fake.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/case.h"
#include "design/datafile.h"
#include "design/message_kinds.h"

namespace kelmu {

// One entry of a file dialog's type list. The description ends with the
// pattern in parentheses, so the entries joined by ";;" form a Qt filter.
struct DialogFilter {
  std::string Description;
  std::string Pattern;
};
// The data files ("*.kl3") and all files.
std::vector<DialogFilter> DesignFileFilter();

class FileUi {
 public:
  virtual ~FileUi() = default;

  // Modal message box. Line breaks in `text` are single characters: "\r" as a
  // rule ("\r\r" leaves an empty line), "\n" in a few texts; both must show
  // as a line break. Closing the box without a button counts as Cancel, or as
  // No / Ok when the box has no Cancel.
  virtual MessageAnswer ShowMessage(std::string_view text, std::string_view caption,
                                    MessageButtons buttons, MessageIcon icon) = 0;
  // Open dialog (no read-only check box); nullopt when cancelled.
  virtual std::optional<std::string> ChooseOpenPath(const std::vector<DialogFilter>& filter) = 0;
  // Save dialog that asks before an existing file is replaced; nullopt when
  // cancelled (also when the user declines the replace question).
  virtual std::optional<std::string> ChooseSavePath(const std::vector<DialogFilter>& filter) = 0;
  virtual void Beep() = 0;
  // Hourglass pointer on (true) or the normal pointer back (false).
  virtual void SetBusyCursor(bool busy) = 0;
  // Waits with the event loop running.
  virtual void WaitSeconds(int seconds) = 0;
  // Input window -> case (design inputs, separate inputs except
  // ArbitraryDepth, option flags).
  virtual void CollectDesignData(DesignCase& c) = 0;
  // Case -> input window, after a file was read.
  virtual void ShowDesignData(const DesignCase& c) = 0;
  virtual void SetWindowTitle(std::string_view title) = 0;
  // Empties the two verdict lines of the input window.
  virtual void ClearVerdictLines() = 0;

  // Exclamation box with OK and the program title as caption; nothing for an
  // empty text.
  void ShowWarning(std::string_view text);
};

// What the file routines work on. BasicPath is where the basic file lives.
struct FileSession {
  DesignCase& Case;
  WorkingState& State;
  FileUi& Ui;
  std::string BasicPath;
};

// The load messages: "ﾌｧｲﾙ " and the path, `what`, an empty line, `reason`.
std::string LoadFailedText(const std::string& path, std::string_view what, std::string_view reason);
// What LoadDesignFile says of a missing file, a file it may not read (or one
// behind a link loop), and a file that is no data file; and of a file of an
// older major version.
std::string FileNotFoundText(const std::string& path);
std::string FileUnreadableText(const std::string& path);
std::string NotDataFileText(const std::string& path);
inline constexpr std::string_view kOlderVersionFileText = "本システムはVer.3ファイルにのみ対応しております。";
inline constexpr std::string_view kLinkLoopText = "ｼﾝﾎﾞﾘｯｸﾘﾝｸが循環しています。";

// Whether the file read or written becomes the one Save writes. The basic
// file never does: saving to it and New's reading of it leave the current
// file as it is.
enum class PathUse { BecomesCurrent, LeavesCurrent };

// Collects the window and writes the case to `path`. On success sets
// CurrentFilePath (when the path becomes current), the title and
// Modified := 0, then waits two seconds with events running (a change made
// meanwhile stays marked), and returns true. On failure tells the user, keeps
// the old file, and changes neither CurrentFilePath, the title nor Modified.
bool SaveDesignFile(FileSession& s, const std::string& path, PathUse use);

// Reads `path` into the case and the window. On success sets the title,
// Modified := 0 and, when the path becomes current, CurrentFilePath and empty
// verdict lines; returns true. When the file is missing, unreadable, of a
// refused revision or not a data file, tells the user and changes nothing at
// all.
bool LoadDesignFile(FileSession& s, const std::string& path, PathUse use);

// Asks whether to save a modified case, again while the case is modified
// after a save (changed during its wait). Sets State.SaveCancelled to -1 and
// returns false when the calling command must stop: Cancel, or Yes followed by
// a Save As that did not save.
bool PromptSaveChanges(FileSession& s);

// Open dialog, then LoadDesignFile. True when a file was read.
bool OpenDesignFile(FileSession& s);
// Save dialog, target check, then SaveDesignFile. True when saved.
bool SaveDesignFileAs(FileSession& s);
// Overwrites CurrentFilePath, or falls back to Save As
// when there is none. True when saved.
bool SaveDesignFileInPlace(FileSession& s);
// Asks, then writes the basic file. True when saved.
bool SaveBasicFile(FileSession& s);
// Whether the file at `path` may be written: true when there is none (also
// where none can be: the writer then says why) or it is a data file of at
// most `revision`; asks when it is newer; warns and refuses when it is not a
// data file.
bool CheckTargetFile(FileUi& ui, const std::string& path, double revision);

}  // namespace kelmu
