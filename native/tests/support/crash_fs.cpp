// The power-loss model of CrashFs: bookkeeping around each call, and the rewrite of
// the folder after the power is lost. Test code: it reads and rewrites the temporary
// folder directly, outside the Fs it wraps.
#include "crash_fs.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace vw::testing {
namespace {

namespace sfs = std::filesystem;

// Passes file operations on to another Fs while tracking which results would outlive a power cut.
// Each operation first asks proceed(), which counts it and may refuse it. Calls that change names
// look up folders and identities before the inner call and queue the change in pending_ only once
// it has succeeded; fsync then copies the live state into the durable maps. lose_power combines
// those maps with the queued changes, empties the root and builds it again. All the maps are keyed
// by the identities that ids_ assigns to inodes, so an inode missing there is outside the model.
std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A path through which this process reaches `name` relative to the open folder `dir`.
std::string path_at(int dir, const std::string& name) {
  // An absolute name ignores the folder, as in the system's own *at calls. Otherwise path_at(7,
  // "a/b") gives "/proc/self/fd/7/a/b".
  if (dir == Fs::kCwd || (!name.empty() && name[0] == '/')) return name;
  return "/proc/self/fd/" + std::to_string(dir) + "/" + name;
}

// Opening this path makes a new open file with its own offset, so reading through it does not move
// the caller's position. It also reaches a file that has no name.
std::string fd_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

Error stopped() { return system_error(EIO); }

}  // namespace

// Does not throw for a file that cannot be read: the bytes are then empty, and the error code
// overload reports a failed time lookup through its return value.
CrashFs::Contents CrashFs::read_file(const std::string& path) {
  std::error_code ignored;
  return Contents{read_bytes(path), sfs::last_write_time(path, ignored)};
}

// The root has to exist already. If it does not, the maps stay empty and root_id_ keeps 0, a value
// fresh_id never hands out because next_id_ starts at 1.
CrashFs::CrashFs(Fs& inner, std::string root) : inner_(inner), root_(std::move(root)) {
  struct stat st;
  if (::lstat(root_.c_str(), &st) != 0) return;
  root_id_ = fresh_id({st.st_dev, st.st_ino}, /*folder=*/true);
  snapshot(root_, root_id_);
}

CrashFs::Id CrashFs::fresh_id(Inode inode, bool folder) {
  Id id = next_id_++;
  // Replaces any earlier identity of this inode number. What was stored under the old identity
  // stays there, so a freed file can still come back after a power loss without mixing with the
  // new one.
  ids_[inode] = id;
  if (folder) {
    folders_.insert(id);
    durable_entries_[id];
  }
  return id;
}

// Walks the tree depth first and writes straight into the durable maps, leaving pending_ empty.
// Anything that is neither a folder nor a regular file is passed over.
void CrashFs::snapshot(const std::string& path, Id folder) {
  for (const sfs::directory_entry& entry : sfs::directory_iterator(path)) {
    struct stat st;
    if (::lstat(entry.path().c_str(), &st) != 0) continue;
    const std::string name = entry.path().filename().string();
    Inode inode{st.st_dev, st.st_ino};
    if (S_ISDIR(st.st_mode)) {
      Id id = fresh_id(inode, true);
      durable_entries_[folder][name] = id;
      snapshot(entry.path().string(), id);
    } else if (S_ISREG(st.st_mode)) {
      auto known = ids_.find(inode);  // a second hard link to a file already seen
      Id id = known != ids_.end() ? known->second : fresh_id(inode, false);
      durable_entries_[folder][name] = id;
      durable_data_[id] = read_file(entry.path().string());
    }
  }
}

// Gives nothing both for a name that does not exist and for an inode the model has never seen.
std::optional<CrashFs::Id> CrashFs::id_at(int dir, const std::string& name) {
  struct stat st;
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  auto known = ids_.find({st.st_dev, st.st_ino});
  if (known == ids_.end()) return std::nullopt;
  return known->second;
}

