// Project snapshots: what a snapshot holds and leaves out, its name and marker, the
// checks of verification with their texts, restoring, links that loop or lead out,
// names that are not UTF-8, pending journals, and a fault sweep over creation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <regex>

#include "project/journal.h"
#include "project_fixture.h"
#include "snapshots/marker.h"
#include "snapshots/snapshot_commands.h"
#include "support/clock.h"
#include "support/fs.h"
#include "support/json_reader.h"

namespace vw::snapshots {
namespace {

using project::testing::call_command;
using project::testing::get;
using project::testing::present;
using project::testing::put;
using project::testing::TempFolder;
using project::testing::tree;
using std::chrono::system_clock;
namespace sfs = std::filesystem;

// 2026-11-30T21:45:05.120Z.
const system_clock::time_point kMoment =
    system_clock::time_point(std::chrono::milliseconds(1796075105120));
// The folder-name form of kMoment. It has whole seconds only, so the 120 ms are dropped and any
// two moments within 21:45:05 give the same stamp.
constexpr const char* kStamp = "20261130T214505Z";

// Answers the same instant however often it is asked, so the second in a folder name and the time
// in its marker come out equal. The moment is captured by value and does not depend on the
// argument living on.
Clock fixed(system_clock::time_point at) {
  return [at] { return at; };
}

// A small project: records, media, the hidden folder, leftovers that a snapshot leaves
// out and a nested folder named "snapshots".
void make_project(const TempFolder& root) {
  put(root / "project.json", R"({"schemaVersion": 5, "title": "Tide"})");
  put(root / "manuscript/scenes/scene-a.json", "scene a");
  // The length is passed because the bytes contain a NUL: 8 bytes up to the last \n, then \0 and
  // \xff, make 10. Built from the bare literal, the string would end at the NUL, and the copy
  // would not be tested on it.
  put(root / "media/originals/media-1.png", std::string("\x89PNG\r\n\x1a\n\0\xff", 10));
  put(root / ".vellumwick/session.json", "session");
  put(root / "project.json.vellumwick-tmp", "leftover");
  put(root / "manuscript/scenes/scene-a.json.vellumwick-backup", "leftover");
  // Left out although it is not the project's own snapshots folder: kCopied has world/ and
  // world/characters/ but nothing for world/snapshots/.
  put(root / "world/snapshots/x.json", "nested");
  put(root / "world/characters/c.json", "character");
}

// What a snapshot of make_project holds. Folders are listed too, as a path ending in a slash with
// empty contents, so a missing or an extra folder shows up in a comparison as clearly as a file
// does.
const std::map<std::string, std::string> kCopied = {
    {".vellumwick/", ""},
    {".vellumwick/session.json", "session"},
    {"manuscript/", ""},
    {"manuscript/scenes/", ""},
    {"manuscript/scenes/scene-a.json", "scene a"},
    {"media/", ""},
    {"media/originals/", ""},
    {"media/originals/media-1.png", std::string("\x89PNG\r\n\x1a\n\0\xff", 10)},
    {"project.json", R"({"schemaVersion": 5, "title": "Tide"})"},
    {"world/", ""},
    {"world/characters/", ""},
    {"world/characters/c.json", "character"},
};

// The snapshot's tree without its marker.
std::map<std::string, std::string> copied(const sfs::path& snapshot) {
  // Erasing by key does nothing when the marker is absent, so a comparison through this helper
  // says nothing about the marker. Tests that care about it read or verify it separately.
  auto out = tree(snapshot);
  out.erase(std::string(kMarkerName));
  return out;
}

TEST(CreateProjectSnapshot, CopiesTheProjectAndVerifies) {
  TempFolder root;
  make_project(root);
  auto made =
      create_project_snapshot(root.str(), "challenge-activation-1", real_fs(), fixed(kMoment));
  ASSERT_TRUE(made.ok()) << made.error();
  EXPECT_EQ(made.value(), std::string("snapshots/challenge-activation-1-") + kStamp);
  // The maps are compared whole, so a leftover that slipped into the copy fails here just as a
  // lost file does.
  EXPECT_EQ(copied(root / made.value()), kCopied);
  auto verified = verify_project_snapshot(root.str(), made.value());
  ASSERT_TRUE(verified.ok()) << verified.error();
  EXPECT_TRUE(verified.value());
  // The project itself is untouched but for the new folder.
  EXPECT_EQ(get(root / "project.json.vellumwick-tmp"), "leftover");
}

TEST(CreateProjectSnapshot, MarkerBytesExactly) {
  TempFolder root;
  put(root / "project.json", R"({"schemaVersion": 5})");
  const std::string label = "challenge-completion-0f8fad5b-d9cb-469f-a165-70867728950e";
  auto made = create_project_snapshot(root.str(), label, real_fs(), fixed(kMoment));
  ASSERT_TRUE(made.ok()) << made.error();
  // Compared as raw text, not as parsed JSON: the keys stand in alphabetical order without spaces,
  // and the time keeps its milliseconds and ends in +00:00, unlike the folder name, which ends in
  // Z.
  EXPECT_EQ(get(root / made.value() / "SNAPSHOT.json"),
            R"({"createdAt":"2026-11-30T21:45:05.120+00:00","label":")" + label +
                R"(","schemaVersion":1})");
}

