// The one file-system layer. Every step of the native side that can fail on the disk
// (create, open, read, write, flush, close, rename, link, remove, make a folder, list,
// look at a path, an open file or its file system, resolve a path, set permission bits,
// copy) goes through an `Fs`, so that a test can make any single
// step fail with a chosen errno and see what the user is told and what is left.
//
// `RealFs` is the only code that calls the system; `FaultFs` wraps another `Fs` and
// injects failures by countdown. Errors carry the system's text in one form,
// "{strerror} (os error {n})", made by `system_error_text`, and the errno itself in
// `Error::os_error` for the few callers that act on it.
//
// Calls work relative to a folder descriptor (`dir`, or `kCwd` for an absolute path),
// so that a folder once opened cannot be swapped for another between a check and the
// write that follows it. Names that reach a system call are `std::string`, so they are
// NUL-terminated; callers refuse embedded NULs before they get here.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.h"

namespace vw {

// "{strerror} (os error {n})": the one place where an errno becomes text.
std::string system_error_text(int error_number);
// That text with the errno kept beside it.
Error system_error(int error_number);

// An open descriptor, closed on destruction. `close` is never retried on EINTR: on
// Linux the descriptor is released even when close reports EINTR, and a retry could
// close a descriptor that another thread has just been given.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd();

  int get() const { return fd_; }
  int release();

 private:
  int fd_ = -1;
};

enum class FileKind { kFile, kDirectory, kSymlink, kOther };

struct FileStat {
  FileKind kind = FileKind::kOther;
  std::uint64_t size = 0;
  std::int64_t mtime_ns = 0;
  // The permission bits (mode & 07777).
  std::uint32_t mode = 0;
  // Which file this is: the same pair names the same file.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

// The room on the file system that holds an open file.
struct FsSpace {
  // What an unprivileged writer may still use.
  std::uint64_t free_bytes = 0;
  std::uint64_t total_bytes = 0;
};

struct DirEntry {
  std::string name;
  // The entry's own kind as the listing gives it, links not followed; absent when the
  // file system does not say (the caller then looks with `stat_at`).
  std::optional<FileKind> kind;
};

// The operations a test can count and fail.
enum class FsOp {
  kOpen,
  kRead,
  kWrite,
  kFsync,
  kMkdir,
  kRename,
  kLink,
  kUnlink,
  kStat,
  kList,
  kRealpath,
  kChmod,
  kClose,
  kCopy,
};
const char* fs_op_name(FsOp op);

class Fs {
 public:
  static constexpr int kCwd = -100;  // AT_FDCWD: `name` is an absolute path

  virtual ~Fs() = default;

