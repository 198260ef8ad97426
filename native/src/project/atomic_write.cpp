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

}  // namespace

Status write_project_file_atomic(Fs& fs, const ProjectPath& target, std::string_view contents) {
  if (target.is_root()) return make_error("Project file has no parent directory");
  const std::string& name = target.parts.back();

  auto opened = make_folders(fs, target.root, target.parts, target.parts.size() - 1);
  if (!opened.ok()) return with_prefix("Could not create project directory: ", opened.error());
  Fd dir = std::move(opened).value();

  auto existing = fs.stat_at(dir.get(), name, /*follow=*/false);
  if (!existing.ok()) return with_prefix("Could not replace project file: ", existing.error());
  if (existing.value() && existing.value()->kind == FileKind::kDirectory)
    return with_prefix("Could not replace project file: ", system_error_text(EISDIR));
  const bool target_exists = existing.value().has_value();

  const std::string temp = sibling_name(name, kTempExtension);
  const std::string backup = sibling_name(name, kBackupExtension);

  if (auto cleared = fs.unlink_at(dir.get(), temp); !cleared.ok())
    return with_prefix("Could not clear temporary file: ", cleared.error());

  {
    auto file = fs.open_at(dir.get(), temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (!file.ok()) return with_prefix("Could not create temporary file: ", file.error());
    if (auto written = write_all(fs, file.value().get(), contents); !written.ok())
      return with_prefix("Could not write temporary file: ", written.error());
    if (auto flushed = fs.fsync(file.value().get()); !flushed.ok())
      return with_prefix("Could not write temporary file: ", flushed.error());
  }

  if (target_exists) {
    if (auto cleared = fs.unlink_at(dir.get(), backup); !cleared.ok())
      return with_prefix("Could not clear backup: ", cleared.error());
    if (auto linked = fs.link_at(dir.get(), name, dir.get(), backup); !linked.ok())
      return with_prefix("Could not preserve previous project file: ", linked.error());
  }

  if (auto renamed = fs.rename_at(dir.get(), temp, dir.get(), name); !renamed.ok()) {
    if (target_exists)
      ignore_failure(fs.unlink_at(dir.get(), backup),
                     "the target still holds the previous contents; the backup is only a "
                     "second name for them, and the next replacement clears it");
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
