#include "design/fileio.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <vector>

#include "design/numtext.h"

namespace kelmu {

namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* result = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result != nullptr &&
      result->pw_dir != nullptr) {
    return result->pw_dir;
  }
  return ".";
}

}  // namespace

std::string_view WriteErrorReason(FileIoError error) {
  switch (error) {
    case FileIoError::None: return "";
    case FileIoError::CannotWrite: return "ﾃﾞｨｽｸの空きが不足しているか、書き込み中にｴﾗｰが起きました。";
    case FileIoError::ReadOnly: return "ﾌｧｲﾙは読み取り専用です。";
    case FileIoError::NotRegularFile: return "保存先が通常のﾌｧｲﾙではありません（ﾃﾞﾊﾞｲｽやﾊﾟｲﾌﾟなど）。";
    case FileIoError::FileOnPath: return "保存先のﾊﾟｽにﾌｫﾙﾀﾞではなくﾌｧｲﾙがあります。";
    case FileIoError::NameTooLong: return "ファイル名が長すぎます。";
    case FileIoError::PathTooLong: return "保存先のﾊﾟｽが長すぎます。";
    case FileIoError::LinkLoop: return "保存先のｼﾝﾎﾞﾘｯｸﾘﾝｸが循環しています。";
    case FileIoError::KeptFile: return "保存先は読み込んだﾌｧｲﾙと同じﾌｧｲﾙです。";
    default: return "保存先のﾌｫﾙﾀﾞに書き込めません。";
  }
}

DiskWriter SystemDiskWriter() {
  return DiskWriter{WriteAll, [](int fd) { return ::fsync(fd) == 0; }};
}

namespace {

// KindOfPath, with what stat(2) found when something was found.
PathKind StatPath(const std::string& path, struct stat& st) {
  if (path.empty()) return PathKind::Missing;
  if (::stat(path.c_str(), &st) != 0) {
    switch (errno) {
      case ENOENT: return PathKind::Missing;
      case ENOTDIR: return PathKind::FileOnPath;
      case ENAMETOOLONG: return PathKind::NameTooLong;
      case ELOOP: return PathKind::LinkLoop;
      default: return PathKind::Unreachable;
    }
  }
  if (S_ISREG(st.st_mode)) return PathKind::RegularFile;
  if (S_ISDIR(st.st_mode)) return PathKind::Folder;
  return PathKind::OtherFile;
}

}  // namespace

PathKind KindOfPath(const std::string& path) {
  struct stat st {};
  return StatPath(path, st);
}

bool HoldsNoFile(PathKind kind) {
  return kind == PathKind::Missing || kind == PathKind::FileOnPath || kind == PathKind::NameTooLong ||
         kind == PathKind::LinkLoop;
}

FileIoError ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
  bytes.clear();
  // Checked before opening: opening a pipe would wait for a writer.
  switch (KindOfPath(path)) {
    case PathKind::Missing:
    case PathKind::FileOnPath:
    case PathKind::NameTooLong: return FileIoError::NotFound;
    case PathKind::RegularFile: break;
    default: return FileIoError::CannotRead;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? FileIoError::NotFound : FileIoError::CannotRead;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return FileIoError::CannotRead;
  }
  // A file known to be too large is not read at all; the count below still
  // holds for one that grows while it is read.
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return FileIoError::TooLarge;
  }
  std::string out;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return FileIoError::CannotRead;
    }
    if (static_cast<std::size_t>(n) > maxBytes - out.size()) {
      ::close(fd);
      return FileIoError::TooLarge;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  bytes = std::move(out);
  return FileIoError::None;
}