  // openat(dir, name, flags | O_CLOEXEC, mode).
  virtual Result<Fd> open_at(int dir, const std::string& name, int flags, mode_t mode = 0) = 0;
  // One read or write call (EINTR retried): the count of bytes moved, 0 at the end of
  // a file or when a write accepted nothing.
  virtual Result<std::size_t> read(int fd, char* buffer, std::size_t size) = 0;
  virtual Result<std::size_t> write(int fd, const char* data, std::size_t size) = 0;
  virtual Status fsync(int fd) = 0;
  virtual Status mkdir_at(int dir, const std::string& name, mode_t mode) = 0;
  virtual Status rename_at(int from_dir, const std::string& from, int to_dir,
                           const std::string& to) = 0;
  // A hard link: `to` names the same file as `from` (a link itself is not followed).
  virtual Status link_at(int from_dir, const std::string& from, int to_dir,
                         const std::string& to) = 0;
  // unlinkat(dir, name, 0): true when a name was removed, false when nothing was
  // there (ENOENT, ENOTDIR); a folder fails with the system's EISDIR.
  virtual Result<bool> unlink_at(int dir, const std::string& name) = 0;
  // The kind, size and change time of `name`; absent when nothing is there (ENOENT or
  // ENOTDIR). `follow` follows a link at the last component.
  virtual Result<std::optional<FileStat>> stat_at(int dir, const std::string& name,
                                                  bool follow) = 0;
  // The entries of the open folder `dir` in the order the file system gives them,
  // without "." and "..".
  virtual Result<std::vector<DirEntry>> list_dir(int dir) = 0;
  // The canonical absolute form of `path`, every link resolved.
  virtual Result<std::string> realpath(const std::string& path) = 0;
  // fstat of an open descriptor. Counted as FsOp::kStat.
  virtual Result<FileStat> stat_fd(int fd) = 0;
  // One pread call (EINTR retried): bytes read, 0 at the end. Counted as FsOp::kRead.
  virtual Result<std::size_t> read_at(int fd, char* buffer, std::size_t size,
                                      std::uint64_t offset) = 0;
  // Opens `relative` (components separated by "/") beneath the open folder `dir`
  // without ever leaving it: openat2 with RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS, or,
  // where openat2 is missing (ENOSYS), a walk of O_NOFOLLOW opens. An empty `relative`
  // or "." opens `dir` itself. Counted as FsOp::kOpen.
  virtual Result<Fd> open_beneath(int dir, const std::string& relative, int flags,
                                  mode_t mode = 0) = 0;
  // fchmod of an open descriptor: sets its permission bits. Counted as FsOp::kChmod.
  virtual Status chmod_fd(int fd, mode_t mode) = 0;
  // Closes `fd` and reports what close said (a late write error of some file systems).
  // The descriptor is released even when close fails, and close is never retried.
  virtual Status close_fd(Fd& fd) = 0;
  // renameat2 with `flags`: RENAME_NOREPLACE fails with EEXIST when `to` exists,
  // RENAME_EXCHANGE swaps two names that both exist. A file system that refuses the
  // flag fails with "the file system refused {flag}: {system text}". Counted as
  // FsOp::kRename.
  virtual Status rename_at2(int from_dir, const std::string& from, int to_dir,
                            const std::string& to, unsigned flags) = 0;
  // fstatvfs of an open descriptor. Counted as FsOp::kStat.
  virtual Result<FsSpace> stat_fs(int fd) = 0;
  // An unnamed file in the folder `dir` (O_TMPFILE, read and write), to be named with
  // link_fd once it is complete. Counted as FsOp::kOpen.
  virtual Result<Fd> open_tmpfile(int dir, mode_t mode) = 0;
  // Gives the open file `fd` the name `name` in `dir`; EEXIST when the name is taken.
  // Counted as FsOp::kLink.
  virtual Status link_fd(int fd, int dir, const std::string& name) = 0;
  // unlinkat(dir, name, AT_REMOVEDIR): true when an empty folder was removed, false
  // when nothing was there. Counted as FsOp::kUnlink.
  virtual Result<bool> remove_dir_at(int dir, const std::string& name) = 0;
  // One copy_file_range call between the current offsets of two descriptors (EINTR
  // retried): bytes copied, 0 at the end of `from`. Counted as FsOp::kCopy.
  virtual Result<std::size_t> copy_range(int from, int to, std::size_t size) = 0;