TEST(CreateProjectSnapshot, TheMarkerTimeIsTakenAfterTheCopy) {
  TempFolder root;
  put(root / "project.json", R"({"schemaVersion": 5})");
  // One entry for each time the clock may be asked: the first goes into the folder name
  // (21:45:05), the second into the marker (21:45:08.120). A third question would make at() throw,
  // so creation may read the clock at most twice.
  std::vector<system_clock::time_point> times = {kMoment, kMoment + std::chrono::seconds(3)};
  std::size_t asked = 0;
  auto made =
      create_project_snapshot(root.str(), "x", real_fs(), [&] { return times.at(asked++); });
  ASSERT_TRUE(made.ok()) << made.error();
  EXPECT_EQ(made.value(), std::string("snapshots/x-") + kStamp);
  EXPECT_EQ(get(root / made.value() / "SNAPSHOT.json"),
            R"({"createdAt":"2026-11-30T21:45:08.120+00:00","label":"x","schemaVersion":1})");
}

struct OffsetCase {
  std::int64_t nanos;  // past 2026-11-30T21:45:05Z
  const char* text;
};

class MarkerTime : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(MarkerTime, FewestExactFractionDigits) {
  // 1796075105 is the whole second of kMoment. The cast goes to the clock's own tick, so the cases
  // of 1 and 999'999'999 ns hold only where system_clock counts nanoseconds; a coarser tick would
  // cut them off before the formatter saw them.
  const auto at = system_clock::time_point(std::chrono::seconds(1796075105)) +
                  std::chrono::duration_cast<system_clock::duration>(
                      std::chrono::nanoseconds(GetParam().nanos));
  EXPECT_EQ(utc_timestamp_offset(at), GetParam().text);
}

// Fraction digits come in groups of three: none, 3, 6 or 9, the smallest group that loses nothing.
// So 120'000'000 ns gives .120 and not .12, 5'000 ns needs six digits (.000005), and 1 ns needs
// all nine. 999'999'999 ns must not round up to 21:45:06.
INSTANTIATE_TEST_SUITE_P(
    Fractions, MarkerTime,
    ::testing::Values(OffsetCase{0, "2026-11-30T21:45:05+00:00"},
                      OffsetCase{120'000'000, "2026-11-30T21:45:05.120+00:00"},
                      OffsetCase{1'000'000, "2026-11-30T21:45:05.001+00:00"},
                      OffsetCase{123'456'000, "2026-11-30T21:45:05.123456+00:00"},
                      OffsetCase{5'000, "2026-11-30T21:45:05.000005+00:00"},
                      OffsetCase{1, "2026-11-30T21:45:05.000000001+00:00"},
                      OffsetCase{999'999'999, "2026-11-30T21:45:05.999999999+00:00"}));

TEST(CreateProjectSnapshot, LabelRuleComesFirst) {
  TempFolder root;
  put(root / "project.json", R"({"schemaVersion": 5})");
  // The accented label is valid UTF-8, which shows that letters outside ASCII are refused too. The
  // last label is built with its length so that the NUL stays inside it; as a plain literal it
  // would be just "a", which is allowed.
  for (const std::string& label : std::vector<std::string>{
           "", "a b", "a/b", "a.b", "\xC3\xA9t\xC3\xA9", "a\\b", std::string("a\0b", 3)}) {
    auto made = create_project_snapshot(root.str(), label);
    ASSERT_FALSE(made.ok()) << label;
    EXPECT_EQ(made.error(), "Invalid snapshot label");
    // Before the root is looked at.
    EXPECT_EQ(create_project_snapshot("relative/root", label).error(), "Invalid snapshot label");
  }
  // Must stand before the next loop, which does create snapshots: a refused label may not even
  // leave an empty snapshots folder.
  EXPECT_FALSE(present(root / "snapshots"));
  // These run on the real clock and may all fall within one second. They do not collide because
  // each label differs, and with it the folder name.
  for (std::string label :
       {"challenge-activation-0f8fad5b-d9cb-469f-a165-70867728950e", "A_b-9", "_"}) {
    auto made = create_project_snapshot(root.str(), label);
    EXPECT_TRUE(made.ok()) << label << ": " << made.error();
  }
}

TEST(CreateProjectSnapshot, RootTexts) {
  TempFolder root;
  put(root / "file", "x");
  EXPECT_EQ(create_project_snapshot("relative", "a").error(),
            "Project root must be an absolute path");
  // A system failure is passed on with the system's text and error number behind a fixed prefix,
  // while the two cases around it, a relative path and a plain file, have texts of their own.
  EXPECT_EQ(create_project_snapshot((root / "missing").string(), "a").error(),
            "Could not access the project folder: No such file or directory (os error 2)");
  EXPECT_EQ(create_project_snapshot((root / "file").string(), "a").error(),
            "Project root is not a folder");
}

TEST(CreateProjectSnapshot, SameLabelWithinOneSecondIsRefused) {
  TempFolder root;
  put(root / "project.json", R"({"schemaVersion": 5})");
  ASSERT_TRUE(create_project_snapshot(root.str(), "a", real_fs(), fixed(kMoment)).ok());
  const auto before = tree(root.path());
  // 500 ms after 21:45:05.120 is 21:45:05.620, still the same second, so the name is the same and
  // creation must refuse instead of merging into the first snapshot.
  auto again = create_project_snapshot(root.str(), "a", real_fs(),
                                       fixed(kMoment + std::chrono::milliseconds(500)));
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error(), "A snapshot with this label already exists");
  // The refusal leaves the first snapshot and the rest of the project byte for byte as they were.
  EXPECT_EQ(tree(root.path()), before);
  // One full second later the stamp moves to 214506, so the same label is accepted again.
  auto later =
      create_project_snapshot(root.str(), "a", real_fs(), fixed(kMoment + std::chrono::seconds(1)));
  ASSERT_TRUE(later.ok()) << later.error();
  EXPECT_EQ(later.value(), "snapshots/a-20261130T214506Z");
  // Anything at the path counts, a file as well.
  put(root / "snapshots/b-20261130T214505Z", "not a snapshot");
  EXPECT_EQ(create_project_snapshot(root.str(), "b", real_fs(), fixed(kMoment)).error(),
            "A snapshot with this label already exists");
}

