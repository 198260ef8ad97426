// The guarded export write; its steps and texts are listed in the header.
#include "export/export_write.h"

#include <fcntl.h>

#include <cerrno>
#include <cstddef>
#include <limits>
#include <string>

#include "export/export_path.h"
#include "support/atomic_replace.h"
#include "support/base64.h"
#include "support/random_id.h"

namespace vw::exporting {
namespace {

constexpr std::string_view kCreateTemp = "Could not create temporary export: ";

// Where the disk has no hard links (FAT and exFAT sticks), the previous file is kept as
// a copy instead; FAT holds no file larger than this.
constexpr std::uint64_t kBackupCopyLimit = (std::uint64_t{4} << 30) - 1;

Result<ReplaceOptions> export_options() {
  ReplaceOptions options;
  ASSIGN_OR_RETURN(std::string temp_id, random_uuid());
  ASSIGN_OR_RETURN(std::string backup_id, random_uuid());
  options.temp_name = ".vellumwick-export-" + temp_id + ".tmp";
  options.backup = ReplaceBackup{".vellumwick-export-" + backup_id + ".backup", kBackupCopyLimit};
  options.report_backup_removal = false;
  options.texts.clear_temp = kCreateTemp;
  options.texts.create_temp = kCreateTemp;
  options.texts.write_temp = "Could not write temporary export: ";
  options.texts.clear_backup = "Could not preserve the existing output: ";
  options.texts.preserve = "Could not preserve the existing output: ";
  options.texts.replace = "Could not finalize export: ";
  options.texts.flush_folder = "Exported, but could not flush the folder: ";
  return options;
}

// Writes `bytes` as `name` in the pinned folder `pinned`.
Status replace_in_folder(Fs& fs, int pinned, const std::string& name, std::string_view bytes) {
  auto options = export_options();
  if (!options.ok()) return make_error(std::string(kCreateTemp) + options.error());
  // A path-only descriptor cannot be flushed; "." of it is the same folder, opened so.
  auto folder = fs.open_at(pinned, ".", O_RDONLY | O_DIRECTORY);
  if (!folder.ok()) return make_error(std::string(kCreateTemp) + folder.error());
  Status written = atomic_replace(fs, folder.value().get(), name, bytes, options.value());
  if (!written.ok()) {
    // The names are new for each export, so nothing later would clear what is left.
    ignore_failure(fs.unlink_at(folder.value().get(), options.value().temp_name),
                   "a partial or unrenamed temporary holds nothing the user can use; the "
                   "write's own failure is what the user is told");
  }
  return written;
}

}  // namespace

Result<std::uint64_t> write_export_binary(std::string_view destination,
                                          std::string_view contents_base64, Fs& fs) {
  ASSIGN_OR_RETURN(ExportPath path, parse_export_path(destination));
  // Each pinned chain stays open until the command returns.
  ASSIGN_OR_RETURN(PinnedFolders first, pin_export_path(fs, path, /*folders_allowed=*/false));

  auto decoded = base64_decode(contents_base64, std::numeric_limits<std::size_t>::max());
  if (!decoded.ok()) return make_error("Invalid export data: " + decoded.error());
  const std::string& bytes = decoded.value();
  if (bytes.empty()) return make_error("Export output is empty");

  ASSIGN_OR_RETURN(PinnedFolders prepared, prepare_export_destination(fs, path));
  ASSIGN_OR_RETURN(PinnedFolders second, pin_export_path(fs, path, /*folders_allowed=*/false));
  // The walk stops short of the file's folder only when that folder vanished after it
  // was made.
  if (second.folders.size() != path.folders.size() + 1)
    return make_error(std::string(kCreateTemp) + system_error_text(ENOENT));

  RETURN_IF_ERROR(replace_in_folder(fs, second.folders.back().get(), path.name, bytes));
  return static_cast<std::uint64_t>(bytes.size());
}

}  // namespace vw::exporting
