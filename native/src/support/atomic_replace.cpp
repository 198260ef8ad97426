// Atomic replacement of one file in an open folder; the steps and their order are
// listed in the header.
#include "support/atomic_replace.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <limits>

namespace vw {
namespace {

Error with_prefix(std::string_view prefix, const std::string& reason) {
  return make_error(std::string(prefix) + reason);
}

bool plain_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

// The refusals of a file system without hard links (FAT and exFAT give EPERM, some
// network and FUSE ones EOPNOTSUPP or ENOSYS) and of a file at its link limit. Any
// other failure of the link is a real fault and is reported.
bool links_unavailable(int os_error) {
  // ENOTSUP is EOPNOTSUPP on Linux, but not on every system.
  return os_error == EPERM || os_error == EOPNOTSUPP || os_error == ENOTSUP || os_error == ENOSYS ||
         os_error == EMLINK;
}

constexpr int kCreateNew = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;

// Makes `backup` a flushed copy of `name`, where it cannot be a second name for it. A
// partial copy is removed.
Status copy_previous(Fs& fs, int dir, const std::string& name, const ReplaceBackup& backup) {
  std::string previous;
  {
    // A link at the target is read through, but never out of the folder: the backup
    // only has to hold its contents.
    ASSIGN_OR_RETURN(Fd source, open_regular_beneath(fs, dir, name));
    ASSIGN_OR_RETURN(previous, read_bounded(fs, source.get(), backup.copy_limit));
  }
  ASSIGN_OR_RETURN(Fd copy, fs.open_at(dir, backup.name, kCreateNew, 0666));
  Status copied = write_all(fs, copy.get(), previous);
  if (copied.ok()) copied = fs.fsync(copy.get());
  if (!copied.ok())
    ignore_failure(fs.unlink_at(dir, backup.name),
                   "a partial copy holds nothing worth keeping, and the next replacement "
                   "clears a stale backup");
  return copied;
}

// Step 6: keeps the previous file under the backup name while the target stays in
// place.
Status preserve_previous(Fs& fs, int dir, const std::string& name, const ReplaceBackup& backup) {
  Status linked = fs.link_at(dir, name, dir, backup.name);
  if (linked.ok() || !links_unavailable(linked.os_error())) return linked;
  return copy_previous(fs, dir, name, backup);
}

// Step 5's writing: the bytes, or the descriptor copied through the kernel.
Status write_source(Fs& fs, int to, const ReplaceSource& source) {
  if (const auto* bytes = std::get_if<std::string_view>(&source)) return write_all(fs, to, *bytes);
  const DescriptorSource& from = std::get<DescriptorSource>(source);
  // One byte past the limit tells a source that is too long from one that fits exactly.
  const std::uint64_t most =
      from.limit == std::numeric_limits<std::uint64_t>::max() ? from.limit : from.limit + 1;
  ASSIGN_OR_RETURN(std::uint64_t copied, fs.copy_fd(from.fd, to, most));
  if (copied > from.limit) return make_error("larger than " + size_text(from.limit));
  return {};
}

}  // namespace

Status atomic_replace(Fs& fs, int dir, const std::string& name, const ReplaceSource& source,
                      const ReplaceOptions& options) {
  const ReplaceTexts& texts = options.texts;
  const bool refuse = options.existing == ExistingTarget::kRefuse;
  const ReplaceBackup* backup = refuse || !options.backup ? nullptr : &*options.backup;
  const std::string& temp = options.temp_name;
  // A sibling equal to the target would have step 3 remove the file being replaced.
  if (!plain_name(name) || !plain_name(temp) || temp == name ||
      (backup && (!plain_name(backup->name) || backup->name == name || backup->name == temp)))
    return with_prefix(texts.replace, std::string(kNotAPlainName));

  auto existing = fs.stat_at(dir, name, /*follow=*/false);
  if (!existing.ok()) return with_prefix(texts.replace, existing.error());
  const bool target_exists = existing.value().has_value();
  if (target_exists && refuse) return with_prefix(texts.replace, system_error_text(EEXIST));
  if (target_exists && existing.value()->kind == FileKind::kDirectory)
    return with_prefix(texts.replace, system_error_text(EISDIR));
  const bool keep_mode =
      options.keep_mode && target_exists && existing.value()->kind == FileKind::kFile;
  const mode_t previous_mode = keep_mode ? existing.value()->mode : 0;

  if (auto cleared = fs.unlink_at(dir, temp); !cleared.ok())
    return with_prefix(texts.clear_temp, cleared.error());

  {
    auto file = fs.open_at(dir, temp, kCreateNew, options.create_mode);
    if (!file.ok()) return with_prefix(texts.create_temp, file.error());
    if (keep_mode) {
      if (auto moded = fs.chmod_fd(file.value().get(), previous_mode); !moded.ok())
        return with_prefix(texts.create_temp, moded.error());
    }
    if (auto written = write_source(fs, file.value().get(), source); !written.ok())
      return with_prefix(texts.write_temp, written.error());
    if (auto flushed = fs.fsync(file.value().get()); !flushed.ok())
      return with_prefix(texts.write_temp, flushed.error());
  }

  const bool backed_up = backup && target_exists;
  if (backed_up) {
    if (auto cleared = fs.unlink_at(dir, backup->name); !cleared.ok())
      return with_prefix(texts.clear_backup, cleared.error());
    if (auto preserved = preserve_previous(fs, dir, name, *backup); !preserved.ok())
      return with_prefix(texts.preserve, preserved.error());
  }

  Status renamed = refuse ? fs.rename_at2(dir, temp, dir, name, RENAME_NOREPLACE)
                          : fs.rename_at(dir, temp, dir, name);
  if (!renamed.ok()) {
    if (backed_up)
      ignore_failure(fs.unlink_at(dir, backup->name),
                     "the target still holds the previous contents; the backup is only a "
                     "second name for them or a copy, and the next replacement clears it");
    return with_prefix(texts.replace, renamed.error());
  }

  Status outcome;
  if (backed_up) {
    auto removed = fs.unlink_at(dir, backup->name);
    if (!removed.ok() && options.report_backup_removal)
      outcome = with_prefix(texts.remove_backup, removed.error());
    else
      ignore_failure(removed,
                     "the new contents are in place, which is this caller's answer; the "
                     "backup is only a spare name for the previous ones");
  }
  if (auto flushed = fs.fsync(dir); !flushed.ok() && outcome.ok())
    outcome = with_prefix(texts.flush_folder, flushed.error());
  return outcome;
}

}  // namespace vw