TEST(CreateProjectSnapshot, ThroughTheCommandTable) {
  TempFolder root;
  make_project(root);
  // dump() adds the quotes and escapes the path, so r can be spliced into the JSON arguments as a
  // complete string value.
  const std::string r = nlohmann::json(root.str()).dump();
  CommandReply made =
      call_command("create_project_snapshot", R"({"root":)" + r + R"(,"label":"x"})");
  ASSERT_TRUE(made.ok) << made.value.dump();
  const std::string path = made.value.get<std::string>();
  // The command table offers no way to pass a clock here, so the stamp is real time and only its
  // shape can be checked.
  EXPECT_TRUE(std::regex_match(path, std::regex("snapshots/x-[0-9]{8}T[0-9]{6}Z")));
  const std::string marker = *get(root / path / "SNAPSHOT.json");
  // The optional group accepts the fraction lengths that the MarkerTime cases show: none, 3, 6 or
  // 9 digits. Real time can land on any of them, so a fixed length would fail now and then.
  EXPECT_TRUE(std::regex_match(
      marker,
      std::regex(R"(\{"createdAt":"[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2})"
                 R"((\.[0-9]{3}|\.[0-9]{6}|\.[0-9]{9})?\+00:00","label":"x","schemaVersion":1\})")))
      << marker;
  CommandReply verified = call_command("verify_project_snapshot",
                                       R"({"root":)" + r + R"(,"snapshotPath":")" + path + "\"}");
  EXPECT_EQ(verified.value.dump(), "true");
  CommandReply restored = call_command("restore_project_snapshot",
                                       R"({"root":)" + r + R"(,"snapshotPath":")" + path + "\"}");
  ASSERT_TRUE(restored.ok) << restored.value.dump();
  // Restoring has no result to report, so success is a JSON null.
  EXPECT_TRUE(restored.value.is_null());
}

// ---- verification -------------------------------------------------------------

std::string parse_error(const std::string& text) {
  // Asks the JSON parser for its own message on the same text, so the cases below follow the
  // parser's wording. They hold only while verification passes that message on unchanged after its
  // prefix.
  auto parsed = parse_ipc_payload(text);
  EXPECT_FALSE(parsed.ok());
  return parsed.ok() ? "" : parsed.error();
}

// One broken or unusual snapshot and the answer it must get. An absent optional means the file is
// not written at all, while an empty string writes an empty file: MarkerMissing and MarkerEmpty
// expect different errors.
struct VerifyCase {
  // Becomes part of the test's name through the lambda at the instantiation, so it must be unique
  // in the list and made only of letters, digits and underscores.
  const char* name;
  std::optional<std::string> manifest;  // absent: no project.json
  std::optional<std::string> marker;    // absent: no SNAPSHOT.json
  std::string expected;                 // "true", "false" or the error text
};

// GoogleTest finds this by argument lookup and prints the case's name. Without it a failure would
// show the struct as raw bytes. It has to stay in the same namespace as VerifyCase.
void PrintTo(const VerifyCase& c, std::ostream* out) { *out << c.name; }

const std::string kGoodMarker =
    R"({"createdAt":"2026-11-30T21:45:05+00:00","label":"x","schemaVersion":1})";
