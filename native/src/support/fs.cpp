// The real file system and the fault-injecting wrapper. This file is the only place
// that calls open, rename, fsync and their kin.
#include "support/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vw {

std::string system_error_text(int error_number) {
  char buffer[256];
  // The GNU strerror_r returns the text, which may or may not be `buffer`.
  const char* text = strerror_r(error_number, buffer, sizeof buffer);
  return std::string(text) + " (os error " + std::to_string(error_number) + ")";
}

Error system_error(int error_number) {
  return Error{system_error_text(error_number), error_number};
}

namespace {

// Reads errno at the moment of the call, so it must come straight after the failed system call,
// before a close or anything else can overwrite the value.
Error errno_error() { return system_error(errno); }

FileKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kFile;
  if (S_ISDIR(mode)) return FileKind::kDirectory;
  if (S_ISLNK(mode)) return FileKind::kSymlink;
  return FileKind::kOther;
}

// Absent and kOther mean different things here: DT_UNKNOWN is a file system that did not say, so
// the caller has to stat the entry, while kOther is a known kind such as a FIFO, a socket or a
// device.
std::optional<FileKind> kind_of_dirent(unsigned char type) {
  switch (type) {
    case DT_REG: return FileKind::kFile;
    case DT_DIR: return FileKind::kDirectory;
    case DT_LNK: return FileKind::kSymlink;
    case DT_UNKNOWN: return std::nullopt;
    default: return FileKind::kOther;
  }
}

FileStat file_stat_of(const struct stat& st) {
  FileStat out;
  out.kind = kind_of(st.st_mode);
  out.size = static_cast<std::uint64_t>(st.st_size);
  // Seconds and nanoseconds become one count: 2 s and 5 ns give 2,000,000,005. The widening to 64
  // bits comes before the multiplication.
  out.mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  // The mask drops the file type bits, which `kind` already holds, and keeps setuid, setgid and
  // sticky beside the nine permission bits.
  out.mode = static_cast<std::uint32_t>(st.st_mode & 07777);
  out.device = static_cast<std::uint64_t>(st.st_dev);
  out.inode = static_cast<std::uint64_t>(st.st_ino);
  return out;
}

// Repeats the open while a signal interrupts it. On failure it returns a negative value and leaves
// errno for the caller to read at once.
int open_retrying(int dir, const char* name, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::openat(dir, name, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The components of `relative`, empty ones and "." dropped.
std::vector<std::string> components_of(const std::string& relative) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Each pass takes the text up to the next "/" or the end, so "a//b/./c" gives a, b and c. After
  // the last part `start` is one past the size, which ends the loop; an empty string makes one
  // pass and yields nothing.
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    std::string part = relative.substr(start, end - start);
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    start = end + 1;
  }
  return parts;
}

}  // namespace

