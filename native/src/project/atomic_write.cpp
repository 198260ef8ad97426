// Atomic replacement of one project file: the project's folder rules and wording over
// the shared replacement routine.
#include "project/atomic_write.h"

#include "project/folders.h"
#include "support/atomic_replace.h"

namespace vw::project {
namespace {

// Replaces a project file by first making its folders, then passing the open folder, the file's
// name and these texts to `atomic_replace`. The temporary file and the backup get names derived
// from the target's own.
constexpr ReplaceTexts kProjectTexts = {
    .clear_temp = "Could not clear temporary file: ",
    .create_temp = "Could not create temporary file: ",
    .write_temp = "Could not write temporary file: ",
    .clear_backup = "Could not clear backup: ",
    .preserve = "Could not preserve previous project file: ",
    .replace = "Could not replace project file: ",
    .remove_backup = "Saved, but could not remove backup: ",
    .flush_folder = "Saved, but could not flush the project folder: ",
};

}  // namespace

Status write_project_file_atomic(Fs& fs, const ProjectPath& target, std::string_view contents) {
  // Must come first: the code below takes the last part and the number of parts minus one, so it
  // needs at least one part.
  if (target.is_root()) return make_error("Project file has no parent directory");
  const std::string& name = target.parts.back();

  // Leaves out the last part, which is the file: for `a/b/c.json` the count is 2, and only `a` and
  // `b` are made.
  auto opened = make_folders(fs, target.dir(), target.parts, target.parts.size() - 1);
  if (!opened.ok()) return make_error("Could not create project directory: " + opened.error());

  ReplaceOptions options;
  options.temp_name = sibling_name(name, kTempExtension);
  options.backup = ReplaceBackup{sibling_name(name, kBackupExtension), kRecordSizeLimit};
  options.texts = kProjectTexts;
  return atomic_replace(fs, opened.value().get(), name, contents, options);
}

}  // namespace vw::project
