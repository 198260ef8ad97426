// A test-only file system that can lose power. `CrashFs` wraps another `Fs` (normally a
// FaultFs over RealFs, on a real temporary folder) and keeps, beside the real files, a
// model of what a strict POSIX disk has made durable:
//
//  - Identity. Files and folders are known by inode, as the disk knows them: two hard
//    links are two names of one file and share its data. An inode number that the
//    system hands out again after a file was freed gets a new identity.
//  - File data is durable when the file is flushed (fsync on any of its descriptors):
//    the flushed bytes are then the file's durable contents. A file that was never
//    flushed has no durable data: after a power loss it is empty if its name survives.
//  - Folder entries are durable when the folder is flushed. Every create, mkdir, link
//    (also naming an unnamed file), unlink, folder removal and rename is one entry
//    change in each folder it touches: a rename within one folder is one change that
//    moves the name (an exchange swaps two), a rename between two folders is a removal
//    in one and an addition in the other. A folder's flush makes its whole
//    current listing durable. Flushing a folder does not flush the files in it, nor
//    the entry that names the folder in its parent.
//  - Everything below the root when the CrashFs is made counts as durable.
//
// A crash is armed at the nth flush (fsync call) or the nth call of any operation: that
// call and every later one fail with EIO and do nothing, as if the program stopped
// there. `lose_power` then rewrites the real folder to what the disk could hold after
// a power cut at that moment:
//  - without a seed, every unflushed change is thrown away: each folder holds its
//    durable entries, each file its durable data.
//  - with a seed, a reproducible random choice of what reached the disk anyway. Each
//    folder keeps a random subset of its unflushed entry changes, applied in their
//    order over its durable entries (so a rename may be on disk without the create
//    before it, or reach the folder it enters and not the one it leaves). Each file
//    with unflushed data holds its durable data, its newest data, or a prefix of the
//    newest (a torn write). A file keeps the change time of the data it holds.
// The model's own bookkeeping reads the disk directly (lstat, fstat, reading files) and
// is never counted or failed by the wrapped Fs. Links other than hard links are not
// modelled: the folder must hold none.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/fs.h"

namespace vw::testing {

class CrashFs final : public Fs {
 public:
  // Everything below `root` (an absolute, canonical path) counts as durable.
  CrashFs(Fs& inner, std::string root);
  CrashFs(const CrashFs&) = delete;
  CrashFs& operator=(const CrashFs&) = delete;

  // The program stops at the nth fsync call (counted from 1): it fails, and so does
  // every later call.
  void crash_at_fsync(std::uint64_t nth) { crash_fsync_ = nth; }
  // The program stops at the nth call of any operation.
  void crash_at_call(std::uint64_t nth) { crash_call_ = nth; }
  // Whether the armed crash point was reached.
  bool crashed() const { return crashed_; }
  std::uint64_t fsync_count() const { return fsyncs_; }
  std::uint64_t call_count() const { return calls_; }

  // Rewrites the folder to what the disk holds after a power cut now (see the top of
  // this file): without a seed every unflushed change is lost, with one a random part
  // of them survives. After it, this CrashFs refuses every call.
  void lose_power(std::optional<std::uint64_t> seed = std::nullopt);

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
  // Like open_at: a file it creates is an entry change in its folder.
  Result<Fd> open_beneath(int dir, const std::string& relative, int flags, mode_t mode) override;
  // Permission bits are not modelled: a file keeps its current ones.
  Status chmod_fd(int fd, mode_t mode) override;
  Status close_fd(Fd& fd) override;
  // RENAME_NOREPLACE is a rename; RENAME_EXCHANGE swaps the two names. Other flags are
  // not modelled and fail with EIO.
  Status rename_at2(int from_dir, const std::string& from, int to_dir, const std::string& to,
                    unsigned flags) override;
  Result<FsSpace> stat_fs(int fd) override;
  // The unnamed file is known to the model at once, so its flushed data counts; it
  // enters its folder as an entry change when link_fd names it.
  Result<Fd> open_tmpfile(int dir, mode_t mode) override;
  Status link_fd(int fd, int dir, const std::string& name) override;
  Result<bool> remove_dir_at(int dir, const std::string& name) override;
  Result<std::size_t> copy_range(int from, int to, std::size_t size) override;

 private:
  using Id = std::uint64_t;
  using Inode = std::pair<dev_t, ino_t>;
  // A file's bytes and change time, restored together (the journal replay orders by
  // change time).
  struct Contents {
    std::string bytes;
    std::filesystem::file_time_type mtime;
  };
  // One unflushed entry change in a folder: each name now names its id (absent:
  // nothing).
  using Change = std::vector<std::pair<std::string, std::optional<Id>>>;
  using Entry = std::pair<Id, std::string>;  // a folder and a name in it

  // Counts the call; false once the program has stopped.
  bool proceed(bool is_fsync);
  template <class Open>
  Result<Fd> open_recorded(int dir, const std::string& name, int flags, Open open);
  Id fresh_id(Inode inode, bool folder);
  // The identity of what `name` (relative to `dir`) names now, links not followed.
  std::optional<Id> id_at(int dir, const std::string& name);
  // The identity of the folder that holds `name` and the last component of `name`;
  // absent when that folder is not below the root.
  std::optional<Entry> entry_of(int dir, const std::string& name);
  void record(const std::optional<Entry>& entry, std::optional<Id> id);
  // Keeps the current bytes of a file about to lose a name, in case a power loss
  // brings that name back.
  void remember_data(int dir, const std::string& name);
  static Contents read_file(const std::string& path);
  void snapshot(const std::string& path, Id folder);
  std::map<std::string, Id> listing(int dir_fd);

  Fs& inner_;
  std::string root_;
  Id root_id_ = 0;
  Id next_id_ = 1;
  std::map<Inode, Id> ids_;
  std::set<Id> folders_;
  std::map<Id, std::map<std::string, Id>> durable_entries_;
  std::map<Id, Contents> durable_data_;
  std::map<Id, std::vector<Change>> pending_;
  std::map<Id, Contents> last_data_;

  std::uint64_t crash_fsync_ = 0;
  std::uint64_t crash_call_ = 0;
  std::uint64_t fsyncs_ = 0;
  std::uint64_t calls_ = 0;
  bool crashed_ = false;
  bool powered_off_ = false;
};

}  // namespace vw::testing
