// The crash test's child: saves single records and journaled sets of records in an
// endless loop until the test kills it. Usage: vw_storage_crash_child ROOT SEED.
// Writes one byte to standard output once it starts saving.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "../project_crash_record.h"
#include "project/file_commands.h"
#include "project/journal.h"

using namespace vw::project;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ROOT SEED\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  std::mt19937_64 random(std::strtoull(argv[2], nullptr, 10));
  if (::write(1, "r", 1) != 1) return 2;
  for (;;) {
    std::uint64_t generation = random();
    if (random() % 2 == 0) {
      std::string path = crash::single_path(static_cast<int>(random() % crash::kSingles));
      vw::Status written = write_project_file(root, path, crash::make_record(path, generation));
      if (!written.ok()) {
        std::fprintf(stderr, "%s\n", written.error().c_str());
        return 1;
      }
    } else {
      std::vector<vw::project::ProjectRecordWrite> records;
      for (int i = 0; i < crash::kSetMembers; ++i)
        records.push_back(
            {crash::member_path(i), crash::make_record(crash::member_path(i), generation)});
      vw::Status written =
          atomic_write_project_records(root, "t-" + std::to_string(generation), records);
      if (!written.ok()) {
        std::fprintf(stderr, "%s\n", written.error().c_str());
        return 1;
      }
    }
  }
}