namespace {

// The link's target when `path` is a symbolic link; nullopt when it cannot be
// resolved.
std::optional<std::string> Resolved(const std::string& path) {
  std::error_code ec;
  if (!fs::is_symlink(path, ec)) return path;
  const fs::path target = fs::canonical(path, ec);
  if (ec) return std::nullopt;
  return target.string();
}

// Where the links from `path` end when they lead to no file: the last
// link's destination, taken from the folder of that link as the system takes
// it; nullopt when `path` is no such link, or when the links loop.
std::optional<std::string> DanglingLinkEnd(const std::string& path) {
  constexpr int kMostLinks = 40;  // as many as the system follows
  std::string at = path;
  std::error_code ec;
  for (int links = 0; links <= kMostLinks; ++links) {
    if (!fs::is_symlink(at, ec)) {
      if (links == 0 || fs::exists(at, ec)) return std::nullopt;
      return at;
    }
    const fs::path to = fs::read_symlink(at, ec);
    if (ec) return std::nullopt;
    at = to.is_absolute() ? to.string() : (fs::path(at).parent_path() / to).string();
  }
  return std::nullopt;
}

// Whether an existing file at `path` may be replaced: a regular file (a
// rename would put a file where a device or pipe was), and not marked
// read-only (writing it in place would fail, and a rename must not get round
// that).
FileIoError ReplaceableStatus(const std::string& path, const struct stat& old) {
  if (S_ISDIR(old.st_mode)) return FileIoError::CannotCreate;
  if (!S_ISREG(old.st_mode)) return FileIoError::NotRegularFile;
  if ((old.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) return FileIoError::ReadOnly;
  return FileIoError::None;
}

// Temporaries are named ".kelmu-" + a tag of the target's name + "-" + the
// process id + "-" + a unique part + ".tmp": short whatever the target's name,
// so a name of up to 255 bytes can be written.
constexpr std::string_view kTemporaryStart = ".kelmu-";
constexpr std::string_view kTemporarySuffix = ".tmp";
// A temporary left untouched this long, and locked by no writer, is a
// leftover of a write that was killed.
constexpr time_t kStaleSeconds = 10 * 60;

std::string Hex8(uint32_t v) {
  std::string out(8, '0');
  for (int i = 7; i >= 0; --i, v >>= 4) out[std::size_t(i)] = "0123456789abcdef"[v & 15];
  return out;
}

uint32_t Mix(uint64_t v) {
  v ^= v >> 33;
  v *= 0xff51afd7ed558ccdULL;
  v ^= v >> 33;
  v *= 0xc4ceb9fe1a85ec53ULL;
  v ^= v >> 33;
  return static_cast<uint32_t>(v);
}

std::string TemporaryPrefix(std::string_view targetName) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (const char ch : targetName) hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
  return std::string(kTemporaryStart) + Hex8(hash) + "-";
}

std::string TemporaryName(const std::string& prefix, pid_t pid, uint32_t unique) {
  return prefix + NumberText(static_cast<double>(pid)) + "-" + Hex8(unique) + std::string(kTemporarySuffix);
}

// Whether `name` has exactly the form TemporaryName gives with this prefix:
// a process number without leading zeros and eight lowercase hexadecimal
// digits. A user's own file that merely starts and ends alike is not ours.
bool IsTemporaryName(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || !name.ends_with(kTemporarySuffix)) return false;
  name.remove_prefix(prefix.size());
  name.remove_suffix(kTemporarySuffix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos) return false;
  const std::string_view pid = name.substr(0, dash);
  const std::string_view unique = name.substr(dash + 1);
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto isHex = [&](char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); };
  return !pid.empty() && pid.size() <= 10 && pid.front() != '0' &&
         std::all_of(pid.begin(), pid.end(), isDigit) && unique.size() == 8 &&
         std::all_of(unique.begin(), unique.end(), isHex);
}

