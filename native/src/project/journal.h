// The transaction journal: files that must change together are first written whole
// into `.vellumwick/transactions/{id}.json`, then replaced one by one, and the journal
// is removed last. A journal still present at the next opening is replayed.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "lib/command_records.h"
#include "support/fs.h"
#include "support/result.h"

namespace vw::project {

// Writes `records` as one transaction. Steps:
//  1. No records: success, nothing checked or written.
//  2. `transaction_id` must be ASCII letters, digits and "-", at least one: "Invalid
//     project transaction identifier".
//  3. The journal's path and every record's path are resolved (their refusals pass,
//     as does "Could not replace project file: {EISDIR text}" for a record that names
//     a folder) before anything is written, so that a journal can never hold a record
//     that cannot be applied.
//  4. Journals left by earlier failed saves are replayed (their failure is returned),
//     so that none of them can later be replayed over this newer save.
//  5. The journal is written through `write_project_file_atomic`; its failure is
//     returned and no project file has been touched.
//  6. Each record replaces its file in order; the first failure is returned and the
//     journal stays.
//  7. The journal is removed and its folder flushed: "Transaction committed, but its
//     journal could not be cleared: {}".
Status atomic_write_project_records(std::string_view root, std::string_view transaction_id,
                                    const std::vector<ProjectRecordWrite>& records,
                                    Fs& fs = real_fs());

// Replays every journal (a name whose extension is exactly "json") in
// `.vellumwick/transactions`, oldest first by change time, then by name; each is
// applied in full and then removed. The count replayed; 0 without the folder. The
// first journal that fails ends the replay: "Invalid transaction journal {path}: {}"
// when it does not parse, a record write's own text when applying fails (the journal
// stays), the system's text alone when the folder cannot be listed or a journal cannot
// be read or removed.
Result<std::uint64_t> recover_project_transactions(std::string_view root, Fs& fs = real_fs());

// What every later write of a project runs first: replays pending journals, returning
// only the failure.
Status replay_pending_journals(Fs& fs, std::string_view root);

}  // namespace vw::project