std::optional<CrashFs::Entry> CrashFs::entry_of(int dir, const std::string& name) {
  std::size_t slash = name.rfind('/');
  // "a/b.txt" splits into "a" and "b.txt", a bare "b.txt" has the parent ".", and "/b.txt" has the
  // parent "/".
  std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
  std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  struct stat st;
  // Flags of 0 follow a link in the parent, as the system does when it resolves the folder part of
  // a path. The last component is not looked up at all, so it need not exist yet.
  if (::fstatat(dir, parent.c_str(), &st, 0) != 0) return std::nullopt;
  auto known = ids_.find({st.st_dev, st.st_ino});
  if (known == ids_.end() || !folders_.count(known->second)) return std::nullopt;
  return std::make_pair(known->second, last);
}

void CrashFs::record(const std::optional<Entry>& entry, std::optional<Id> id) {
  // Without an entry the folder is outside the model and the change is dropped, so callers need
  // not check. An absent id means that the name is removed.
  if (entry) pending_[entry->first].push_back(Change{{entry->second, id}});
}

// Must run before the inner call, while the name still reaches the file. If that call then fails,
// the copy does no harm, since lose_power prefers the bytes of files it still finds on disk.
void CrashFs::remember_data(int dir, const std::string& name) {
  struct stat st;
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return;
  auto known = ids_.find({st.st_dev, st.st_ino});
  if (known != ids_.end()) last_data_[known->second] = read_file(path_at(dir, name));
}

std::map<std::string, CrashFs::Id> CrashFs::listing(int dir_fd) {
  std::map<std::string, Id> out;
  for (const sfs::directory_entry& entry : sfs::directory_iterator(fd_path(dir_fd))) {
    struct stat st;
    if (::lstat(entry.path().c_str(), &st) != 0) continue;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
    auto known = ids_.find({st.st_dev, st.st_ino});
    // An entry that did not come through this object gets an identity here. A file first met this
    // way has a durable name but no durable data until it is flushed itself.
    Id id =
        known != ids_.end() ? known->second : fresh_id({st.st_dev, st.st_ino}, S_ISDIR(st.st_mode));
    out[entry.path().filename().string()] = id;
  }
  return out;
}

bool CrashFs::proceed(bool is_fsync) {
  // Refused calls are not counted, so call_count() stays at the call that hit the crash point.
  if (powered_off_ || crashed_) return false;
  ++calls_;
  if (is_fsync) ++fsyncs_;
  // Zero means not armed. With crash_at_fsync(2) the first flush goes through, and the second sets
  // crashed_ and is refused before it reaches the inner Fs. Because of >=, arming a number already
  // passed stops the next matching call.
  if ((crash_call_ != 0 && calls_ >= crash_call_) ||
      (is_fsync && crash_fsync_ != 0 && fsyncs_ >= crash_fsync_)) {
    crashed_ = true;
    return false;
  }
  return true;
}

template <class Open>
Result<Fd> CrashFs::open_recorded(int dir, const std::string& name, int flags, Open open) {
  if (!proceed(false)) return stopped();
  const bool may_create = (flags & O_CREAT) != 0;
  struct stat st;
  // Has to be asked before the open: afterwards a file just created looks the same as one that was
  // there already.
  const bool existed = may_create && ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  auto entry = may_create ? entry_of(dir, name) : std::nullopt;
  Result<Fd> opened = open();
  // A created file gets a new identity even when its inode number is known, since the system may
  // have reused the number of a freed file.
  if (opened.ok() && may_create && !existed && ::fstat(opened.value().get(), &st) == 0)
    record(entry, fresh_id({st.st_dev, st.st_ino}, /*folder=*/false));
  return opened;
}

Result<Fd> CrashFs::open_at(int dir, const std::string& name, int flags, mode_t mode) {
  return open_recorded(dir, name, flags, [&] { return inner_.open_at(dir, name, flags, mode); });
}

// A path with folders in it is recorded in the innermost one: creating "a/b" is a change in "a".
Result<Fd> CrashFs::open_beneath(int dir, const std::string& relative, int flags, mode_t mode) {
  return open_recorded(dir, relative, flags,
                       [&] { return inner_.open_beneath(dir, relative, flags, mode); });
}

