// Writing and replaying transaction journals.
#include "project/journal.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include <nlohmann/json.hpp>

#include "lib/ipc_json.h"
#include "project/atomic_write.h"
#include "project/paths.h"
#include "project/utf8.h"

namespace vw::project {
namespace {

constexpr std::string_view kJournalFolder = ".vellumwick/transactions";

bool valid_transaction_id(std::string_view id) {
  if (id.empty()) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '-';
  });
}

bool has_json_extension(const std::string& name) {
  std::size_t dot = name.rfind('.');
  return dot != std::string::npos && dot != 0 && name.compare(dot + 1, std::string::npos, "json") == 0;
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
Result<std::vector<ProjectPath>> check_records(Fs& fs, std::string_view root,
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
Status apply_records(Fs& fs, std::string_view root, const std::vector<ProjectRecordWrite>& records) {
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

struct Journal {
  std::string name;
  std::int64_t mtime_ns = 0;
};

Result<std::vector<ProjectRecordWrite>> read_journal(Fs& fs, int folder, const Journal& journal,
                                                     const std::string& full_path) {
  // Never through a link: a journal is always a file that this program wrote.
  ASSIGN_OR_RETURN(Fd file, fs.open_at(folder, journal.name, O_RDONLY | O_NOFOLLOW));
  ASSIGN_OR_RETURN(std::string text, read_all(fs, file.get()));
  if (!is_valid_utf8(text)) return make_error("stream did not contain valid UTF-8");
  auto invalid = [&](const std::string& why) {
    return make_error("Invalid transaction journal " + full_path + ": " + why);
  };
  auto payload = parse_ipc_payload(text);
  if (!payload.ok()) return invalid(payload.error());
  auto records = decode_project_record_write_list(
      payload.value().value, RecordSource{&payload.value().duplicates, ""});
  if (!records.ok()) return invalid(records.error());
  return std::move(records).value();
}

}  // namespace

Status atomic_write_project_records(std::string_view root, std::string_view transaction_id,
                                    const std::vector<ProjectRecordWrite>& records, Fs& fs) {
  if (records.empty()) return {};
  if (!valid_transaction_id(transaction_id))
    return make_error("Invalid project transaction identifier");
  ASSIGN_OR_RETURN(ProjectPath journal,
                   resolve_project_path(fs, root,
                                        std::string(kJournalFolder) + "/" +
                                            std::string(transaction_id) + ".json"));
  RETURN_IF_ERROR(check_records(fs, root, records));
  RETURN_IF_ERROR(replay_pending_journals(fs, root));
  ASSIGN_OR_RETURN(std::string text, serialize(records));
  RETURN_IF_ERROR(write_project_file_atomic(fs, journal, text));
  RETURN_IF_ERROR(apply_records(fs, root, records));

  std::string folder_path = journal.path.substr(0, journal.path.rfind('/'));
  auto folder = fs.open_at(Fs::kCwd, folder_path, O_RDONLY | O_DIRECTORY);
  Status removed = folder.ok() ? remove_journal(fs, folder.value().get(), journal.parts.back())
                               : Status(std::move(folder).take_error());
  if (!removed.ok())
    return make_error("Transaction committed, but its journal could not be cleared: " +
                      removed.error());
  return {};
}

Result<std::uint64_t> recover_project_transactions(std::string_view root, Fs& fs) {
  ASSIGN_OR_RETURN(ProjectPath folder, resolve_project_path(fs, root, kJournalFolder));
  ASSIGN_OR_RETURN(auto st, fs.stat_at(Fs::kCwd, folder.path, /*follow=*/true));
  if (!st) return std::uint64_t{0};
  ASSIGN_OR_RETURN(Fd dir, fs.open_at(Fs::kCwd, folder.path, O_RDONLY | O_DIRECTORY));
  ASSIGN_OR_RETURN(std::vector<DirEntry> entries, fs.list_dir(dir.get()));

  std::vector<Journal> journals;
  for (DirEntry& entry : entries) {
    if (!has_json_extension(entry.name)) continue;
    ASSIGN_OR_RETURN(auto info, fs.stat_at(dir.get(), entry.name, /*follow=*/false));
    if (!info) continue;  // gone since it was listed
    journals.push_back(Journal{std::move(entry.name), info->mtime_ns});
  }
  // Oldest first: a later journal holds the newer contents of the files they share.
  std::sort(journals.begin(), journals.end(), [](const Journal& a, const Journal& b) {
    return a.mtime_ns != b.mtime_ns ? a.mtime_ns < b.mtime_ns : a.name < b.name;
  });

  std::uint64_t replayed = 0;
  for (const Journal& journal : journals) {
    ASSIGN_OR_RETURN(std::vector<ProjectRecordWrite> records,
                     read_journal(fs, dir.get(), journal, folder.path + "/" + journal.name));
    RETURN_IF_ERROR(apply_records(fs, root, records));
    RETURN_IF_ERROR(remove_journal(fs, dir.get(), journal.name));
    ++replayed;
  }
  return replayed;
}

Status replay_pending_journals(Fs& fs, std::string_view root) {
  auto replayed = recover_project_transactions(root, fs);
  if (!replayed.ok()) return std::move(replayed).take_error();
  return {};
}

}  // namespace vw::project