FileIdentity IdentityOf(const struct stat& st) {
  return FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

// Removes temporaries of earlier writes to the same target that a kill left
// behind: this user's regular files of exactly the writer's name form, with
// no other link, untouched for a while and not locked by a writer that is
// still running. Another program's file, or one in use, stays; so does a
// `keep` file, which may well be named like one.
void RemoveStaleTemporaries(int folderFd, const std::string& prefix, const KeptFiles* keep) {
  const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return;
  DIR* dir = ::fdopendir(listFd);
  if (dir == nullptr) {
    ::close(listFd);
    return;
  }
  std::vector<std::string> candidates;
  while (const dirent* entry = ::readdir(dir))
    if (IsTemporaryName(entry->d_name, prefix)) candidates.emplace_back(entry->d_name);
  ::closedir(dir);
  const time_t now = ::time(nullptr);
  for (const std::string& name : candidates) {
    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st {}, again {};
    const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
                       st.st_uid == ::geteuid() &&
                       now - st.st_mtime >= kStaleSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                       ::fstatat(folderFd, name.c_str(), &again, AT_SYMLINK_NOFOLLOW) == 0 &&
                       again.st_dev == st.st_dev && again.st_ino == st.st_ino &&
                       !(keep && keep->Holds(IdentityOf(st)));
    if (stale) ::unlinkat(folderFd, name.c_str(), 0);
    ::close(fd);
  }
}

// Why no file can be made at a path of this kind; None when one may be.
FileIoError NoPlaceForAFile(const std::string& path, PathKind kind) {
  switch (kind) {
    case PathKind::FileOnPath: return FileIoError::FileOnPath;
    case PathKind::LinkLoop: return FileIoError::LinkLoop;
    case PathKind::Unreachable: return FileIoError::CannotCreate;
    case PathKind::NameTooLong: {
      const fs::path target(path);
      const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
      const long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
      const std::size_t longest = nameMax > 0 ? std::size_t(nameMax) : std::size_t(NAME_MAX);
      return target.filename().string().size() > longest ? FileIoError::NameTooLong : FileIoError::PathTooLong;
    }
    default: return FileIoError::None;
  }
}

// The folder that holds `path` and the name in it.
std::pair<std::string, std::string> FolderAndName(const std::string& path) {
  const fs::path p(path);
  return {p.has_parent_path() ? p.parent_path().string() : std::string("."), p.filename().string()};
}

// A target that may be written: the file the path names, links followed, in
// its folder, which is held open from the look-up to the rename.
struct WritableTarget {
  WritableTarget() = default;
  WritableTarget(const WritableTarget&) = delete;
  WritableTarget& operator=(const WritableTarget&) = delete;
  ~WritableTarget() {
    if (folderFd >= 0) ::close(folderFd);
  }
  int folderFd = -1;
  std::string name;
  struct stat old {};
  bool replacing = false;  // a file is there
};

// The failure, with its reason told where one is asked for.
FileIoError Failed(FileIoError e, std::string* reason) {
  if (reason) *reason = WriteErrorReason(e);
  return e;
}

// CheckReplaceable, with the target found.
FileIoError FindWritableTarget(const std::string& requested, const KeptFiles* keep, WritableTarget& target,
                               std::string* why) {
  const auto fail = [why](FileIoError e) { return Failed(e, why); };
  struct stat st {};
  const PathKind kind = StatPath(requested, st);
  if (const FileIoError e = NoPlaceForAFile(requested, kind); e != FileIoError::None) return fail(e);
  // A link to nowhere: the writer follows a link only to a file or a place
  // for one that exists.
  const std::optional<std::string> resolved = Resolved(requested);
  if (!resolved) return fail(FileIoError::CannotCreate);
  const auto [folder, name] = FolderAndName(*resolved);
  if (name.empty()) return fail(FileIoError::CannotCreate);  // "folder/"
  // Only looked through, never read: a folder the user may write but not
  // list still takes the file.
  target.folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  struct stat folderStat {};
  if (target.folderFd < 0 || ::fstat(target.folderFd, &folderStat) != 0) return fail(FileIoError::CannotCreate);
  target.name = name;
  target.replacing = ::fstatat(target.folderFd, name.c_str(), &target.old, 0) == 0;
  if (keep) {
    const std::optional<FileIdentity> there =
        target.replacing ? std::optional(IdentityOf(target.old)) : std::nullopt;
    if (const std::string* kept = keep->WhyKept(IdentityOf(folderStat), name, there)) {
      if (why) *why = *kept;
      return FileIoError::KeptFile;
    }
  }
  if (!target.replacing) return FileIoError::None;
  return fail(ReplaceableStatus(requested, target.old));
}

}  // namespace

void KeptFiles::Add(const std::string& path, std::string why) {
  struct stat st {};
  std::optional<FileIdentity> file;
  if (::stat(path.c_str(), &st) == 0) file = IdentityOf(st);
  const auto keepPlace = [&](const std::string& place) {
    const auto [folder, name] = FolderAndName(place);
    Kept kept{std::nullopt, file, name, why};
    if (::stat(folder.c_str(), &st) == 0) kept.folder = IdentityOf(st);
    kept_.push_back(std::move(kept));
  };
  keepPlace(Resolved(path).value_or(path));
  if (const std::optional<std::string> end = DanglingLinkEnd(path)) keepPlace(*end);
}

const std::string* KeptFiles::WhyKept(FileIdentity folder, std::string_view name,
                                      const std::optional<FileIdentity>& file) const {
  for (const Kept& kept : kept_)
    if ((file && kept.file == file) || (kept.folder == folder && kept.name == name)) return &kept.why;
  return nullptr;
}

bool KeptFiles::Holds(FileIdentity file) const {
  return std::any_of(kept_.begin(), kept_.end(), [&](const Kept& kept) { return kept.file == file; });
}

