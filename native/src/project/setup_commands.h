// Commands that lay out a project folder: the standard folder tree of a new project,
// the first layout's initialisation, and the preparation of an old project for
// migration. The last parameter is the file system, so that tests can inject faults.
#pragma once

#include <array>
#include <string_view>

#include "support/fs.h"
#include "support/result.h"

namespace vw::project {

// The 21 standard folders, in the order they are created.
inline constexpr std::array<std::string_view, 21> kStandardFolders = {
    "manuscript/chapters",
    "manuscript/scenes",
    "snapshots",
    ".vellumwick",
    ".vellumwick/transactions",
    "challenges",
    "media/originals",
    "media/thumbnails",
    "layouts",
    "world/characters",
    "world/locations",
    "world/lore",
    "world/magic",
    "book",
    "assets/paper-textures",
    "assets/fonts",
    "assets/audio",
    "assets/covers",
    "assets/emblems",
    "archive",
    "timeline",
};

// Refuses a folder holding project.json ("The selected folder already contains a
// project"), then creates the standard folders in order: "Project folder is not
// writable: {}" at the first that cannot be made. Writes no file.
Status ensure_new_project(std::string_view root, Fs& fs = real_fs());

// Creates the standard folders as `ensure_new_project` does ("Failed migration: {}"),
// without looking at project.json.
Status prepare_migration(std::string_view root, Fs& fs = real_fs());

// false when layouts/layout-overrides.json does not exist; true when
// layouts/layout-overrides.v1-backup.json exists (kept as it is) or once the layout
// file has been copied to it. The copy is written under a temporary name, flushed and
// renamed, so a failed attempt never leaves a partial backup that a later call would
// keep. Failure: "Could not back up the existing layout file: {}".
Result<bool> backup_layout_for_migration(std::string_view root, Fs& fs = real_fs());

// Refuses a folder holding project.json ("This folder already contains project.json;
// open it instead"), then writes project.json, manuscript/scene-sc_001.json and
// .vellumwick/session.json in that order through `write_project_file_atomic`. When
// the scene write fails, project.json is removed again. The first failure's own text.
Status initialize_project(std::string_view root, std::string_view project_json,
                          std::string_view scene_json, std::string_view session_json,
                          Fs& fs = real_fs());

}  // namespace vw::project
