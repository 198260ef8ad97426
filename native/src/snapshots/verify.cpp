// Finding a snapshot folder and checking its manifest and marker, in the order of the
// header's texts. Nothing here writes.
#include <fcntl.h>

#include <cerrno>
#include <cstdint>

#include "snapshots/marker.h"
#include "snapshots/snapshot_commands.h"
#include "support/json_reader.h"
#include "support/utf8.h"

namespace vw::snapshots {
namespace {

// A record of the snapshot read as text, beneath its folder.
Result<std::string> read_text(Fs& fs, int folder, const std::string& name) {
  // The name is opened beneath the snapshot folder's descriptor, and the read is bounded by
  // kRecordSizeLimit, so an oversized record is not loaded whole.
  ASSIGN_OR_RETURN(Fd file, open_regular_beneath(fs, folder, name));
  ASSIGN_OR_RETURN(std::string text, read_bounded(fs, file.get(), project::kRecordSizeLimit));
  if (!is_valid_utf8(text)) return make_error("stream did not contain valid UTF-8");
  return text;
}

// Both separators end the component: "snapshots/a" and "snapshots\a" each give "snapshots". With
// no separator, the whole path is returned; a leading one gives an empty component.
std::string_view first_component(std::string_view path) {
  return path.substr(0, path.find_first_of("/\\"));
}

}  // namespace

// Checks the first component before touching the file system, then resolves and opens the folder.
// The result carries the open descriptor, so the caller's later reads go through that folder
// without looking its path up again.
Result<SnapshotDir> resolve_snapshot_dir(Fs& fs, std::string_view root,
                                         std::string_view snapshot_path) {
  if (first_component(snapshot_path) != kSnapshotsFolder)
    return make_error("Snapshot path must be inside the project snapshots folder");
  SnapshotDir out;
  ASSIGN_OR_RETURN(out.path, project::resolve_project_path(fs, root, snapshot_path));
  auto opened = fs.open_beneath(out.path.dir(), out.path.relative(), O_RDONLY | O_DIRECTORY);
  // O_DIRECTORY makes a regular file at this path fail with ENOTDIR, which is reported like a
  // missing folder. Other failures keep their own error.
  if (!opened.ok() && (opened.os_error() == ENOENT || opened.os_error() == ENOTDIR))
    return make_error("Snapshot folder does not exist");
  if (!opened.ok()) return std::move(opened).take_error();
  out.dir = std::move(opened).value();
  return out;
}

// An unreadable or unparsable record, or a manifest without an unsigned version, is an error. A
// marker that parses but does not carry version 1 gives false instead.
Result<bool> verify_project_snapshot(std::string_view root, std::string_view snapshot_path,
                                     Fs& fs) {
  ASSIGN_OR_RETURN(SnapshotDir snapshot, resolve_snapshot_dir(fs, root, snapshot_path));
  auto manifest_text = read_text(fs, snapshot.dir.get(), "project.json");
  if (!manifest_text.ok())
    return make_error("Snapshot has no readable project manifest: " + manifest_text.error());
  auto manifest = parse_ipc_payload(manifest_text.value());
  if (!manifest.ok())
    return make_error("Snapshot project manifest is invalid: " + manifest.error());
  const nlohmann::json& record = manifest.value().value;
  // nlohmann reads a non-negative whole number without fraction or exponent as
  // unsigned; 5.0, 5e0 and -1 are of other kinds.
  if (!record.is_object() || !record.contains("schemaVersion") ||
      !record["schemaVersion"].is_number_unsigned())
    return make_error("Snapshot project manifest has no schema version");

  auto marker_text = read_text(fs, snapshot.dir.get(), std::string(kMarkerName));
  if (!marker_text.ok()) return make_error("Snapshot marker is missing: " + marker_text.error());
  auto marker = parse_ipc_payload(marker_text.value());
  if (!marker.ok()) return make_error("Snapshot marker is invalid: " + marker.error());
  const nlohmann::json& value = marker.value().value;
  if (!value.is_object() || !value.contains("schemaVersion")) return false;
  // The manifest's version may be any unsigned number, but this one must be the integer 1: 2 and
  // -1 give false, and so does 1.0, which is parsed as a float.
  const nlohmann::json& version = value["schemaVersion"];
  return version.is_number_integer() && version.get<std::int64_t>() == 1;
}

}  // namespace vw::snapshots
