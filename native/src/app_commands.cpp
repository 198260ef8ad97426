// The program's 32 commands, grouped by the area whose body does the work: the one
// place that binds every area into the command table. An entry is bound by naming its
// body, command<body_function>(...); an entry without one names its record keys'
// types all the same, so that its arguments decode before it answers "not found".
#include "app_commands.h"

#include <cstddef>
#include <iterator>

#include "atlas/commands.h"
#include "export/commands.h"
#include "lib/dispatcher.h"
#include "media/commands.h"
#include "media/records.h"
#include "project/commands.h"
#include "snapshots/commands.h"
#include "workspace/commands.h"

namespace vw {
namespace {

using K = ArgKind;
using R = ResultKind;

// The first key of each entry that works on a project. Keys stand in the order of the body's
// parameters: import_atlas_map lists root and then sourcePath, as its body takes root and then
// source_path. Both are text, so a swap is easily overlooked. The result kind has to fit what the
// body returns: write_export_binary yields a std::uint64_t and is kInteger, inspect_atlas_map a
// std::string and is kString. A record result also gives the record's name as text.
constexpr KeySpec kRoot{"root"};
// Has an argument kind of its own, where kRoot and the other keys given by name alone take the
// default. It is the first key of the study theme commands that import, list and remove;
// inspect_study_theme takes just a path.
constexpr KeySpec kApp{"app", K::kApp};

// clang-format off
constexpr CommandSpec kCommands[] = {
    // Project storage
    command<project::commands::initialize_project>(
        "initialize_project", {kRoot, {"projectJson"}, {"sceneJson"}, {"sessionJson"}}, R::kNull),
    command<project::commands::ensure_new_project>("ensure_new_project", {kRoot}, R::kNull),
    reads_only(command<project::commands::read_project_file>(
        "read_project_file", {kRoot, {"relativePath"}}, R::kString)),
    command<project::commands::write_project_file>(
        "write_project_file", {kRoot, {"relativePath"}, {"contents"}}, R::kNull),
    command<project::commands::delete_project_file>(
        "delete_project_file", {kRoot, {"relativePath"}}, R::kNull),
    reads_only(command<project::commands::list_project_files>(
        "list_project_files", {kRoot}, R::kStringList)),
    command<project::commands::atomic_write_project_files>(
        "atomic_write_project_files",
        {kRoot, {"projectJson"}, {"sceneRelativePath"}, {"sceneJson"}}, R::kNull),
    command<project::commands::atomic_write_project_records>(
        "atomic_write_project_records",
        {kRoot, {"transactionId"}, record_list_key<project::ProjectRecordWrite>("records")},
        R::kNull),
    command<project::commands::recover_project_transactions>(
        "recover_project_transactions", {kRoot}, R::kRecord, "ReplayReport"),
    command<project::commands::prepare_migration>("prepare_migration", {kRoot}, R::kNull),
    command<project::commands::backup_layout_for_migration>(
        "backup_layout_for_migration", {kRoot}, R::kBoolean),
    // Manuscript workspace
    command<workspace::commands::import_project_font>(
        "import_project_font", {kRoot, {"sourcePath"}}, R::kRecord, "ImportedFont"),
    command<workspace::commands::import_project_soundscape>(
        "import_project_soundscape", {kRoot, {"sourcePath"}}, R::kRecord, "ImportedSoundscape"),
    // Media library
    reads_only(command<media::commands::read_project_binary>(
        "read_project_binary", {kRoot, {"relativePath"}}, R::kString)),
    reads_only(command<media::commands::read_project_image_png>(
        "read_project_image_png", {kRoot, {"relativePath"}}, R::kString)),
    command<media::commands::import_project_image>(
        "import_project_image",
        {kRoot, {"sourcePath"}, record_list_key<media::ExistingHash>("existing")}, R::kRecord,
        "MediaAsset"),
    command<media::commands::replace_project_image>(
        "replace_project_image", {kRoot, record_key<media::MediaAsset>("asset"), {"sourcePath"}},
        R::kRecord, "MediaAsset"),
    command<media::commands::delete_project_media>(
        "delete_project_media", {kRoot, record_key<media::MediaAsset>("asset")}, R::kNull),
    reads_only(command<media::commands::inspect_project_media>(
        "inspect_project_media", {kRoot, record_list_key<media::MediaAsset>("assets")},
        R::kRecord, "MediaInspection")),
    command<media::commands::regenerate_project_thumbnail>(
        "regenerate_project_thumbnail", {kRoot, record_key<media::MediaAsset>("asset")},
        R::kRecord, "MediaAsset"),
    command<media::commands::import_paper_texture>(
        "import_paper_texture", {kRoot, {"sourcePath"}}, R::kRecord, "ImportedPaperTexture"),
    command<media::commands::import_project_identity_image>(
        "import_project_identity_image", {kRoot, {"sourcePath"}}, R::kRecord,
        "ImportedIdentityImage"),
    // Study room and study packages
    command("inspect_study_theme", {{"sourcePath"}}, R::kRecord, "StudyManifest"),
    command("import_study_theme", {kApp, {"sourcePath"}}, R::kRecord, "InstalledStudyTheme"),
    command("list_installed_study_themes", {kApp}, R::kRecordList, "InstalledStudyTheme"),
    command("remove_study_theme", {kApp, {"themeId"}}, R::kNull),
    // Story world, atlas and timeline
    command<atlas::commands::import_atlas_map>(
        "import_atlas_map", {kRoot, {"sourcePath"}}, R::kRecord, "ImportedAtlasMap"),
    reads_only(command<atlas::commands::inspect_atlas_map>(
        "inspect_atlas_map", {kRoot, {"relativePath"}}, R::kString)),
    // Book design, Open Book and export
    command<exporting::commands::write_export_binary>(
        "write_export_binary", {{"destination"}, {"contentsBase64"}}, R::kInteger),
    // Writing challenges, snapshots and certificates
    command<snapshots::commands::create_project_snapshot>(
        "create_project_snapshot", {kRoot, {"label"}}, R::kString),
    reads_only(command<snapshots::commands::verify_project_snapshot>(
        "verify_project_snapshot", {kRoot, {"snapshotPath"}}, R::kBoolean)),
    command<snapshots::commands::restore_project_snapshot>(
        "restore_project_snapshot", {kRoot, {"snapshotPath"}}, R::kNull),
};
// clang-format on

constexpr CommandTable kBuiltinTable{kCommands};

// The array takes its size from its entries, so this catches one that is dropped or added by
// accident. A deliberate change has to update the number here. The length bounds below may have to
// move as well: they come from import_atlas_map with 16 characters and
// import_project_identity_image with 29, so a new name of 15 or 30 characters stops the build.
static_assert(std::size(kCommands) == 32);
// The lookup relies on these bounds to refuse other lengths without comparing.
static_assert(kBuiltinTable.min_length() == 16 && kBuiltinTable.max_length() == 29);
// The lambda is evaluated while compiling, so a name used twice stops the build and the check
// costs nothing at run time. Without it, two entries could share a name, and a request by that
// name could not tell them apart.
static_assert(
    [] {
      for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        // Starting after i compares each pair once and never an entry with itself, which would
        // always match. For 32 entries that is 32 × 31 / 2 = 496 comparisons, and for the last
        // entry the loop does not run at all.
        for (std::size_t j = i + 1; j < std::size(kCommands); ++j) {
          if (kCommands[i].name == kCommands[j].name) return false;
        }
      }
      return true;
    }(),
    "command names are unique");

}  // namespace

// The reference stays valid for the whole run, since the table is a constant with static storage.
// It is also built at compile time, so code that runs during the start-up of other files can
// already use it.
const CommandTable& builtin_command_table() { return kBuiltinTable; }

// Ties the general dispatcher to this one table and passes its answer on unchanged. The request is
// taken by mutable reference, as the dispatcher expects it. Because of noexcept, an exception that
// left the dispatcher would end the process instead of reaching the host.
bool dispatch_command(CommandRequest& request) noexcept {
  return dispatch_with_table(kBuiltinTable, request);
}

}  // namespace vw