Result<std::size_t> CrashFs::read(int fd, char* buffer, std::size_t size) {
  if (!proceed(false)) return stopped();
  return inner_.read(fd, buffer, size);
}

// Needs no bookkeeping, because lose_power reads the newest bytes from the disk itself.
Result<std::size_t> CrashFs::write(int fd, const char* data, std::size_t size) {
  if (!proceed(false)) return stopped();
  return inner_.write(fd, data, size);
}

Status CrashFs::fsync(int fd) {
  if (!proceed(true)) return stopped();
  // The inner flush comes first, so when it fails the model still treats everything as unflushed.
  RETURN_IF_ERROR(inner_.fsync(fd));
  struct stat st;
  if (::fstat(fd, &st) != 0) return {};
  auto known = ids_.find({st.st_dev, st.st_ino});
  if (known == ids_.end()) return {};
  const Id id = known->second;
  if (S_ISDIR(st.st_mode)) {
    // The live listing already includes the queued changes. They have to be dropped with it, or
    // lose_power could replay old changes over this newer state.
    durable_entries_[id] = listing(fd);
    pending_.erase(id);
  } else {
    durable_data_[id] = read_file(fd_path(fd));
  }
  return {};
}

// The new folder starts with an empty durable listing, and its own name is only a queued change in
// the parent. Both folders need a flush before a file inside it is sure to be found again.
Status CrashFs::mkdir_at(int dir, const std::string& name, mode_t mode) {
  if (!proceed(false)) return stopped();
  auto entry = entry_of(dir, name);
  RETURN_IF_ERROR(inner_.mkdir_at(dir, name, mode));
  struct stat st;
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
    record(entry, fresh_id({st.st_dev, st.st_ino}, /*folder=*/true));
  return {};
}

Status CrashFs::rename_at(int from_dir, const std::string& from, int to_dir,
                          const std::string& to) {
  if (!proceed(false)) return stopped();
  // All lookups come before the rename: afterwards the old name is gone, and a file it replaced
  // may no longer have any name to be read through.
  auto source = entry_of(from_dir, from);
  auto destination = entry_of(to_dir, to);
  auto id = id_at(from_dir, from);
  remember_data(to_dir, to);
  RETURN_IF_ERROR(inner_.rename_at(from_dir, from, to_dir, to));
  // Within one folder both halves go into a single change, so lose_power keeps or drops them
  // together. Renaming "a.tmp" to "a" queues {"a.tmp": nothing, "a": id}, with the removal first.
  if (source && destination && source->first == destination->first) {
    pending_[source->first].push_back(
        Change{{source->second, std::nullopt}, {destination->second, id}});
  } else {
    // Two folders reach the disk independently, hence two changes. If one side lies outside the
    // model, record skips it and the other still counts.
    record(source, std::nullopt);
    record(destination, id);
  }
  return {};
}

Status CrashFs::link_at(int from_dir, const std::string& from, int to_dir, const std::string& to) {
  if (!proceed(false)) return stopped();
  auto destination = entry_of(to_dir, to);
  // The new name gets the identity of the old one, so flushing the file through either name makes
  // the data of both durable.
  auto id = id_at(from_dir, from);
  RETURN_IF_ERROR(inner_.link_at(from_dir, from, to_dir, to));
  record(destination, id);
  return {};
}

Result<bool> CrashFs::unlink_at(int dir, const std::string& name) {
  if (!proceed(false)) return stopped();
  auto entry = entry_of(dir, name);
  remember_data(dir, name);
  auto removed = inner_.unlink_at(dir, name);
  // Only a call that reports a removal queues a change; a result of false leaves the model as it
  // was.
  if (removed.ok() && removed.value()) record(entry, std::nullopt);
  return removed;
}

Result<std::optional<FileStat>> CrashFs::stat_at(int dir, const std::string& name, bool follow) {
  if (!proceed(false)) return stopped();
  return inner_.stat_at(dir, name, follow);
}

Result<std::vector<DirEntry>> CrashFs::list_dir(int dir) {
  if (!proceed(false)) return stopped();
  return inner_.list_dir(dir);
}

Result<std::string> CrashFs::realpath(const std::string& path) {
  if (!proceed(false)) return stopped();
  return inner_.realpath(path);
}