// Splits the path itself and opens one component at a time, each relative to the descriptor of the
// one before. Refusing ".." and a leading "/" up front, and links at each open, leaves no
// component that can lead out of `dir`.
Result<Fd> open_beneath_by_walk(int dir, const std::string& relative, int flags, mode_t mode) {
  if (!relative.empty() && relative.front() == '/') return system_error(EXDEV);
  std::vector<std::string> parts = components_of(relative);
  for (const std::string& part : parts) {
    if (part == "..") return system_error(EXDEV);
  }
  // Nothing is left of "", "." or "./", so `dir` itself is reopened through ".".
  if (parts.empty()) {
    int fd = open_retrying(dir, ".", flags | O_CLOEXEC, mode);
    if (fd < 0) return errno_error();
    return Fd(fd);
  }
  Fd current;
  int at = dir;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    // O_PATH needs only search permission on the folders in between, not the right to list them. A
    // link or a plain file in the middle of the path makes this open fail.
    int fd = open_retrying(at, parts[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0) return errno_error();
    // The assignment closes the folder one level up, which is no longer needed once its child is
    // open. `at` only borrows a descriptor: first the caller's `dir`, which is never closed here,
    // then the one `current` owns.
    current = Fd(fd);
    at = current.get();
  }
  // Only the last component gets the caller's flags and mode, so O_CREAT can create the file but
  // never a folder on the way to it.
  int fd = open_retrying(at, parts.back().c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return errno_error();
  return Fd(fd);
}

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

Fd& Fd::operator=(Fd&& other) noexcept {
  // Without this test a self-move would close the descriptor and then keep its number. Otherwise
  // the old descriptor is closed and `other` is left at -1, so one owner remains.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

// Hands ownership to the caller: the object then holds -1 and its destructor closes nothing.
int Fd::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

const char* fs_op_name(FsOp op) {
  switch (op) {
    case FsOp::kOpen: return "open";
    case FsOp::kRead: return "read";
    case FsOp::kWrite: return "write";
    case FsOp::kFsync: return "fsync";
    case FsOp::kMkdir: return "mkdir";
    case FsOp::kRename: return "rename";
    case FsOp::kLink: return "link";
    case FsOp::kUnlink: return "unlink";
    case FsOp::kStat: return "stat";
    case FsOp::kList: return "list";
    case FsOp::kRealpath: return "realpath";
    case FsOp::kChmod: return "chmod";
    case FsOp::kClose: return "close";
    case FsOp::kCopy: return "copy";
  }
  return "?";
}

// ---- RealFs ----------------------------------------------------------------

Result<Fd> RealFs::open_at(int dir, const std::string& name, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::openat(dir, name.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno_error();
  return Fd(fd);
}

// A short count is passed on as it is, so a caller that needs the whole file must loop until 0, as
// read_all and read_bounded do.
Result<std::size_t> RealFs::read(int fd, char* buffer, std::size_t size) {
  for (;;) {
    ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return errno_error();
  }
}

// May accept fewer bytes than asked; write_all is the loop that finishes the job.
Result<std::size_t> RealFs::write(int fd, const char* data, std::size_t size) {
  for (;;) {
    ssize_t n = ::write(fd, data, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return errno_error();
  }
}

Status RealFs::fsync(int fd) {
  if (::fsync(fd) != 0) return errno_error();
  return {};
}

Status RealFs::mkdir_at(int dir, const std::string& name, mode_t mode) {
  if (::mkdirat(dir, name.c_str(), mode) != 0) return errno_error();
  return {};
}

Status RealFs::rename_at(int from_dir, const std::string& from, int to_dir, const std::string& to) {
  if (::renameat(from_dir, from.c_str(), to_dir, to.c_str()) != 0) return errno_error();
  return {};
}

Status RealFs::link_at(int from_dir, const std::string& from, int to_dir, const std::string& to) {
  if (::linkat(from_dir, from.c_str(), to_dir, to.c_str(), 0) != 0) return errno_error();
  return {};
}

Result<bool> RealFs::unlink_at(int dir, const std::string& name) {
  if (::unlinkat(dir, name.c_str(), 0) == 0) return true;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  return errno_error();
}

Result<std::optional<FileStat>> RealFs::stat_at(int dir, const std::string& name, bool follow) {
  struct stat st;
  if (::fstatat(dir, name.c_str(), &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
    // ENOTDIR arises when something earlier in the path is not a folder, so the name cannot exist
    // there either.
    if (errno == ENOENT || errno == ENOTDIR) return std::optional<FileStat>();
    return errno_error();
  }
  return std::optional<FileStat>(file_stat_of(st));
}

Result<std::vector<DirEntry>> RealFs::list_dir(int dir) {
  // fdopendir takes the descriptor over, so it gets a copy of the caller's.
  int copy = ::fcntl(dir, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return errno_error();
  std::unique_ptr<DIR, DirCloser> stream(::fdopendir(copy));
  if (!stream) {
    // The error is built before the close, which could overwrite errno. The copy is closed by hand
    // because no stream took it over.
    Error error = errno_error();
    ::close(copy);
    return error;
  }
  // The copy shares its offset with `dir`: start from the first entry.
  ::rewinddir(stream.get());
  std::vector<DirEntry> entries;
  for (;;) {
    // readdir returns null both at the end and on failure, and only a changed errno tells them
    // apart, so it is cleared before each call.
    errno = 0;
    const dirent* entry = ::readdir(stream.get());
    if (entry == nullptr) {
      if (errno != 0) return errno_error();
      break;
    }
    // The name is copied out because the next readdir may reuse the entry's storage.
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    entries.push_back(DirEntry{std::move(name), kind_of_dirent(entry->d_type)});
  }
  return entries;
}

Result<std::string> RealFs::realpath(const std::string& path) {
  // With a null buffer realpath allocates the result with malloc, so it has to be released with
  // free.
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                       &std::free);
  if (!resolved) return errno_error();
  return std::string(resolved.get());
}

Result<FileStat> RealFs::stat_fd(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return errno_error();
  return file_stat_of(st);
}

Result<std::size_t> RealFs::read_at(int fd, char* buffer, std::size_t size, std::uint64_t offset) {
  for (;;) {
    // pread leaves the descriptor's own offset alone, so these reads do not disturb a sequential
    // read of the same file.
    ssize_t n = ::pread(fd, buffer, size, static_cast<off_t>(offset));
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return errno_error();
  }
}

Result<Fd> RealFs::open_beneath(int dir, const std::string& relative, int flags, mode_t mode) {
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
  // openat2 refuses a mode without O_CREAT or O_TMPFILE.
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) how.mode = mode;
  // A path that would escape fails with EXDEV. Links that stay beneath `dir` are still followed
  // here, whereas the fallback walk follows none.
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  // The kernel answers ENOENT for an empty path, so "." stands in for it.
  const char* name = relative.empty() ? "." : relative.c_str();
  long fd;
  do {
    fd = ::syscall(SYS_openat2, dir, name, &how, sizeof how);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0) return Fd(static_cast<int>(fd));
  // Only a missing system call leads to the walk. Any other errno, EXDEV for an escape included,
  // is the answer and is reported as it is.
  if (errno == ENOSYS) return open_beneath_by_walk(dir, relative, flags, mode);
  return errno_error();
}

Status RealFs::chmod_fd(int fd, mode_t mode) {
  if (::fchmod(fd, mode) != 0) return errno_error();
  return {};
}

Status RealFs::close_fd(Fd& fd) {
  // release() runs before close, so `fd` holds -1 whatever close answers and its destructor cannot
  // close the same number again.
  if (::close(fd.release()) != 0) return errno_error();
  return {};
}

namespace {

// Matches a flag only when it stands alone; a combination gets the general phrase.
const char* rename_flag_name(unsigned flags) {
  if (flags == RENAME_NOREPLACE) return "RENAME_NOREPLACE";
  if (flags == RENAME_EXCHANGE) return "RENAME_EXCHANGE";
  return "the rename flags";
}

}  // namespace

Status RealFs::rename_at2(int from_dir, const std::string& from, int to_dir, const std::string& to,
                          unsigned flags) {
  if (::renameat2(from_dir, from.c_str(), to_dir, to.c_str(), flags) == 0) return {};
  // Saved first because building the message below makes calls that may change errno.
  const int error = errno;
  // EINVAL is what a file system without support for a flag answers.
  if (flags != 0 && (error == EINVAL || error == ENOSYS)) {
    return Error{std::string("the file system refused ") + rename_flag_name(flags) + ": " +
                     system_error_text(error),
                 error};
  }
  return system_error(error);
}

Result<FsSpace> RealFs::stat_fs(int fd) {
  struct statvfs st;
  if (::fstatvfs(fd, &st) != 0) return errno_error();
  // Both counts are in units of f_frsize: 1,000 free blocks of 4,096 bytes give 4,096,000. The
  // cast widens the count before the multiplication.
  return FsSpace{static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize,
                 static_cast<std::uint64_t>(st.f_blocks) * st.f_frsize};
}

Result<Fd> RealFs::open_tmpfile(int dir, mode_t mode) {
  // O_TMPFILE takes a folder as its path, so "." means `dir` itself. The file has no name, and the
  // system discards it on the last close unless link_fd has named it.
  int fd = open_retrying(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  if (fd < 0) return errno_error();
  return Fd(fd);
}

Status RealFs::link_fd(int fd, int dir, const std::string& name) {
  if (::linkat(fd, "", dir, name.c_str(), AT_EMPTY_PATH) == 0) return {};
  // AT_EMPTY_PATH needs CAP_DAC_READ_SEARCH on most kernels and answers ENOENT
  // without it; the descriptor's entry in /proc reaches the same file unprivileged.
  if (errno != ENOENT) return errno_error();
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  // The /proc entry is a symbolic link, so AT_SYMLINK_FOLLOW is what makes linkat reach the open
  // file and not the link itself.
  if (::linkat(AT_FDCWD, path.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) != 0)
    return errno_error();
  return {};
}

Result<bool> RealFs::remove_dir_at(int dir, const std::string& name) {
  if (::unlinkat(dir, name.c_str(), AT_REMOVEDIR) == 0) return true;
  // ENOTDIR is an error here, unlike in unlink_at: it can mean that the name exists but is no
  // folder.
  if (errno == ENOENT) return false;
  return errno_error();
}

Result<std::size_t> RealFs::copy_range(int from, int to, std::size_t size) {
  for (;;) {
    // The null offsets make the kernel use and advance the descriptors' own positions, so copy_fd
    // can switch to read and write and carry on where this stopped.
    ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, size, 0);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return errno_error();
  }
}

Fs& real_fs() {
  // Built on the first call and shared by all callers until the process ends.
  static RealFs fs;
  return fs;
}

// ---- FaultFs ---------------------------------------------------------------

void FaultFs::fail_nth(std::uint64_t nth, int error_number, Mode mode) {
  // Arms a fresh fault with its counters back at zero. The recorded calls and any hook are kept,
  // and an `nth` of 0 arms nothing.
  only_.reset();
  nth_ = nth;
  seen_ = 0;
  error_number_ = error_number;
  mode_ = mode;
  injected_ = 0;
}

void FaultFs::fail_nth(FsOp op, std::uint64_t nth, int error_number, Mode mode) {
  // Must run before `only_` is set, because the general overload resets it.
  fail_nth(nth, error_number, mode);
  only_ = op;
}

void FaultFs::before_nth(FsOp op, std::uint64_t nth, std::function<void()> action) {
  hook_op_ = op;
  // The hook has its own counter, so it can be combined with a fault on the same or another
  // operation.
  hook_nth_ = nth;
  hook_seen_ = 0;
  hook_ = std::move(action);
}

// Disarms the fault only; the recorded calls and an armed hook stay.
void FaultFs::clear() {
  only_.reset();
  nth_ = 0;
  seen_ = 0;
  injected_ = 0;
}

// The common gate of the wrapped calls: it records the call, runs the hook when its turn has come,
// then decides on the fault. The hook runs first, so a fault that the action arms can already hit
// this same call.
int FaultFs::should_fail(FsOp op) {
  calls_.push_back(op);
  if (hook_nth_ != 0 && hook_op_ == op && ++hook_seen_ == hook_nth_) {
    // Disarmed and moved to a local before it runs, so the action may call this same Fs without
    // triggering itself again, and may set a new hook that survives.
    hook_nth_ = 0;
    std::function<void()> action = std::move(hook_);
    hook_ = nullptr;
    action();
  }
  // Calls of another operation return before the count, so with `only_` set to kWrite the reads in
  // between do not advance `seen_`.
  if (nth_ == 0 || (only_ && *only_ != op)) return 0;
  ++seen_;
  // With `nth_` at 3, a transient fault hits call 3 alone, while a persistent one hits 3, 4 and
  // all later matches.
  bool hit = mode_ == Mode::kTransient ? seen_ == nth_ : seen_ >= nth_;
  if (!hit) return 0;
  ++injected_;
  return error_number_;
}

// Returns from the enclosing method before `inner_` is reached, so a failed call leaves the disk
// as it was. The error has the same form as a real one.
#define VW_FAULT_POINT(op)                               \
  if (int vw_errno_ = should_fail(op); vw_errno_ != 0) { \
    return system_error(vw_errno_);                      \
  }

Result<Fd> FaultFs::open_at(int dir, const std::string& name, int flags, mode_t mode) {
  VW_FAULT_POINT(FsOp::kOpen);
  return inner_.open_at(dir, name, flags, mode);
}

Result<std::size_t> FaultFs::read(int fd, char* buffer, std::size_t size) {
  VW_FAULT_POINT(FsOp::kRead);
  return inner_.read(fd, buffer, size);
}

Result<std::size_t> FaultFs::write(int fd, const char* data, std::size_t size) {
  VW_FAULT_POINT(FsOp::kWrite);
  return inner_.write(fd, data, size);
}

Status FaultFs::fsync(int fd) {
  VW_FAULT_POINT(FsOp::kFsync);
  return inner_.fsync(fd);
}

Status FaultFs::mkdir_at(int dir, const std::string& name, mode_t mode) {
  VW_FAULT_POINT(FsOp::kMkdir);
  return inner_.mkdir_at(dir, name, mode);
}

Status FaultFs::rename_at(int from_dir, const std::string& from, int to_dir,
                          const std::string& to) {
  VW_FAULT_POINT(FsOp::kRename);
  return inner_.rename_at(from_dir, from, to_dir, to);
}

Status FaultFs::link_at(int from_dir, const std::string& from, int to_dir, const std::string& to) {
  VW_FAULT_POINT(FsOp::kLink);
  return inner_.link_at(from_dir, from, to_dir, to);
}

Result<bool> FaultFs::unlink_at(int dir, const std::string& name) {
  VW_FAULT_POINT(FsOp::kUnlink);
  return inner_.unlink_at(dir, name);
}

Result<std::optional<FileStat>> FaultFs::stat_at(int dir, const std::string& name, bool follow) {
  VW_FAULT_POINT(FsOp::kStat);
  return inner_.stat_at(dir, name, follow);
}

Result<std::vector<DirEntry>> FaultFs::list_dir(int dir) {
  VW_FAULT_POINT(FsOp::kList);
  return inner_.list_dir(dir);
}

Result<std::string> FaultFs::realpath(const std::string& path) {
  VW_FAULT_POINT(FsOp::kRealpath);
  return inner_.realpath(path);
}

// Shares kStat with stat_at and stat_fs, so a countdown on that operation runs across all three.
// In the same way read_at counts with read, and remove_dir_at with unlink_at.
Result<FileStat> FaultFs::stat_fd(int fd) {
  VW_FAULT_POINT(FsOp::kStat);
  return inner_.stat_fd(fd);
}

Result<std::size_t> FaultFs::read_at(int fd, char* buffer, std::size_t size, std::uint64_t offset) {
  VW_FAULT_POINT(FsOp::kRead);
  return inner_.read_at(fd, buffer, size, offset);
}

// Counts as one open, however many the wrapped Fs makes while it walks the path.
Result<Fd> FaultFs::open_beneath(int dir, const std::string& relative, int flags, mode_t mode) {
  VW_FAULT_POINT(FsOp::kOpen);
  return inner_.open_beneath(dir, relative, flags, mode);
}

Status FaultFs::chmod_fd(int fd, mode_t mode) {
  VW_FAULT_POINT(FsOp::kChmod);
  return inner_.chmod_fd(fd, mode);
}

Status FaultFs::close_fd(Fd& fd) {
  VW_FAULT_POINT(FsOp::kClose);
  return inner_.close_fd(fd);
}

Status FaultFs::rename_at2(int from_dir, const std::string& from, int to_dir, const std::string& to,
                           unsigned flags) {
  VW_FAULT_POINT(FsOp::kRename);
  return inner_.rename_at2(from_dir, from, to_dir, to, flags);
}

Result<FsSpace> FaultFs::stat_fs(int fd) {
  VW_FAULT_POINT(FsOp::kStat);
  return inner_.stat_fs(fd);
}

Result<Fd> FaultFs::open_tmpfile(int dir, mode_t mode) {
  VW_FAULT_POINT(FsOp::kOpen);
  return inner_.open_tmpfile(dir, mode);
}

Status FaultFs::link_fd(int fd, int dir, const std::string& name) {
  VW_FAULT_POINT(FsOp::kLink);
  return inner_.link_fd(fd, dir, name);
}

Result<bool> FaultFs::remove_dir_at(int dir, const std::string& name) {
  VW_FAULT_POINT(FsOp::kUnlink);
  return inner_.remove_dir_at(dir, name);
}

Result<std::size_t> FaultFs::copy_range(int from, int to, std::size_t size) {
  VW_FAULT_POINT(FsOp::kCopy);
  return inner_.copy_range(from, to, size);
}

#undef VW_FAULT_POINT

// ---- composed steps ----------------------------------------------------------

namespace {

// O_RDONLY is needed because list_dir reads the folder. O_DIRECTORY and O_NOFOLLOW make the open
// fail when a name has been swapped for a file or a link since it was listed.
constexpr int kWalkFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;

// Where the walk of remove_tree_at came down from: the parent folder's identity and
// the name of the folder it entered.
struct Descent {
  // Device and inode together identify the parent, which is compared with what ".." leads to on
  // the way back up.
  std::uint64_t device;
  std::uint64_t inode;
  std::string name;
};

}  // namespace

// Walks depth first with a stack of names in place of recursion. For a/b/c it enters b, then c,
// empties c, climbs to b and removes c there, climbs to a and removes b, and finally removes a
// from `dir`. It is built on the virtual calls alone, so a FaultFs can fail any step; an error
// ends the walk and what was removed by then stays removed.
Result<bool> Fs::remove_tree_at(int dir, const std::string& name) {
  ASSIGN_OR_RETURN(std::optional<FileStat> top, stat_at(dir, name, /*follow=*/false));
  if (!top) return false;
  if (top->kind != FileKind::kDirectory) return unlink_at(dir, name);
  ASSIGN_OR_RETURN(Fd current, open_at(dir, name, kWalkFlags));
  std::vector<Descent> path;
  for (;;) {
    // Read afresh after each descent and each climb. Entries removed earlier no longer appear, so
    // no position in the parent's listing has to be kept.
    ASSIGN_OR_RETURN(std::vector<DirEntry> entries, list_dir(current.get()));
    bool descended = false;
    for (const DirEntry& entry : entries) {
      std::optional<FileKind> kind = entry.kind;
      if (!kind) {
        ASSIGN_OR_RETURN(std::optional<FileStat> stat,
                         stat_at(current.get(), entry.name, /*follow=*/false));
        // The entry vanished between the listing and the look, which is as good as removed.
        if (!stat) continue;
        kind = stat->kind;
      }
      if (*kind == FileKind::kDirectory) {
        Result<Fd> child = open_at(current.get(), entry.name, kWalkFlags);
        if (child.ok()) {
          // The identity has to be taken before `current` is replaced, since that assignment
          // closes the parent's descriptor.
          ASSIGN_OR_RETURN(FileStat here, stat_fd(current.get()));
          path.push_back(Descent{here.device, here.inode, entry.name});
          current = std::move(child).value();
          descended = true;
          break;
        }
        // Gone meanwhile, or swapped for a link or a file: removed as what it is now.
        const int error = child.os_error();
        if (error == ENOENT) continue;
        // Any other error, such as EACCES, ends the walk. ENOTDIR and ELOOP mean the name is no
        // longer a folder, so it falls through to the unlink.
        if (error != ENOTDIR && error != ELOOP) return std::move(child).take_error();
      }
      RETURN_IF_ERROR(unlink_at(current.get(), entry.name));
    }
    if (descended) continue;
    // An empty stack means the top folder itself is now empty; it is removed after the loop,
    // through the caller's `dir` and `name`.
    if (path.empty()) break;
    // The folder is empty: climb to its parent and remove it there.
    ASSIGN_OR_RETURN(Fd parent, open_at(current.get(), "..", kWalkFlags));
    ASSIGN_OR_RETURN(FileStat above, stat_fd(parent.get()));
    // ".." leads to wherever the folder is now. Had it been moved, the remembered name could
    // belong to an unrelated folder in the new parent, so the walk stops before removing anything
    // there.
    if (above.device != path.back().device || above.inode != path.back().inode)
      return make_error("a folder was moved while it was being removed");
    current = std::move(parent);
    // Removes only an empty folder, so a file added since the last listing makes this fail and is
    // not lost.
    RETURN_IF_ERROR(remove_dir_at(current.get(), path.back().name));
    path.pop_back();
  }
  current = Fd();
  return remove_dir_at(dir, name);
}

// Both ways of copying advance the two descriptors' offsets, so a switch from one to the other
// neither repeats nor skips bytes.
Result<std::uint64_t> Fs::copy_fd(int from, int to, std::optional<std::uint64_t> limit) {
  constexpr std::size_t kChunk = 8 * 1024 * 1024;
  auto want = [&](std::uint64_t copied, std::size_t most) {
    if (!limit) return most;
    // With a limit of 10 and 4 bytes copied, at most 6 are asked for. The loop runs only while
    // `copied` is below the limit, so the subtraction cannot wrap and the request is never 0.
    return static_cast<std::size_t>(std::min<std::uint64_t>(*limit - copied, most));
  };
  std::uint64_t copied = 0;
  bool in_kernel = true;
  std::unique_ptr<char[]> buffer;
  constexpr std::size_t kBuffer = 64 * 1024;
  while (!limit || copied < *limit) {
    if (in_kernel) {
      Result<std::size_t> moved = copy_range(from, to, want(copied, kChunk));
      if (moved.ok()) {
        if (moved.value() == 0) break;
        copied += moved.value();
        continue;
      }
      const int error = moved.os_error();
      if (error != EXDEV && error != ENOSYS && error != EINVAL && error != EOPNOTSUPP)
        return std::move(moved).take_error();
      // The switch is made once and for good, and the buffer is allocated only when it is needed.
      in_kernel = false;
      buffer = std::make_unique<char[]>(kBuffer);
    }
    ASSIGN_OR_RETURN(std::size_t n, read(from, buffer.get(), want(copied, kBuffer)));
    if (n == 0) break;
    // The bytes are already consumed from `from`, so a short write must be completed here or they
    // would be missing from the copy.
    RETURN_IF_ERROR(write_all(*this, to, std::string_view(buffer.get(), n)));
    copied += n;
  }
  return copied;
}

// ---- helpers ---------------------------------------------------------------

Result<std::string> read_all(Fs& fs, int fd) {
  // Grows with the file and has no upper bound; read_bounded is the variant with a limit. An empty
  // file gives an empty string.
  std::string out;
  char buffer[64 * 1024];
  for (;;) {
    ASSIGN_OR_RETURN(std::size_t n, fs.read(fd, buffer, sizeof buffer));
    if (n == 0) return out;
    out.append(buffer, n);
  }
}

namespace {

constexpr int kReadOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Keeps `fd` only when it is a regular file. The descriptor was opened without
// blocking so a FIFO or a device answers here at once; a regular file then reads
// normally (O_NONBLOCK has no effect on regular files).
Result<Fd> regular_only(Fs& fs, Fd fd) {
  // The check looks at the open descriptor, not the name, so the file that was checked is the one
  // that will be read. On a refusal `fd` is closed as it goes out of scope.
  ASSIGN_OR_RETURN(FileStat stat, fs.stat_fd(fd.get()));
  // A folder gets the system's own word for it, as a read of it would.
  if (stat.kind == FileKind::kDirectory) return system_error(EISDIR);
  if (stat.kind != FileKind::kFile) return make_error(kNotRegularFile);
  return fd;
}

}  // namespace

Result<Fd> open_regular_for_read(Fs& fs, int dir, const std::string& name, int extra_flags) {
  ASSIGN_OR_RETURN(Fd fd, fs.open_at(dir, name, kReadOpenFlags | extra_flags));
  return regular_only(fs, std::move(fd));
}

Result<Fd> open_regular_beneath(Fs& fs, int dir, const std::string& relative, int extra_flags) {
  ASSIGN_OR_RETURN(Fd fd, fs.open_beneath(dir, relative, kReadOpenFlags | extra_flags));
  return regular_only(fs, std::move(fd));
}

std::string size_text(std::uint64_t bytes) {
  constexpr std::uint64_t kMiB = 1024 * 1024;
  // 3,145,728 gives "3 MiB" and 1,572,864 gives "1572864 bytes". The first test keeps 0, which
  // also divides evenly, as "0 bytes".
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

Result<std::string> read_bounded(Fs& fs, int fd, std::uint64_t limit) {
  ASSIGN_OR_RETURN(FileStat stat, fs.stat_fd(fd));
  // A file already over the limit is refused without a read; the loop still stops one
  // byte past the limit, for a file that grows meanwhile or one whose size says nothing.
  if (stat.size > limit) return make_error("larger than " + size_text(limit));
  std::string out;
  // The check above keeps this reservation within the limit.
  out.reserve(static_cast<std::size_t>(stat.size));
  char buffer[64 * 1024];
  for (;;) {
    // One byte more than allowed is requested to tell a full file from one that is too long. With
    // a limit of 10 and 10 bytes read, `room` is 1: a read of 0 returns the text, a read of 1
    // makes 11 and is refused.
    std::uint64_t room = limit + 1 - out.size();
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(room, sizeof buffer));
    ASSIGN_OR_RETURN(std::size_t n, fs.read(fd, buffer, want));
    if (n == 0) return out;
    out.append(buffer, n);
    if (out.size() > limit) return make_error("larger than " + size_text(limit));
  }
}

// Empty data succeeds without a single write call.
Status write_all(Fs& fs, int fd, std::string_view data) {
  while (!data.empty()) {
    ASSIGN_OR_RETURN(std::size_t n, fs.write(fd, data.data(), data.size()));
    // Without this, a descriptor that keeps accepting nothing would hold the loop forever.
    if (n == 0) return make_error("failed to write whole buffer");
    data.remove_prefix(n);
  }
  return {};
}

}  // namespace vw