const std::string kNoFile = "No such file or directory (os error 2)";

// Each case spoils only one of the two files, so its text can come from that file alone. The
// manifest needs a non-negative integer version, written without fraction or exponent: 0 passes,
// while 5.0, 5e0, -1 and "5" are errors. The marker is judged differently: a missing or unparsable
// one is an error, but one that parses without the integer version 1 gives a plain false.
// MarkerTorn keeps 40 characters, up to the closing quote of the createdAt value, so the object is
// never closed.
std::vector<VerifyCase> verify_cases() {
  const std::string manifest = R"({"schemaVersion": 5})";
  return {
      {"Whole", manifest, kGoodMarker, "true"},
      {"ManifestWithAddedKeys", R"({"schemaVersion": 0, "title": "x", "more": [1]})", kGoodMarker,
       "true"},
      {"MarkerWithAnAddedKey", manifest,
       R"({"createdAt":"x","label":"other","schemaVersion":1,"note":"added"})", "true"},
      {"MarkerOfOnlyItsVersion", manifest, R"({"schemaVersion":1})", "true"},
      {"ManifestMissing", std::nullopt, kGoodMarker,
       "Snapshot has no readable project manifest: " + kNoFile},
      {"ManifestNotUtf8", std::string("{\"schemaVersion\": 5, \"t\": \"\xff\"}"), kGoodMarker,
       "Snapshot has no readable project manifest: stream did not contain valid UTF-8"},
      {"ManifestNotJson", "{\"schemaVersion\": 5", kGoodMarker,
       "Snapshot project manifest is invalid: " + parse_error("{\"schemaVersion\": 5")},
      {"ManifestWithTrailingText", manifest + " x", kGoodMarker,
       "Snapshot project manifest is invalid: " + parse_error(manifest + " x")},
      {"ManifestVersionWithFraction", R"({"schemaVersion": 5.0})", kGoodMarker,
       "Snapshot project manifest has no schema version"},
      {"ManifestVersionWithExponent", R"({"schemaVersion": 5e0})", kGoodMarker,
       "Snapshot project manifest has no schema version"},
      {"ManifestVersionNegative", R"({"schemaVersion": -1})", kGoodMarker,
       "Snapshot project manifest has no schema version"},
      {"ManifestVersionText", R"({"schemaVersion": "5"})", kGoodMarker,
       "Snapshot project manifest has no schema version"},
      {"ManifestWithoutVersion", R"({"title": "x"})", kGoodMarker,
       "Snapshot project manifest has no schema version"},
      {"ManifestNotAnObject", "[5]", kGoodMarker,
       "Snapshot project manifest has no schema version"},
      {"MarkerMissing", manifest, std::nullopt, "Snapshot marker is missing: " + kNoFile},
      {"MarkerEmpty", manifest, "", "Snapshot marker is invalid: " + parse_error("")},
      {"MarkerTorn", manifest, kGoodMarker.substr(0, 40),
       "Snapshot marker is invalid: " + parse_error(kGoodMarker.substr(0, 40))},
      {"MarkerVersion2", manifest, R"({"schemaVersion":2})", "false"},
      {"MarkerVersionWithFraction", manifest, R"({"schemaVersion":1.0})", "false"},
      {"MarkerVersionText", manifest, R"({"schemaVersion":"1"})", "false"},
      {"MarkerWithoutVersion", manifest, R"({"label":"x"})", "false"},
      {"MarkerNotAnObject", manifest, "[1]", "false"},
  };
}

class VerifyProjectSnapshot : public ::testing::TestWithParam<VerifyCase> {};

TEST_P(VerifyProjectSnapshot, AnswersOrFailsWithItsText) {
  TempFolder root;
  const sfs::path snapshot = root / "snapshots/x-20261130T214505Z";
  sfs::create_directories(snapshot);
  if (GetParam().manifest) put(snapshot / "project.json", *GetParam().manifest);
  if (GetParam().marker) put(snapshot / "SNAPSHOT.json", *GetParam().marker);
  const auto before = tree(root.path());
  auto verified = verify_project_snapshot(root.str(), "snapshots/x-20261130T214505Z");
  // Folds the three outcomes, true, false and an error, into one string, so that a case can tell a
  // false answer from a refusal.
  const std::string got = verified.ok() ? (verified.value() ? "true" : "false") : verified.error();
  EXPECT_EQ(got, GetParam().expected);
  EXPECT_EQ(tree(root.path()), before) << "verification wrote";
}

