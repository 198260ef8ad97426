// Atomic replacement of one project file; the steps and their order are listed in the
// header.
#include "project/atomic_write.h"

#include <fcntl.h>

#include <cerrno>

#include "project/folders.h"

namespace vw::project {
namespace {

Error with_prefix(const char* prefix, const std::string& reason) {
  return make_error(std::string(prefix) + reason);
}

// The refusals of a file system without hard links (FAT and exFAT give EPERM, some
// network and FUSE ones EOPNOTSUPP or ENOSYS) and of a file at its link limit. Any
// other failure of the link is a real fault and is reported.
bool links_unavailable(int os_error) {
  // ENOTSUP is EOPNOTSUPP on Linux, but not on every system.
  return os_error == EPERM || os_error == EOPNOTSUPP || os_error == ENOTSUP ||
         os_error == ENOSYS || os_error == EMLINK;
}

// Makes `backup` a flushed copy of `name`, where it cannot be a second name for it. A
// partial copy is removed.
Status copy_previous(Fs& fs, const ProjectPath& target, int dir, const std::string& backup) {
  std::string previous;
  {
    // A link at the target is read through, beneath the root: the backup only has to
    // hold its contents.
    ASSIGN_OR_RETURN(Fd source, open_regular_beneath(fs, target.dir(), target.relative()));
    ASSIGN_OR_RETURN(previous, read_bounded(fs, source.get(), kRecordSizeLimit));
  }
  ASSIGN_OR_RETURN(Fd copy,
                   fs.open_at(dir, backup, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666));
  Status copied = write_all(fs, copy.get(), previous);
  if (copied.ok()) copied = fs.fsync(copy.get());
  if (!copied.ok())
    ignore_failure(fs.unlink_at(dir, backup),
                   "a partial copy holds nothing worth keeping, and the next replacement "
                   "clears a stale backup");
  return copied;
}

// Step 6: keeps the previous file under the backup name while the target stays in
// place.
Status preserve_previous(Fs& fs, const ProjectPath& target, int dir, const std::string& backup) {
  Status linked = fs.link_at(dir, target.parts.back(), dir, backup);
  if (linked.ok() || !links_unavailable(linked.os_error())) return linked;
  return copy_previous(fs, target, dir, backup);
}

}  // namespace

Status write_project_file_atomic(Fs& fs, const ProjectPath& target, std::string_view contents) {
  if (target.is_root()) return make_error("Project file has no parent directory");
  const std::string& name = target.parts.back();

  auto opened = make_folders(fs, target.dir(), target.parts, target.parts.size() - 1);
  if (!opened.ok()) return with_prefix("Could not create project directory: ", opened.error());
  Fd dir = std::move(opened).value();

  auto existing = fs.stat_at(dir.get(), name, /*follow=*/false);
  if (!existing.ok()) return with_prefix("Could not replace project file: ", existing.error());
  if (existing.value() && existing.value()->kind == FileKind::kDirectory)
    return with_prefix("Could not replace project file: ", system_error_text(EISDIR));
  const bool target_exists = existing.value().has_value();
  // A replaced file keeps its permission bits; a new one gets the usual 0666 & ~umask.
  const bool keep_mode = target_exists && existing.value()->kind == FileKind::kFile;
  const mode_t previous_mode = keep_mode ? existing.value()->mode : 0;

  const std::string temp = sibling_name(name, kTempExtension);
  const std::string backup = sibling_name(name, kBackupExtension);

  if (auto cleared = fs.unlink_at(dir.get(), temp); !cleared.ok())
    return with_prefix("Could not clear temporary file: ", cleared.error());

  {
    auto file = fs.open_at(dir.get(), temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (!file.ok()) return with_prefix("Could not create temporary file: ", file.error());
    if (keep_mode) {
      if (auto moded = fs.chmod_fd(file.value().get(), previous_mode); !moded.ok())
        return with_prefix("Could not create temporary file: ", moded.error());
    }
    if (auto written = write_all(fs, file.value().get(), contents); !written.ok())
      return with_prefix("Could not write temporary file: ", written.error());
    if (auto flushed = fs.fsync(file.value().get()); !flushed.ok())
      return with_prefix("Could not write temporary file: ", flushed.error());
  }

  if (target_exists) {
    if (auto cleared = fs.unlink_at(dir.get(), backup); !cleared.ok())
      return with_prefix("Could not clear backup: ", cleared.error());
    if (auto preserved = preserve_previous(fs, target, dir.get(), backup); !preserved.ok())
      return with_prefix("Could not preserve previous project file: ", preserved.error());
  }

  if (auto renamed = fs.rename_at(dir.get(), temp, dir.get(), name); !renamed.ok()) {
    if (target_exists)
      ignore_failure(fs.unlink_at(dir.get(), backup),
                     "the target still holds the previous contents; the backup is only a "
                     "second name for them or a copy, and the next replacement clears it");
    return with_prefix("Could not replace project file: ", renamed.error());
  }

  Status outcome;
  if (target_exists) {
    if (auto removed = fs.unlink_at(dir.get(), backup); !removed.ok())
      outcome = with_prefix("Saved, but could not remove backup: ", removed.error());
  }
  if (auto flushed = fs.fsync(dir.get()); !flushed.ok() && outcome.ok())
    outcome = with_prefix("Saved, but could not flush the project folder: ", flushed.error());
  return outcome;
}

}  // namespace vw::project
