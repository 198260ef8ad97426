// Writing and replaying transaction journals.
#include "project/journal.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

#include "project/atomic_write.h"
#include "project/folders.h"
#include "support/clock.h"
#include "support/json_reader.h"
#include "support/utf8.h"

namespace vw::project {
namespace {

bool valid_transaction_id(std::string_view id) {
  if (id.empty()) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

bool has_json_extension(const std::string& name) {
  std::size_t dot = name.rfind('.');
  return dot != std::string::npos && dot != 0 &&
         name.compare(dot + 1, std::string::npos, "json") == 0;
}

Result<std::string> serialize(const std::vector<ProjectRecordWrite>& records) {
  nlohmann::ordered_json journal = nlohmann::ordered_json::array();
  for (const ProjectRecordWrite& record : records) {
    // nlohmann refuses to write ill-formed UTF-8; say so as a value instead.
    if (!is_valid_utf8(record.relative_path) || !is_valid_utf8(record.contents))
      return make_error("Could not serialize project transaction: the record for '" +
                        lossy_utf8(record.relative_path) + "' is not valid UTF-8");
    nlohmann::ordered_json entry;
    entry["relativePath"] = record.relative_path;
    entry["contents"] = record.contents;
    journal.push_back(std::move(entry));
  }
  return journal.dump(2);
}

// Resolves every record's path and refuses one that names a folder, so that applying
// can fail only on the disk, never on the request.
Result<std::vector<ProjectPath>> check_records(Fs& fs, const ProjectRoot& root,
                                               const std::vector<ProjectRecordWrite>& records) {
  std::vector<ProjectPath> paths;
  paths.reserve(records.size());
  for (const ProjectRecordWrite& record : records) {
    ASSIGN_OR_RETURN(ProjectPath path, resolve_project_path(fs, root, record.relative_path));
    if (path.is_root()) return make_error("Project file has no parent directory");
    ASSIGN_OR_RETURN(auto st, fs.stat_at(Fs::kCwd, path.path, /*follow=*/false));
    if (st && st->kind == FileKind::kDirectory)
      return make_error("Could not replace project file: " + system_error_text(EISDIR));
    paths.push_back(std::move(path));
  }
  return paths;
}

// Replaces each record's file in order; the first failure stops.
Status apply_records(Fs& fs, const ProjectRoot& root,
                     const std::vector<ProjectRecordWrite>& records) {
  for (const ProjectRecordWrite& record : records) {
    ASSIGN_OR_RETURN(ProjectPath path, resolve_project_path(fs, root, record.relative_path));
    RETURN_IF_ERROR(write_project_file_atomic(fs, path, record.contents));
  }
  return {};
}

// Removes a journal and flushes its folder: a removal lost to a power cut would let
// the journal be replayed over saves made after it.
Status remove_journal(Fs& fs, int folder, const std::string& name) {
  RETURN_IF_ERROR(fs.unlink_at(folder, name));
  return fs.fsync(folder);
}

// The project-relative name by which a record's file is blocked: its resolved form,
// so that "./a.json" and "a.json" are one file; the text itself where it does not
// resolve.
std::string file_key(Fs& fs, const ProjectRoot& root, const std::string& relative) {
  auto path = resolve_project_path(fs, root, relative);
  return path.ok() ? path.value().relative() : relative;
}

struct Journal {
  std::string name;
  std::int64_t mtime_ns = 0;
  FileKind kind = FileKind::kFile;
};

// What reading one journal gives: its records, or the reason it is damaged.
struct ReadJournal {
  std::vector<ProjectRecordWrite> records;
  std::string damage;  // non-empty: it cannot be replayed, ever
};

Result<ReadJournal> read_journal(Fs& fs, int folder, const Journal& journal) {
  if (journal.kind != FileKind::kFile) {
    return ReadJournal{{},
                       journal.kind == FileKind::kDirectory ? system_error_text(EISDIR)
                                                            : std::string(kNotRegularFile)};
  }
  // Never through a link: a journal is always a file that this program wrote.
  ASSIGN_OR_RETURN(Fd file, open_regular_for_read(fs, folder, journal.name, O_NOFOLLOW));
  auto text = read_bounded(fs, file.get(), kRecordSizeLimit);
  if (!text.ok()) {
    // read_bounded's own refusal (too large) carries no errno; a failed read does.
    if (text.os_error() != 0) return std::move(text).take_error();
    return ReadJournal{{}, text.error()};
  }
  if (!is_valid_utf8(text.value())) return ReadJournal{{}, "stream did not contain valid UTF-8"};
  auto payload = parse_ipc_payload(text.value());
  if (!payload.ok()) return ReadJournal{{}, payload.error()};
  auto records = decode_record_list<ProjectRecordWrite>(
      payload.value().value, RecordSource{&payload.value().duplicates, ""});
  if (!records.ok()) return ReadJournal{{}, records.error()};
  return ReadJournal{std::move(records).value(), ""};
}

// Renames a damaged journal beside itself to a name that is no longer "*.json"; a
// name already taken (the same journal set aside twice in one second) gets a count.
Result<std::string> set_aside(Fs& fs, int folder, const std::string& name) {
  const std::string base = name + ".damaged-" + utc_compact_stamp(std::chrono::system_clock::now());
  std::string moved = base;
  for (int n = 2;; ++n) {
    ASSIGN_OR_RETURN(auto taken, fs.stat_at(folder, moved, /*follow=*/false));
    if (!taken) break;
    moved = base + "-" + std::to_string(n);
  }
  RETURN_IF_ERROR(fs.rename_at(folder, name, folder, moved));
  ignore_failure(fs.fsync(folder),
                 "should the rename be lost, the journal is only found damaged and set "
                 "aside once more");
  return moved;
}

}  // namespace

void to_json(nlohmann::ordered_json& out, const ReplayReport& report) {
  out = nlohmann::ordered_json::object();
  out["replayed"] = report.replayed;
  out["setAside"] = nlohmann::ordered_json::array();
  for (const SetAsideJournal& entry : report.set_aside) {
    nlohmann::ordered_json item;
    item["journal"] = entry.journal;
    item["movedTo"] = entry.moved_to;
    item["reason"] = entry.reason;
    out["setAside"].push_back(std::move(item));
  }
  out["blocked"] = nlohmann::ordered_json::array();
  for (const BlockedJournal& entry : report.blocked) {
    nlohmann::ordered_json item;
    item["journal"] = entry.journal;
    item["files"] = entry.files;
    item["reason"] = entry.reason;
    out["blocked"].push_back(std::move(item));
  }
}

Status atomic_write_project_records(std::string_view root, std::string_view transaction_id,
                                    const std::vector<ProjectRecordWrite>& records, Fs& fs) {
  if (records.empty()) return {};
  if (!valid_transaction_id(transaction_id))
    return make_error("Invalid project transaction identifier");
  ASSIGN_OR_RETURN(ProjectRoot project, open_project_root(fs, root));
  ASSIGN_OR_RETURN(
      ProjectPath journal,
      resolve_project_path(
          fs, project, std::string(kJournalFolder) + "/" + std::string(transaction_id) + ".json"));
  ASSIGN_OR_RETURN(std::vector<ProjectPath> paths, check_records(fs, project, records));
  ASSIGN_OR_RETURN(ReplayReport pending, replay_pending_journals(fs, project));
  for (const ProjectPath& path : paths) RETURN_IF_ERROR(refuse_blocked(pending, path));
  ASSIGN_OR_RETURN(std::string text, serialize(records));
  RETURN_IF_ERROR(write_project_file_atomic(fs, journal, text));
  RETURN_IF_ERROR(apply_records(fs, project, records));

  auto folder =
      fs.open_beneath(project.dir->get(), std::string(kJournalFolder), O_RDONLY | O_DIRECTORY);
  Status removed = folder.ok() ? remove_journal(fs, folder.value().get(), journal.parts.back())
                               : Status(std::move(folder).take_error());
  if (!removed.ok())
    return make_error("Transaction committed, but its journal could not be cleared: " +
                      removed.error());
  return {};
}

Result<ReplayReport> recover_project_transactions(std::string_view root, Fs& fs) {
  ASSIGN_OR_RETURN(ProjectRoot project, open_project_root(fs, root));
  return replay_pending_journals(fs, project);
}

Result<ReplayReport> replay_pending_journals(Fs& fs, const ProjectRoot& root) {
  ReplayReport report;
  // The path check refuses a journal folder that is a link leading out of the project.
  ASSIGN_OR_RETURN(ProjectPath folder, resolve_project_path(fs, root, kJournalFolder));
  auto opened = fs.open_beneath(folder.dir(), folder.relative(), O_RDONLY | O_DIRECTORY);
  if (!opened.ok() && opened.os_error() == ENOENT) return report;
  if (!opened.ok()) return std::move(opened).take_error();
  Fd dir = std::move(opened).value();
  ASSIGN_OR_RETURN(std::vector<DirEntry> entries, fs.list_dir(dir.get()));

  std::vector<Journal> journals;
  for (DirEntry& entry : entries) {
    if (!has_json_extension(entry.name)) continue;
    ASSIGN_OR_RETURN(auto info, fs.stat_at(dir.get(), entry.name, /*follow=*/false));
    if (!info) continue;  // gone since it was listed
    journals.push_back(Journal{std::move(entry.name), info->mtime_ns, info->kind});
  }
  // Oldest first: a later journal holds the newer contents of the files they share.
  std::sort(journals.begin(), journals.end(), [](const Journal& a, const Journal& b) {
    return a.mtime_ns != b.mtime_ns ? a.mtime_ns < b.mtime_ns : a.name < b.name;
  });

  const std::string prefix = std::string(kJournalFolder) + "/";
  // The files of the journals blocked so far, and which journal blocks each.
  std::vector<std::pair<std::string, std::string>> held;
  for (const Journal& journal : journals) {
    const std::string shown = prefix + lossy_utf8(journal.name);
    ASSIGN_OR_RETURN(ReadJournal read, read_journal(fs, dir.get(), journal));
    if (!read.damage.empty()) {
      auto moved = set_aside(fs, dir.get(), journal.name);
      if (moved.ok()) {
        report.set_aside.push_back({shown, prefix + lossy_utf8(moved.value()), read.damage});
      } else {
        report.blocked.push_back(
            {shown, {}, read.damage + "; it could not be set aside: " + moved.error()});
      }
      continue;
    }

    BlockedJournal entry{shown, {}, ""};
    for (const ProjectRecordWrite& record : read.records) {
      std::string key = file_key(fs, root, record.relative_path);
      if (std::find(entry.files.begin(), entry.files.end(), key) == entry.files.end())
        entry.files.push_back(std::move(key));
    }
    for (const std::string& file : entry.files) {
      auto earlier =
          std::find_if(held.begin(), held.end(), [&](const auto& h) { return h.first == file; });
      if (earlier != held.end()) {
        entry.reason = "Waits for the unfinished save in " + earlier->second;
        break;
      }
    }
    if (entry.reason.empty()) {
      if (Status applied = apply_records(fs, root, read.records); !applied.ok()) {
        entry.reason = applied.error();
      } else if (Status removed = remove_journal(fs, dir.get(), journal.name); !removed.ok()) {
        entry.reason = "Could not clear the journal: " + removed.error();
      } else {
        ++report.replayed;
        continue;
      }
    }
    for (const std::string& file : entry.files) held.emplace_back(file, shown);
    report.blocked.push_back(std::move(entry));
  }
  return report;
}

Status refuse_blocked(const ReplayReport& report, const ProjectPath& path) {
  const std::string relative = path.relative();
  for (const BlockedJournal& journal : report.blocked) {
    if (std::find(journal.files.begin(), journal.files.end(), relative) != journal.files.end())
      return make_error("Could not save " + relative + ": an earlier save of it in " +
                        journal.journal + " could not be completed: " + journal.reason);
  }
  return {};
}

}  // namespace vw::project