INSTANTIATE_TEST_SUITE_P(Cases, VerifyProjectSnapshot, ::testing::ValuesIn(verify_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VerifyProjectSnapshotPath, Texts) {
  TempFolder root;
  put(root / "project.json", R"({"schemaVersion": 5})");
  put(root / "snapshots/file", "x");
  const std::string inside = "Snapshot path must be inside the project snapshots folder";
  const std::string missing = "Snapshot folder does not exist";
  // The path is judged as written: "./snapshots/x" is refused although it would lead to the same
  // place, and "snapshotsx/y" shows that the whole first name must match, not just its beginning.
  // A ".." after a valid start gets the text for leaving the project. A backslash counts as a
  // separator, so "snapshots\none" passes the folder rule and fails only because nothing is there.
  // A plain file gets the same text as a missing folder.
  const std::pair<std::string, std::string> cases[] = {
      {"./snapshots/x", inside},
      {"media", inside},
      {"", inside},
      {"/snapshots/x", inside},
      {"snapshotsx/y", inside},
      {"snapshots/../x", std::string(project::kPathOutsideProject)},
      {"snapshots/../../x", std::string(project::kPathOutsideProject)},
      {"snapshots/none", missing},
      {"snapshots/file", missing},
      {"snapshots\\none", missing},
  };
  for (const auto& [path, text] : cases) {
    auto verified = verify_project_snapshot(root.str(), path);
    ASSERT_FALSE(verified.ok()) << path;
    EXPECT_EQ(verified.error(), text) << path;
  }
  EXPECT_EQ(verify_project_snapshot("relative", "snapshots/x").error(),
            std::string(project::kInvalidProjectFolder));
}

// ---- restoring ------------------------------------------------------------------

std::vector<std::string> snapshot_names(const TempFolder& root) {
  std::vector<std::string> names;
  for (const auto& entry : sfs::directory_iterator(root / "snapshots"))
    names.push_back(entry.path().filename().string());
  // Directory order is unspecified. Sorted, "a-..." comes before "pre-restore-...", which lets the
  // restore test address the two snapshots by index.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RestoreProjectSnapshot, GivesBackTheSnapshotsBytesAndKeepsWhatItLacks) {
  TempFolder root;
  make_project(root);
  auto made = create_project_snapshot(root.str(), "a", real_fs(), fixed(kMoment));
  ASSERT_TRUE(made.ok()) << made.error();
  put(root / "project.json", R"({"schemaVersion": 5, "title": "Changed", "scenes": ["b"]})");
  put(root / "manuscript/scenes/scene-b.json", "scene b, added later");
  sfs::remove(root / "media/originals/media-1.png");
  put(root / ".vellumwick/session.json", "session, later");
  // Taken after the last edit and before the restore, because this is the state that the safety
  // snapshot has to hold.
  const auto changed = tree(root.path());

  Status restored = restore_project_snapshot(root.str(), made.value());
  ASSERT_TRUE(restored.ok()) << restored.error();
  // Checks only what the snapshot had. Files added since then may remain, so the whole trees are
  // not compared.
  for (const auto& [path, bytes] : kCopied) {
    EXPECT_EQ(tree(root.path())[path], bytes) << path;
  }
  EXPECT_EQ(get(root / "manuscript/scenes/scene-b.json"), "scene b, added later");
  // A leftover temporary is cleared by the next replacement of its file, as every save
  // clears it.
  EXPECT_FALSE(present(root / "project.json.vellumwick-tmp"));
  // The marker belongs to the snapshot and is not a project file, so it must not be restored along
  // with the rest.
  EXPECT_FALSE(present(root / "SNAPSHOT.json"));
  EXPECT_FALSE(present(root / "manuscript/scenes/scene-a.json.vellumwick-tmp"));

  // One more snapshot, the safety one, holding the project as it was before.
  const auto names = snapshot_names(root);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], std::string("a-") + kStamp);
  // The 32 hex digits are made afresh by the restore, which runs on the real clock, so only the
  // shape of the name can be checked.
  EXPECT_TRUE(std::regex_match(names[1], std::regex("pre-restore-[0-9a-f]{32}-[0-9]{8}T[0-9]{6}Z")))
      << names[1];
  auto safety = verify_project_snapshot(root.str(), "snapshots/" + names[1]);
  ASSERT_TRUE(safety.ok()) << safety.error();
  EXPECT_TRUE(safety.value());
  std::map<std::string, std::string> expected;
  // Applies the copy's own exclusions to the earlier tree: the project's snapshots, the nested
  // world/snapshots, and leftovers. The dash in "vellumwick-" matters: it matches the suffixes
  // -tmp and -backup but not the folder .vellumwick/, which is copied. The deleted image is absent
  // from the expected tree, while scene-b.json is in it.
  for (const auto& [path, bytes] : changed)
    if (path.rfind("snapshots", 0) != 0 && path.find("vellumwick-") == std::string::npos &&
        path.rfind("world/snapshots", 0) != 0)
      expected[path] = bytes;
  EXPECT_EQ(copied(root / "snapshots" / names[1]), expected);
  // The snapshot restored from is as it was.
  EXPECT_EQ(copied(root / made.value()), kCopied);
}

