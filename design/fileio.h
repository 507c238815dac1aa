// Whole-file reads, atomic writes and the per-user folders, shared by the data
// files and the settings file; the file lock that keeps a second program out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmu {

enum class FileIoError {
  None, NotFound, CannotRead, TooLarge, CannotCreate, CannotWrite, CannotReplace, ReadOnly,
  NotRegularFile,  // a device, a pipe or a socket: never replaced
  // Where no file can be made: a folder on the path is a plain file, the
  // file's name or another part of the path is too long, a link loops.
  FileOnPath, NameTooLong, PathTooLong, LinkLoop,
  KeptFile,  // one of the files the writer was told never to replace
};

// Why a write failed, as the save messages put it (Japanese); "" for None.
std::string_view WriteErrorReason(FileIoError error);

// The two steps that put the bytes of a new file on the disk; tests pass
// steps that fail as a full disk does.
struct DiskWriter {
  // Every byte to the open file descriptor; false when not all were written.
  std::function<bool(int fd, std::string_view bytes)> write;
  // The file's bytes to the disk itself; false when that failed.
  std::function<bool(int fd)> flush;
};
// write(2) until done, and fsync(2).
DiskWriter SystemDiskWriter();

// What is at a path, links followed. Missing when a part of the path does
// not exist. Where no file can be, the cause: a folder on the path is a
// plain file (FileOnPath), the path or a name on it is too long, a link on it
// loops. What may be there but cannot be looked at (a folder the user may not
// enter) is Unreachable, and is to be told apart from a missing file.
enum class PathKind {
  Missing, FileOnPath, NameTooLong, LinkLoop, Unreachable, RegularFile, Folder, OtherFile
};
PathKind KindOfPath(const std::string& path);
// Whether no file is at a path of this kind, nor can be until the path
// changes: Missing, FileOnPath, NameTooLong and LinkLoop.
bool HoldsNoFile(PathKind kind);

// Reads a whole regular file of at most maxBytes bytes; a larger one is
// TooLarge, found by its size before anything is read. NotFound for a path
// that is Missing, FileOnPath or NameTooLong; one behind a link loop, an
// unreachable one, a folder, pipe or device is CannotRead, without waiting on
// it.
FileIoError ReadWholeFile(const std::string& path, std::string& bytes,
                          std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// A file or folder as the system knows it, whatever name it is reached by.
struct FileIdentity {
  std::uint64_t device = 0, inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// Files that a write must leave alone whatever name it is given: a program's
// own inputs. Each is taken as it is when read: the file itself, so that
// another name of it or a link to it is known, and its place (the folder that
// holds it and its name there), so that a name of the place is known while no
// file is there, however the folder is reached. A link to no file keeps the
// place it names too: a file made there would be read through the link.
class KeptFiles {
 public:
  // The file that `path` names, links followed; `why` is what a refused
  // write tells of it (a whole sentence).
  void Add(const std::string& path, std::string why);
  // Why the file named `name` in `folder` is kept (`file` is the one there,
  // if any); nullptr when it is none of them.
  const std::string* WhyKept(FileIdentity folder, std::string_view name,
                             const std::optional<FileIdentity>& file) const;
  // Whether the file is one of them, by whatever name it is reached.
  bool Holds(FileIdentity file) const;

 private:
  struct Kept {
    std::optional<FileIdentity> folder, file;
    std::string name, why;
  };
  std::vector<Kept> kept_;
};

// Writes the bytes to a temporary file in the target's folder and renames it
// over the target only when every byte reached the disk, so the old file is
// either replaced whole or left as it was. A path where no file can be made
// is refused for its cause (FileOnPath, NameTooLong, PathTooLong, LinkLoop),
// one that cannot be reached is CannotCreate. A symbolic link is followed. An
// existing file that may not be written (no write permission at all, or none
// for this user) is left alone: ReadOnly; so is a target that is not a regular
// file: NotRegularFile; and one of the `keep` files: KeptFile, with its why in
// `reason`. The target is looked up once, when the bytes are there: its
// folder is held from then on, so the file is made and renamed in the folder
// that was checked. The temporary has a short hidden name of its own, so any
// legal target name can be written; temporaries of this target that a killed
// write left behind (untouched for ten minutes, held by no writer, none of
// the `keep` files) are removed first. `reason`, when given, receives why the
// write failed: WriteErrorReason or the kept file's why.
FileIoError WriteFileReplacing(const std::string& path, std::string_view bytes,
                               const DiskWriter& disk = SystemDiskWriter(),
                               const KeptFiles* keep = nullptr, std::string* reason = nullptr);

// What WriteFileReplacing would say of the target before writing anything:
// None for a missing or writable file, else why it cannot be written.
FileIoError CheckReplaceable(const std::string& path, const KeptFiles* keep = nullptr,
                             std::string* reason = nullptr);

// Whether a new file can be made and written in the folder, as every
// replacing write makes one beside its target: a probe of a hidden name is
// made there, written, flushed to the disk and removed. The folder's name is
// taken byte for byte, whatever its encoding.
bool FolderTakesFiles(const std::string& folder);

// A per-user folder, created when missing: $overrideVariable, else
// $xdgVariable/kelmu when that is absolute, else $HOME/homeRelative/kelmu.
// Trailing "/" are dropped.
std::string UserFolder(const char* overrideVariable, const char* xdgVariable,
                       std::string_view homeRelative);

// A lock on a file that the operating system holds while this object keeps
// the file open and drops however the process ends, so that nothing left on
// disk can hold it. It is an open-file-description record lock: unlike a
// classic fcntl lock it holds against a second FileLock of the same process
// and survives the closing of any other descriptor of the file, and unlike
// flock it goes to the server of a network home folder (NFS, SMB). The file
// is opened close-on-exec, so that programs started from this one never hold
// it, and it is never truncated or written.
class FileLock {
 public:
  enum class Result {
    Locked,
    HeldElsewhere,  // by another program, or by another FileLock of this one
    CannotOpen,     // no file to lock there: none can be opened or made, or
                    // what is there is not a regular file (a folder, pipe,
                    // device or symbolic link), or not of the Maker asked for
    CannotLock,     // opened, but its file system keeps no such locks
  };
  // Who may have made the file. In a folder where others make files too (the
  // shared temporary folder) only this user's own, with no other name, is
  // taken: one that another user made, or links to, could be held by that
  // user to refuse every start.
  enum class Maker { Anyone, ThisUser };
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { Release(); }

  // Opens or makes the file (mode 0600: another user who could read it could
  // hold a read lock that keeps this one out) and locks it at once, without
  // waiting. A file this user may read but no longer write is locked for
  // reading, which keeps out every later FileLock, unless another program
  // already holds it. Lets go of a lock held before.
  Result Take(const std::string& path, Maker maker = Maker::Anyone);
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace kelmu