Result<FileStat> CrashFs::stat_fd(int fd) {
  if (!proceed(false)) return stopped();
  return inner_.stat_fd(fd);
}

Result<std::size_t> CrashFs::read_at(int fd, char* buffer, std::size_t size, std::uint64_t offset) {
  if (!proceed(false)) return stopped();
  return inner_.read_at(fd, buffer, size, offset);
}

Status CrashFs::chmod_fd(int fd, mode_t mode) {
  if (!proceed(false)) return stopped();
  return inner_.chmod_fd(fd, mode);
}

Status CrashFs::close_fd(Fd& fd) {
  if (!proceed(false)) return stopped();
  return inner_.close_fd(fd);
}

Status CrashFs::rename_at2(int from_dir, const std::string& from, int to_dir, const std::string& to,
                           unsigned flags) {
  if (!proceed(false)) return stopped();
  // The crash model covers only these two flags; no save uses another.
  if (flags != RENAME_NOREPLACE && flags != RENAME_EXCHANGE) return stopped();
  auto source = entry_of(from_dir, from);
  auto destination = entry_of(to_dir, to);
  auto id = id_at(from_dir, from);
  // After an exchange the source name holds the other file; after a plain rename it holds nothing,
  // which the absent value expresses. No bytes need keeping here, because neither form takes away
  // a file's name without giving it another.
  auto other = flags == RENAME_EXCHANGE ? id_at(to_dir, to) : std::nullopt;
  RETURN_IF_ERROR(inner_.rename_at2(from_dir, from, to_dir, to, flags));
  if (source && destination && source->first == destination->first) {
    pending_[source->first].push_back(Change{{source->second, other}, {destination->second, id}});
  } else {
    record(source, other);
    record(destination, id);
  }
  return {};
}

Result<FsSpace> CrashFs::stat_fs(int fd) {
  if (!proceed(false)) return stopped();
  return inner_.stat_fs(fd);
}

Result<Fd> CrashFs::open_tmpfile(int dir, mode_t mode) {
  if (!proceed(false)) return stopped();
  Result<Fd> opened = inner_.open_tmpfile(dir, mode);
  struct stat st;
  if (opened.ok() && ::fstat(opened.value().get(), &st) == 0)
    fresh_id({st.st_dev, st.st_ino}, /*folder=*/false);
  return opened;
}

Status CrashFs::link_fd(int fd, int dir, const std::string& name) {
  if (!proceed(false)) return stopped();
  auto destination = entry_of(dir, name);
  RETURN_IF_ERROR(inner_.link_fd(fd, dir, name));
  struct stat st;
  if (::fstat(fd, &st) == 0) {
    // The identity comes from the descriptor, so data flushed before the file had a name still
    // belongs to it once it is linked. A descriptor the model has not met gets a new identity.
    auto known = ids_.find({st.st_dev, st.st_ino});
    record(destination,
           known != ids_.end() ? known->second : fresh_id({st.st_dev, st.st_ino}, false));
  }
  return {};
}

// The removed folder's identity and durable listing are kept, so if the removal is lost in the
// power cut, the folder returns with its durable entries.
Result<bool> CrashFs::remove_dir_at(int dir, const std::string& name) {
  if (!proceed(false)) return stopped();
  auto entry = entry_of(dir, name);
  auto removed = inner_.remove_dir_at(dir, name);
  if (removed.ok() && removed.value()) record(entry, std::nullopt);
  return removed;
}

// Counts as one call whatever the size. The copied bytes become durable only when the target is
// flushed.
Result<std::size_t> CrashFs::copy_range(int from, int to, std::size_t size) {
  if (!proceed(false)) return stopped();
  return inner_.copy_range(from, to, size);
}