TEST(RestoreProjectSnapshot, AnUnverifiedSnapshotRestoresNothing) {
  TempFolder root;
  put(root / "project.json", R"({"schemaVersion": 5, "title": "now"})");
  put(root / "snapshots/s/project.json", R"({"schemaVersion": 5, "title": "then"})");
  put(root / "snapshots/s/SNAPSHOT.json", R"({"schemaVersion":2})");
  put(root / "snapshots/t/project.json", R"({"schemaVersion": 5, "title": "then"})");
  const auto before = tree(root.path());
  // Folder s has a readable marker with version 2, so verification answers false and the restore
  // supplies its own text. Folder t has no marker, so verification's error is passed on as it is.
  EXPECT_EQ(restore_project_snapshot(root.str(), "snapshots/s").error(),
            "Snapshot verification failed");
  EXPECT_EQ(restore_project_snapshot(root.str(), "snapshots/t").error(),
            "Snapshot marker is missing: " + kNoFile);
  EXPECT_EQ(restore_project_snapshot(root.str(), "media").error(),
            "Snapshot path must be inside the project snapshots folder");
  // The snapshots folder is part of the comparison, so this also shows that no safety snapshot is
  // made until the source has been verified.
  EXPECT_EQ(tree(root.path()), before);
}

TEST(RestoreProjectSnapshot, AFolderWhereTheSnapshotHasAFileStopsWithTheSystemsText) {
  TempFolder root;
  put(root / "project.json", R"({"schemaVersion": 5})");
  put(root / "notes", "a file in the snapshot");
  auto made = create_project_snapshot(root.str(), "a");
  ASSERT_TRUE(made.ok()) << made.error();
  sfs::remove(root / "notes");
  put(root / "notes/inside.txt", "now a folder");
  Status restored = restore_project_snapshot(root.str(), made.value());
  ASSERT_FALSE(restored.ok());
  // The bare system text, without the prefixes that creation puts before its failures.
  EXPECT_EQ(restored.error(), "Is a directory (os error 21)");
  EXPECT_EQ(get(root / "notes/inside.txt"), "now a folder");
}

TEST(RestoreProjectSnapshot, NeverWritesThroughALinkThatLeadsOutOfTheProject) {
  TempFolder root;
  TempFolder outside;
  put(outside / "media/a.png", "outside, untouched");
  put(outside / "elsewhere.json", "outside, untouched");
  put(root / "project.json", R"({"schemaVersion": 5})");
  put(root / "notes.json", "notes then");
  put(root / "media/a.png", "a then");
  auto made = create_project_snapshot(root.str(), "a");
  ASSERT_TRUE(made.ok()) << made.error();
  // A file of the project that became a link out: replaced by a file, the target untouched.
  sfs::remove(root / "notes.json");
  sfs::create_symlink(outside / "elsewhere.json", root / "notes.json");
  // The real folder has to go first, since a link cannot be created under a name that is taken.
  // Unlike notes.json, where the link is the last name in the path, this link is a folder on the
  // way to media/a.png: writing through it would land in the outside folder, so the restore has to
  // stop.
  sfs::remove_all(root / "media");
  sfs::create_directory_symlink(outside / "media", root / "media");
  Status restored = restore_project_snapshot(root.str(), made.value());
  ASSERT_FALSE(restored.ok());
  EXPECT_EQ(restored.error(), system_error_text(EXDEV));
  EXPECT_EQ(get(outside / "media/a.png"), "outside, untouched");
  EXPECT_EQ(get(outside / "elsewhere.json"), "outside, untouched");
}

// ---- links and names --------------------------------------------------------------

TEST(CreateProjectSnapshot, LinksAreFollowedOnlyInsideTheProjectAndLoopsEnd) {
  TempFolder root;
  TempFolder outside;
  put(outside / "secret.txt", "outside the project");
  put(root / "project.json", R"({"schemaVersion": 5})");
  put(root / "world/c.json", "character");
  // A relative target is resolved from the folder that holds the link, so ".." in world is the
  // project root. Followed without a check for loops, it would copy the project into itself
  // without end.
  sfs::create_directory_symlink("..", root / "world/up");              // back to the root
  sfs::create_directory_symlink(".", root / "world/here");             // to itself
  sfs::create_directory_symlink(outside.path(), root / "world/away");  // out of the project
  sfs::create_symlink(outside / "secret.txt", root / "world/secret.txt");
  sfs::create_directory_symlink("world", root / "media");    // inside: copied as a folder
  sfs::create_symlink("project.json", root / "alias.json");  // inside: copied as a file
  // A link to nothing, and the pair below that points at each other, cannot be resolved. They are
  // left out, and the creation must still succeed.
  sfs::create_symlink("nothing", root / "dangling");
  sfs::create_symlink("loop-b", root / "loop-a");
  sfs::create_symlink("loop-a", root / "loop-b");
  sfs::create_directory(root / "snapshots");
  // Stands for an earlier snapshot. The link made next reaches it through world, so leaving out
  // the folder only by its place at the root would still let old snapshots into the new one.
  put(root / "snapshots/old/project.json", "an older snapshot");
  sfs::create_directory_symlink("../snapshots", root / "world/into-snapshots");
  // Together with the links that lead out, this shows that the place a link resolves to decides,
  // not whether its target is written as an absolute path.
  sfs::create_symlink(root / "project.json", root / "absolute.json");  // absolute, inside

  auto made = create_project_snapshot(root.str(), "a");
  ASSERT_TRUE(made.ok()) << made.error();
  // world/up leads back to the root and world/here to world itself, both folders being
  // copied at that moment: loops, left out. Through media, world is copied once more,
  // its own links again left out.
  const std::map<std::string, std::string> expected = {
      {"absolute.json", R"({"schemaVersion": 5})"},
      {"alias.json", R"({"schemaVersion": 5})"},
      {"media/", ""},
      {"media/c.json", "character"},
      {"project.json", R"({"schemaVersion": 5})"},
      {"world/", ""},
      {"world/c.json", "character"},
  };
  EXPECT_EQ(copied(root / made.value()), expected);
  // The iterator does not descend into linked folders, and is_symlink looks at the entry itself,
  // so a link that was copied as a link would be seen here even if its target were valid.
  for (const auto& entry : sfs::recursive_directory_iterator(root / made.value()))
    EXPECT_FALSE(entry.is_symlink()) << entry.path();
  EXPECT_TRUE(verify_project_snapshot(root.str(), made.value()).value());
}