  // Removes `name` and, when it is a folder, everything below it: true when something
  // was removed, false when nothing was there. A link is removed as a link and never
  // followed; every folder is opened with O_NOFOLLOW | O_DIRECTORY. The walk holds
  // two descriptors at most and no recursion, so any depth works; climbing back up
  // checks that the parent is still the folder it came from.
  Result<bool> remove_tree_at(int dir, const std::string& name);
  // Copies from the current offset of `from` to that of `to` until the end of `from`
  // or `limit` bytes: the count copied. Uses copy_range in chunks and falls back to
  // read and write through a small buffer where the kernel cannot copy between the
  // two (EXDEV, ENOSYS, EINVAL, EOPNOTSUPP), so no file is ever held in memory.
  Result<std::uint64_t> copy_fd(int from, int to,
                                std::optional<std::uint64_t> limit = std::nullopt);
};

// The system itself.
class RealFs final : public Fs {
 public:
  Result<Fd> open_at(int dir, const std::string& name, int flags, mode_t mode) override;
  Result<std::size_t> read(int fd, char* buffer, std::size_t size) override;
  Result<std::size_t> write(int fd, const char* data, std::size_t size) override;
  Status fsync(int fd) override;
  Status mkdir_at(int dir, const std::string& name, mode_t mode) override;
  Status rename_at(int from_dir, const std::string& from, int to_dir,
                   const std::string& to) override;
  Status link_at(int from_dir, const std::string& from, int to_dir, const std::string& to) override;
  Result<bool> unlink_at(int dir, const std::string& name) override;
  Result<std::optional<FileStat>> stat_at(int dir, const std::string& name, bool follow) override;
  Result<std::vector<DirEntry>> list_dir(int dir) override;
  Result<std::string> realpath(const std::string& path) override;
  Result<FileStat> stat_fd(int fd) override;
  Result<std::size_t> read_at(int fd, char* buffer, std::size_t size,
                              std::uint64_t offset) override;
  Result<Fd> open_beneath(int dir, const std::string& relative, int flags, mode_t mode) override;
  Status chmod_fd(int fd, mode_t mode) override;
  Status close_fd(Fd& fd) override;
  Status rename_at2(int from_dir, const std::string& from, int to_dir, const std::string& to,
                    unsigned flags) override;
  Result<FsSpace> stat_fs(int fd) override;
  Result<Fd> open_tmpfile(int dir, mode_t mode) override;
  Status link_fd(int fd, int dir, const std::string& name) override;
  Result<bool> remove_dir_at(int dir, const std::string& name) override;
  Result<std::size_t> copy_range(int from, int to, std::size_t size) override;
};

// RealFs::open_beneath's fallback where openat2 is missing: every component is opened
// with O_NOFOLLOW, so no link is followed at all, and ".." or a leading "/" is refused
// with EXDEV as openat2 refuses an escape. Public so tests reach it on any kernel.
Result<Fd> open_beneath_by_walk(int dir, const std::string& relative, int flags, mode_t mode);

// The process's real file system, for the command bodies' default.
Fs& real_fs();

// Wraps `inner` and fails one chosen call. Calls are counted from 1, either all of
// them or only those of one operation; the call whose count reaches `nth` fails with
// `error_number` and does nothing. A transient fault fails that call alone; a
// persistent one fails it and every later call that matches.
class FaultFs final : public Fs {
 public:
  enum class Mode { kTransient, kPersistent };

  explicit FaultFs(Fs& inner) : inner_(inner) {}
  // Not copyable; to wrap another FaultFs, pass it as `Fs&`.
  FaultFs(const FaultFs&) = delete;
  FaultFs& operator=(const FaultFs&) = delete;

  // Fails the `nth` call of any operation.
  void fail_nth(std::uint64_t nth, int error_number, Mode mode = Mode::kTransient);
  // Fails the `nth` call of `op` only.
  void fail_nth(FsOp op, std::uint64_t nth, int error_number, Mode mode = Mode::kTransient);
  void clear();

  // How many faults were injected since the last `fail_nth`.
  std::uint64_t injected() const { return injected_; }
  // Every call since construction, in order.
  const std::vector<FsOp>& calls() const { return calls_; }

  // Runs `action` just before the `nth` call of `op` (counted from 1 since this hook
  // was set) reaches the wrapped Fs, once; lets a test change the disk between two
  // steps of one command. A later call replaces the hook.
  void before_nth(FsOp op, std::uint64_t nth, std::function<void()> action);

