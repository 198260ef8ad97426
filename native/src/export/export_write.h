// The guarded export write: the one command that writes outside a project. The bytes
// reach the chosen destination through a temporary sibling and, when a file is there
// already, a backup sibling, in a folder pinned open from "/" down.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/fs.h"
#include "support/result.h"

namespace vw::exporting {

// Writes the bytes that `contents_base64` encodes to the absolute path `destination` and
// answers their count. In order, each failure with its exact text:
//  1. the destination is checked and its folders pinned (pin_export_path, no folder as
//     the file): kRefusal, with details for a failed open or look; kNotAFile;
//  2. the contents are decoded: "Invalid export data: {}" (the decoder's reason), and
//     nothing decoded answers "Export output is empty", before any folder is made;
//  3. the missing folders are made and pinned (prepare_export_destination);
//  4. the destination is checked again now that its folders exist;
//  5. the temporary ".vellumwick-export-{uuid}.tmp" is created new, never through a
//     link: "Could not create temporary export: {}";
//  6. all bytes are written and flushed: "Could not write temporary export: {}";
//  7. an existing destination keeps a second name ".vellumwick-export-{uuid}.backup":
//     "Could not preserve the existing output: {}";
//  8. the temporary is renamed onto the destination, replacing whatever entry is there
//     (a link planted meanwhile is replaced, never written through): "Could not
//     finalize export: {}"; the destination then still holds what it held;
//  9. the backup is removed (a failure is ignored: the export is in place), and the
//     folder is flushed so the rename survives a power loss: "Exported, but could not
//     flush the folder: {}".
// Every step from 5 on works relative to the destination's pinned folder, so a folder on
// the way swapped for a link after the check cannot redirect the bytes. A failure leaves
// no temporary behind; folders made in step 3 stay. Every descriptor is closed on
// return, whatever the outcome.
Result<std::uint64_t> write_export_binary(std::string_view destination,
                                          std::string_view contents_base64, Fs& fs);

}  // namespace vw::exporting