TEST(CreateProjectSnapshot, NamesThatAreNotUtf8AreCopiedByteForByte) {
  TempFolder root;
  // The bytes \xff and \xfe never occur in UTF-8, and in the folder's name \xc3 announces a second
  // byte that "(" cannot be. A step that converted names to text would fail or change them.
  const std::string file = "scene-\xff\xfe.json";
  const std::string folder = "\xc3(";
  put(root / "project.json", R"({"schemaVersion": 5})");
  put(root / folder / file, "bytes");
  auto made = create_project_snapshot(root.str(), "a");
  ASSERT_TRUE(made.ok()) << made.error();
  EXPECT_EQ(get(root / made.value() / folder / file), "bytes");
  // Three entries: project.json, the folder and the file in it. A second, altered spelling of a
  // name would raise the count.
  EXPECT_EQ(copied(root / made.value()).size(), 3u);

  put(root / folder / file, "changed");
  ASSERT_TRUE(restore_project_snapshot(root.str(), made.value()).ok());
  EXPECT_EQ(get(root / folder / file), "bytes");
}

// ---- journals ---------------------------------------------------------------------

void put_journal(const TempFolder& root, const std::string& name, const std::string& path,
                 const std::string& contents) {
  // A journal is an array of records, each with a path and the full contents to write there.
  // json::array keeps the outer braces an array even with a single record, while the inner pairs
  // become an object.
  put(root / std::string(project::kJournalFolder) / name,
      nlohmann::json::array({{{"relativePath", path}, {"contents", contents}}}).dump());
}

TEST(RestoreProjectSnapshot, PendingJournalsAreReplayedFirstAndNoneIsRestored) {
  TempFolder root;
  put(root / "project.json", R"({"schemaVersion": 5, "title": "then"})");
  put(root / "manuscript/scenes/a.json", "a then");
  auto made = create_project_snapshot(root.str(), "a");
  ASSERT_TRUE(made.ok()) << made.error();
  // A journal inside the snapshot, from a save that was under way when it was taken.
  put(root / made.value() / std::string(project::kJournalFolder) / "old.json",
      nlohmann::json::array({{{"relativePath", "manuscript/scenes/a.json"}, {"contents", "stale"}}})
          .dump());
  // An interrupted save in the project now: replayed before the safety snapshot.
  put_journal(root, "now.json", "manuscript/scenes/a.json", "a from the interrupted save");

  // Three versions of a.json compete here: "a then" in the snapshot, "stale" in the snapshot's
  // journal and the interrupted save in the project's journal. The replay has to come first, then
  // the safety snapshot, then the restore; in another order the safety snapshot would miss the
  // interrupted save, or a later replay would overwrite the restored file.
  ASSERT_TRUE(restore_project_snapshot(root.str(), made.value()).ok());
  EXPECT_EQ(get(root / "manuscript/scenes/a.json"), "a then");
  // Checked before reopening, because reopening replays and clears journals itself and would hide
  // one that the restore had left.
  EXPECT_TRUE(sfs::is_empty(root / std::string(project::kJournalFolder)));
  auto reopened = project::recover_project_transactions(root.str());
  ASSERT_TRUE(reopened.ok());
  // Had old.json been restored into the project, this would count one replay and the file would
  // read "stale".
  EXPECT_EQ(reopened.value().replayed, 0u);
  EXPECT_EQ(get(root / "manuscript/scenes/a.json"), "a then");
  // The safety snapshot holds the interrupted save whole.
  for (const std::string& name : snapshot_names(root)) {
    if (name.rfind("pre-restore-", 0) == 0) {
      EXPECT_EQ(get(root / "snapshots" / name / "manuscript/scenes/a.json"),
                "a from the interrupted save");
    }
  }
}

