// The transaction journal: files that must change together are first written whole
// into `.vellumwick/transactions/{id}.json`, then replaced one by one, and the journal
// is removed last. A journal still present at the next opening, or before any later
// write, is replayed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/paths.h"
#include "project/records.h"
#include "support/fs.h"
#include "support/result.h"

namespace vw::project {

// Where the journals live, relative to the project root.
inline constexpr std::string_view kJournalFolder = ".vellumwick/transactions";

// A journal that could not be read or parsed, renamed so it is never replayed again.
struct SetAsideJournal {
  std::string journal;   // project-relative, "/"-separated
  std::string moved_to;  // its new name, beside it
  std::string reason;
};

// A journal that parsed but could not be completed. It stays, and the files it names
// cannot be written or deleted while it does: a later save of one of them would
// otherwise be overwritten when the journal is finally replayed.
struct BlockedJournal {
  std::string journal;
  std::vector<std::string> files;  // project-relative, as the journal names them
  std::string reason;
};

struct ReplayReport {
  std::uint64_t replayed = 0;  // journals applied in full and removed
  std::vector<SetAsideJournal> set_aside;
  std::vector<BlockedJournal> blocked;
};

// {"replayed", "setAside": [{"journal", "movedTo", "reason"}], "blocked": [{"journal",
// "files", "reason"}]}, keys in this order.
void to_json(nlohmann::ordered_json& out, const ReplayReport& report);

// Writes `records` as one transaction. Steps:
//  1. No records: success, nothing checked or written.
//  2. `transaction_id` must be ASCII letters, digits and "-", at least one: "Invalid
//     project transaction identifier".
//  3. The journal's path and every record's path are resolved (their refusals pass,
//     as does "Could not replace project file: {EISDIR text}" for a record that names
//     a folder) before anything is written, so that a journal can never hold a record
//     that cannot be applied.
//  4. Journals left by earlier saves are replayed (`replay_pending_journals`), so that
//     none of them can later be replayed over this newer save; a record naming a file
//     of a blocked journal is refused with `refuse_blocked`'s text.
//  5. The journal is written through `write_project_file_atomic`; its failure is
//     returned and no project file has been touched.
//  6. Each record replaces its file in order; the first failure is returned and the
//     journal stays.
//  7. The journal is removed and its folder flushed: "Transaction committed, but its
//     journal could not be cleared: {}".
Status atomic_write_project_records(std::string_view root, std::string_view transaction_id,
                                    const std::vector<ProjectRecordWrite>& records,
                                    Fs& fs = real_fs());

// Resolves the root and replays its pending journals (below).
Result<ReplayReport> recover_project_transactions(std::string_view root, Fs& fs = real_fs());

// Replays every journal (a name whose extension is exactly "json") in
// `.vellumwick/transactions`, oldest first by change time, then by name; nothing
// without the folder. For each journal:
//  - one that is not a regular file, is larger than kRecordSizeLimit, is not UTF-8 or
//    does not parse as a list of records is renamed to "{name}.damaged-{UTC stamp}"
//    and listed in `set_aside` with the reader's reason (where even the rename fails
//    it is listed in `blocked`, naming no file, with both reasons);
//  - one that names a file of a journal already blocked in this replay waits for it
//    (blocked, "Waits for the unfinished save in {journal}"), so journals sharing a
//    file are never applied out of order;
//  - otherwise its records are applied in order and it is removed and counted; when
//    a record fails, or the removal fails ("Could not clear the journal: {}"), it stays
//    and is listed in `blocked` with that text.
// Only a failure to list the folder or to open or read a journal ends the replay, with
// the system's text alone.
Result<ReplayReport> replay_pending_journals(Fs& fs, const ProjectRoot& root);

// Refuses a write or delete of `path` while a blocked journal names it: "Could not
// save {path}: an earlier save of it in {journal} could not be completed: {reason}".
Status refuse_blocked(const ReplayReport& report, const ProjectPath& path);

}  // namespace vw::project