FileIoError CheckReplaceable(const std::string& requested, const KeptFiles* keep, std::string* reason) {
  WritableTarget target;
  return FindWritableTarget(requested, keep, target, reason);
}

FileIoError WriteFileReplacing(const std::string& requested, std::string_view bytes, const DiskWriter& disk,
                               const KeptFiles* keep, std::string* reason) {
  WritableTarget found;
  if (const FileIoError e = FindWritableTarget(requested, keep, found, reason); e != FileIoError::None)
    return e;
  const auto fail = [reason](FileIoError e) { return Failed(e, reason); };
  const int folder = found.folderFd;
  const std::string prefix = TemporaryPrefix(found.name);
  RemoveStaleTemporaries(folder, prefix, keep);

  // O_EXCL on a fresh name, so the umask gives the mode of a new file.
  std::string temp;
  int fd = -1;
  const uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (uint64_t attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = TemporaryName(prefix, ::getpid(), Mix(seed + attempt));
    fd = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return fail(FileIoError::CannotCreate);
  }
  if (fd < 0) return fail(FileIoError::CannotCreate);
  // Held until the file is closed: tells a later write that this temporary
  // is in use.
  ::flock(fd, LOCK_EX | LOCK_NB);

  bool ok = disk.write(fd, bytes);
  if (ok && found.replacing) ::fchmod(fd, found.old.st_mode & 07777);  // its mode is kept
  if (ok && !disk.flush(fd)) ok = false;
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    ::unlinkat(folder, temp.c_str(), 0);
    return fail(FileIoError::CannotWrite);
  }
  if (::renameat(folder, temp.c_str(), folder, found.name.c_str()) != 0) {
    ::unlinkat(folder, temp.c_str(), 0);
    return fail(FileIoError::CannotReplace);
  }
  const int syncFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (syncFd >= 0) {
    ::fsync(syncFd);
    ::close(syncFd);
  }
  return FileIoError::None;
}

bool FolderTakesFiles(const std::string& folder) {
  std::string probe = (fs::path(folder) / ".kelmu-probe-XXXXXX").string();
  const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const DiskWriter disk = SystemDiskWriter();
  bool ok = disk.write(fd, "0") && disk.flush(fd);
  if (::close(fd) != 0) ok = false;
  ::unlink(probe.c_str());
  return ok;
}

FileLock::Result FileLock::Take(const std::string& path, Maker maker) {
  Release();
  // Never through a link, never waiting on a pipe, never a terminal of ours.
  constexpr int kOpen = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  bool forWriting = true;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kOpen, 0600);
  if (fd < 0) {
    // One this user may read but not write (its write permission taken
    // away, or on a file system now read-only) still takes a lock for
    // reading; one the user cannot open at all is CannotOpen.
    forWriting = false;
    fd = ::open(path.c_str(), O_RDONLY | kOpen);
  }
  if (fd < 0) return Result::CannotOpen;
  struct stat st {};
  const bool usable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      (maker == Maker::Anyone || (st.st_uid == ::geteuid() && st.st_nlink == 1));
  if (!usable) {
    ::close(fd);
    return Result::CannotOpen;
  }
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;  // from the start to the end, however long the file grows
  // Read locks do not keep each other out: a copy that can only read first
  // asks whether anyone holds the file at all.
  if (!forWriting) {
    if (::fcntl(fd, F_OFD_GETLK, &whole) != 0) {
      ::close(fd);
      return Result::CannotLock;
    }
    if (whole.l_type != F_UNLCK) {
      ::close(fd);
      return Result::HeldElsewhere;
    }
    whole = {};
    whole.l_type = F_RDLCK;
    whole.l_whence = SEEK_SET;
  }
  if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) {
    fd_ = fd;
    return Result::Locked;
  }
  const int error = errno;
  ::close(fd);
  return error == EAGAIN || error == EACCES ? Result::HeldElsewhere : Result::CannotLock;
}

void FileLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string UserFolder(const char* overrideVariable, const char* xdgVariable,
                       std::string_view homeRelative) {
  std::string folder;
  if (const char* dir = std::getenv(overrideVariable); dir != nullptr && *dir != '\0') {
    folder = dir;
  } else if (const char* xdg = std::getenv(xdgVariable);
             xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) {
    folder = (fs::path(xdg) / "kelmu").string();
  } else {
    folder = (fs::path(HomeFolder()) / homeRelative / "kelmu").string();
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::error_code ec;
  fs::create_directories(folder, ec);
  return folder;
}

}  // namespace kelmu