TEST(RestoreProjectSnapshot, AJournalThatCannotBeCompletedRefusesTheRestore) {
  TempFolder root;
  put(root / "project.json", R"({"schemaVersion": 5})");
  put(root / "world/c.json", "c");
  auto made = create_project_snapshot(root.str(), "a");
  ASSERT_TRUE(made.ok()) << made.error();
  // The record names world, which is a folder, so no file can be put in its place and the replay
  // fails on every attempt.
  put_journal(root, "t.json", "world", "a record where a folder stands");
  const auto before = tree(root.path());
  Status restored = restore_project_snapshot(root.str(), made.value());
  ASSERT_FALSE(restored.ok());
  EXPECT_EQ(restored.error(),
            "Could not restore the snapshot: an unfinished save in .vellumwick/transactions/t.json "
            "could not be completed: Could not replace project file: Is a directory (os error 21)");
  // The journal itself is still there and no safety snapshot was added: the restore stops before
  // its first write.
  EXPECT_EQ(tree(root.path()), before);
}

TEST(CreateProjectSnapshot, APendingJournalIsReplayedBeforeTheCopy) {
  TempFolder root;
  put(root / "project.json", R"({"schemaVersion": 5})");
  put(root / "manuscript/scenes/a.json", "old");
  put_journal(root, "t.json", "manuscript/scenes/a.json", "new");
  auto made = create_project_snapshot(root.str(), "a");
  ASSERT_TRUE(made.ok()) << made.error();
  EXPECT_EQ(get(root / made.value() / "manuscript/scenes/a.json"), "new");
  // is_empty throws on a missing path, so this checks two things: the journal folder is copied,
  // and the journal was already gone from it when the copy began.
  EXPECT_TRUE(sfs::is_empty(root / made.value() / std::string(project::kJournalFolder)));
}

// ---- faults -----------------------------------------------------------------------

// A fault at each step of a creation in turn: the reply names it, a failed copy leaves
// no folder, and nothing verifies but a finished snapshot.
TEST(CreateProjectSnapshot, FaultSweep) {
  // Each round starts from a fresh project and fails one call further on. If a creation makes 40
  // calls, rounds 1 to 40 each hit a fault and round 41 hits none; that round must succeed, and it
  // ends the loop.
  for (std::uint64_t nth = 1;; ++nth) {
    SCOPED_TRACE("fault at call " + std::to_string(nth));
    TempFolder root;
    make_project(root);
    FaultFs faults(real_fs());
    faults.fail_nth(nth, EIO);
    auto made = create_project_snapshot(root.str(), "a", faults, fixed(kMoment));
    const bool injected = faults.injected() > 0;
    const std::string path = std::string("snapshots/a-") + kStamp;
    // A creation may succeed in spite of the fault, when the failed call was one it can do
    // without. The copy must then still be complete.
    if (made.ok()) {
      EXPECT_EQ(copied(root / path), kCopied);
    } else {
      const std::string& text = made.error();
      const bool copy_failed = text.rfind("Could not create project snapshot: ", 0) == 0;
      const bool marker_failed = text.rfind("Could not write snapshot manifest: ", 0) == 0;
      const bool root_failed = text.rfind("Could not access the project folder: ", 0) == 0 ||
                               text.rfind("Invalid project folder: ", 0) == 0;
      EXPECT_TRUE(copy_failed || marker_failed || root_failed) << text;
      // Only a failed copy promises to remove its folder. After a failed marker write the folder
      // may remain, which is why the verification below has to refuse it.
      if (copy_failed) {
        EXPECT_FALSE(present(root / path)) << text;
      }
      auto verified = verify_project_snapshot(root.str(), path);
      EXPECT_FALSE(verified.ok() && verified.value()) << "an unfinished snapshot verifies";
    }
    if (!injected) {
      EXPECT_TRUE(made.ok());
      break;
    }
    if (::testing::Test::HasFailure()) break;
  }
}

// Files cross through the layer's streaming copy, never read whole.
TEST(CreateProjectSnapshot, FilesAreStreamedThroughTheFileSystemLayer) {
  TempFolder root;
  put(root / "project.json", R"({"schemaVersion": 5})");
  put(root / "media/big.bin", std::string(3 * 1024 * 1024, 'x'));
  // No fault is set, so this passes the calls through and only records them.
  FaultFs counted(real_fs());
  ASSERT_TRUE(create_project_snapshot(root.str(), "a", counted).ok());
  const auto& calls = counted.calls();
  // One copy for each of the two files at least. No read may appear at all, so even the small
  // project.json has to go through the streaming copy.
  EXPECT_GE(std::count(calls.begin(), calls.end(), FsOp::kCopy), 2);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), FsOp::kRead), 0);
}

}  // namespace
}  // namespace vw::snapshots