void CrashFs::lose_power(std::optional<std::uint64_t> seed) {
  // Set before anything else, so that proceed refuses every later call even if no crash point was
  // armed.
  powered_off_ = true;
  std::mt19937_64 random(seed.value_or(0));
  // Draws from 0 to count - 1. The count must not be 0, because the subtraction would wrap round
  // to the largest size.
  auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };

  // The newest bytes of every file: on the disk now, or kept when it lost its last name.
  std::map<Id, Contents> newest = last_data_;
  // Files still on disk overwrite the copies from remember_data, which can be out of date when a
  // file lost one name and was written through another.
  for (auto it = sfs::recursive_directory_iterator(root_);
       it != sfs::recursive_directory_iterator(); ++it) {
    struct stat st;
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    auto known = ids_.find({st.st_dev, st.st_ino});
    if (known != ids_.end()) newest[known->second] = read_file(it->path().string());
  }

  // What each folder holds after the power cut.
  std::map<Id, std::map<std::string, Id>> entries = durable_entries_;
  if (seed) {
    for (const auto& [folder, changes] : pending_) {
      for (const Change& change : changes) {
        // Each change is kept or dropped as a whole with even odds. If the creation of "a.tmp" is
        // dropped but its rename to "a" is kept, "a" appears and erasing "a.tmp" does nothing.
        if (pick(2) == 0) continue;
        for (const auto& [name, id] : change) {
          if (id) {
            entries[folder][name] = *id;
          } else {
            entries[folder].erase(name);
          }
        }
      }
    }
  }

  // What each file holds after the power cut.
  std::map<Id, Contents> data;
  auto data_of = [&](Id id) -> const Contents& {
    // The outcome for a file is settled once and then reused, so asking again makes no new random
    // choice.
    auto done = data.find(id);
    if (done != data.end()) return done->second;
    auto durable = durable_data_.find(id);
    auto latest = newest.find(id);
    // Never flushed: no data, with the time of the newest.
    Contents chosen = durable != durable_data_.end() ? durable->second
                      : latest != newest.end()       ? Contents{"", latest->second.mtime}
                                                     : Contents{};
    // With equal bytes there is nothing to choose, and the durable copy keeps its own time.
    // Otherwise the durable data, the newest data and a cut-off newest version are equally likely.
    if (seed && latest != newest.end() && latest->second.bytes != chosen.bytes) {
      switch (pick(3)) {
        case 0: break;
        case 1: chosen = latest->second; break;
        default:
          chosen = latest->second;
          // The new length runs from 0 to the full size, both included, so ten bytes may become
          // none, ten or anything between. It never grows, so no padding appears.
          chosen.bytes.resize(pick(chosen.bytes.size() + 1));
          break;
      }
    }
    return data.emplace(id, std::move(chosen)).first->second;
  };

  // Everything needed must already be in memory, as this deletes the real files. The root folder
  // itself stays, so descriptors open on it remain valid.
  for (const sfs::directory_entry& child : sfs::directory_iterator(root_))
    sfs::remove_all(child.path());
  std::set<Id> placed_folders;
  std::map<Id, sfs::path> placed_files;
  // The lambda receives itself as a parameter because it has no name to call from its own body. It
  // follows entries from the root down, so a file or folder that no surviving name leads to is not
  // written.
  auto build = [&](auto& self, Id folder, const sfs::path& path) -> void {
    for (const auto& [name, id] : entries[folder]) {
      const sfs::path target = path / name;
      if (folders_.count(id)) {
        // A folder has one name; a model that kept two keeps the first.
        if (!placed_folders.insert(id).second) continue;
        sfs::create_directory(target);
        self(self, id, target);
      } else if (auto first = placed_files.find(id); first != placed_files.end()) {
        // Further names of a file become hard links to the first, so they share one inode again.
        sfs::create_hard_link(first->second, target);
      } else {
        const Contents& contents = data_of(id);
        // The temporary stream is closed at the end of this statement. The time has to be set
        // after that, or the write would replace it.
        std::ofstream(target, std::ios::binary) << contents.bytes;
        // A default time means that no version of the file was known, so the time of creation
        // stays.
        if (contents.mtime != sfs::file_time_type()) sfs::last_write_time(target, contents.mtime);
        placed_files.emplace(id, target);
      }
    }
  };
  // Marking the root as placed keeps an entry that names it from building it a second time inside
  // itself.
  placed_folders.insert(root_id_);
  build(build, root_id_, sfs::path(root_));
}

}  // namespace vw::testing