  Result<Fd> open_at(int dir, const std::string& name, int flags, mode_t mode) override;
  Result<std::size_t> read(int fd, char* buffer, std::size_t size) override;
  Result<std::size_t> write(int fd, const char* data, std::size_t size) override;
  Status fsync(int fd) override;
  Status mkdir_at(int dir, const std::string& name, mode_t mode) override;
  Status rename_at(int from_dir, const std::string& from, int to_dir,
                   const std::string& to) override;
  Status link_at(int from_dir, const std::string& from, int to_dir, const std::string& to) override;
  Result<bool> unlink_at(int dir, const std::string& name) override;
  Result<std::optional<FileStat>> stat_at(int dir, const std::string& name, bool follow) override;
  Result<std::vector<DirEntry>> list_dir(int dir) override;
  Result<std::string> realpath(const std::string& path) override;
  Result<FileStat> stat_fd(int fd) override;
  Result<std::size_t> read_at(int fd, char* buffer, std::size_t size,
                              std::uint64_t offset) override;
  Result<Fd> open_beneath(int dir, const std::string& relative, int flags, mode_t mode) override;
  Status chmod_fd(int fd, mode_t mode) override;
  Status close_fd(Fd& fd) override;
  Status rename_at2(int from_dir, const std::string& from, int to_dir, const std::string& to,
                    unsigned flags) override;
  Result<FsSpace> stat_fs(int fd) override;
  Result<Fd> open_tmpfile(int dir, mode_t mode) override;
  Status link_fd(int fd, int dir, const std::string& name) override;
  Result<bool> remove_dir_at(int dir, const std::string& name) override;
  Result<std::size_t> copy_range(int from, int to, std::size_t size) override;

 private:
  // Counts the call; its errno when this call is to fail, 0 otherwise.
  int should_fail(FsOp op);

  Fs& inner_;
  std::optional<FsOp> only_;
  std::uint64_t nth_ = 0;  // 0: no fault armed
  std::uint64_t seen_ = 0;
  int error_number_ = 0;
  Mode mode_ = Mode::kTransient;
  std::uint64_t injected_ = 0;
  std::vector<FsOp> calls_;
  FsOp hook_op_ = FsOp::kOpen;
  std::uint64_t hook_nth_ = 0;  // 0: no hook armed
  std::uint64_t hook_seen_ = 0;
  std::function<void()> hook_;
};

// Reads the whole open file.
Result<std::string> read_all(Fs& fs, int fd);

// Opens `name` (relative to `dir`, or absolute with Fs::kCwd) for reading with
// O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC (+ extra_flags), checks the descriptor
// with stat_fd and refuses anything but a regular file: a folder with the system's
// EISDIR text, anything else (a FIFO, a device, a socket) with `kNotRegularFile`. None
// of them is waited on.
Result<Fd> open_regular_for_read(Fs& fs, int dir, const std::string& name, int extra_flags = 0);
// The same, resolving `relative` beneath the open folder `dir` with open_beneath.
Result<Fd> open_regular_beneath(Fs& fs, int dir, const std::string& relative, int extra_flags = 0);
inline constexpr const char* kNotRegularFile = "not a regular file";

// Reads the whole open file, refusing one longer than `limit` bytes with
// "larger than {limit}" (at once when its size says so, else after at most limit + 1
// bytes). That refusal carries no errno; a failed stat or read carries its own.
Result<std::string> read_bounded(Fs& fs, int fd, std::uint64_t limit);
// "{n} MiB" when `bytes` is a whole number of MiB, "{n} bytes" otherwise.
std::string size_text(std::uint64_t bytes);

// Writes all of `data`, call after call; a call that accepts nothing fails with
// "failed to write whole buffer".
Status write_all(Fs& fs, int fd, std::string_view data);

// A failure that is ignored on purpose, for a reason the caller names (cleaning up a
// leftover that the next run clears anyway). Keeps those places easy to find, and
// tells a fault sweep that no error is expected from them.
template <class T>
void ignore_failure(const Result<T>& /*result*/, const char* /*why*/) {}

}  // namespace vw
