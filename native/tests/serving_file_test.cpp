// The file protocol's reads: what is not a regular file is refused at once, a range
// streams in chunks through the file-system layer, and a failed read is reported.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "host/serving.h"
#include "support/fs.h"

namespace vw::host {
namespace {

using namespace std::chrono_literals;

// Serves real files from a scratch folder through `serve_file` and takes the body from
// `response.file` by repeated `read_next` calls. A refusal comes back as a 404 with the reason as
// its body, while a failure after the answer has begun comes from `read_next`. Where a test counts
// or breaks file operations, it passes a `FaultFs` around the real file system, and keeps it alive
// while the body is read.
class ServingFile : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of one another's folder.
    // Tests within one process share the name, so the folder is emptied before use.
    dir_ = testing::TempDir() + "vw-serving-file-" + std::to_string(getpid());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string write_file(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::string dir_;
};

// A known pattern, so that a chunk from the wrong offset shows.
std::string pattern(size_t size) {
  std::string out(size, '\0');
  // The letters step by 7, with one extra step every 251 bytes, so the 26-letter cycle shifts:
  // byte 0 is 'a', byte 1 is 'h', and byte 251 is 'q' where the plain cycle would give 'p'.
  for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return out;
}

size_t reads_in(const FaultFs& fs) {
  return static_cast<size_t>(std::count(fs.calls().begin(), fs.calls().end(), FsOp::kRead));
}

TEST_F(ServingFile, WhatIsNotARegularFileIsRefusedAtOnce) {
  const std::string fifo = dir_ + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {fifo, "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {dir_, "Is a directory (os error 21)"},
  };
  for (const auto& c : cases) {
    // Opening a pipe for reading can block until a writer appears, so the call runs on its own
    // thread and the test waits for a limited time.
    auto served = std::async(std::launch::async, [&] { return serve_file(c.path, std::nullopt); });
    if (served.wait_for(10s) != std::future_status::ready) {
      ADD_FAILURE() << c.path << " was waited on";
      // A writer lets the waiting open go on, so the test can end.
      close(open(fifo.c_str(), O_WRONLY));
      // Leaving this round destroys `served`, and a future from `std::async` waits there for its
      // task to finish; the blocked open must therefore be released first.
      continue;
    }
    const ServedResponse response = served.get();
    EXPECT_EQ(response.status, 404) << c.path;
    EXPECT_EQ(response.body, c.reason) << c.path;
    EXPECT_FALSE(response.file) << c.path;
  }
}

TEST_F(ServingFile, ALargeRangeIsReadInChunksOnlyAsItGoesOut) {
  // From byte 100 on, three chunks less 83 bytes remain, so the reads start off the chunk
  // boundaries and the last one is short.
  const std::string bytes = pattern(3 * kFileChunkSize + 17);
  const std::string path = write_file("long.ogg", bytes);
  FaultFs fs(real_fs());
  ServedResponse response = serve_file(path, "bytes=100-", fs);
  ASSERT_TRUE(response.file);
  EXPECT_EQ(response.status, 206);
  EXPECT_EQ(reads_in(fs), 0u) << "nothing is read before the body is taken";

  std::string got;
  std::string buffer(kFileChunkSize, '\0');
  for (;;) {
    Result<size_t> n = response.file->read_next(buffer.data(), buffer.size());
    ASSERT_TRUE(n.ok()) << n.error();
    // Zero marks the end of the range, not a failure; failures arrive as an error result.
    if (n.value() == 0) break;
    got.append(buffer.data(), n.value());
  }
  EXPECT_TRUE(got == bytes.substr(100)) << "the range's bytes, in order";
  // The division rounds up, giving three reads for a chunk of at least 84 bytes. The closing call
  // that returns 0 must not reach the file system, or the count would be one higher.
  EXPECT_EQ(reads_in(fs), (bytes.size() - 100 + kFileChunkSize - 1) / kFileChunkSize);
}

TEST_F(ServingFile, AFailedReadIsReportedWithItsText) {
  const std::string path = write_file("song.mp3", pattern(2 * kFileChunkSize));
  char buffer[kFileChunkSize];

  FaultFs failing(real_fs());
  // The file is two chunks long, so the first chunk arrives and the failure hits the second, after
  // the response was already made.
  failing.fail_nth(FsOp::kRead, 2, EIO);
  ServedResponse response = serve_file(path, std::nullopt, failing);
  ASSERT_TRUE(response.file);
  ASSERT_TRUE(response.file->read_next(buffer, sizeof buffer).ok());
  Result<size_t> second = response.file->read_next(buffer, sizeof buffer);
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.error(), "Input/output error (os error 5)");

  // A file cut short after the answer began: the rest cannot come.
  ServedResponse shrinking = serve_file(path, std::nullopt);
  ASSERT_TRUE(shrinking.file);
  // The response was made for two chunks and one is left, so the first read still succeeds and the
  // second meets the end of the file too early. That must be an error, since a 0 would pass for a
  // complete body.
  std::filesystem::resize_file(path, kFileChunkSize);
  ASSERT_TRUE(shrinking.file->read_next(buffer, sizeof buffer).ok());
  Result<size_t> past_end = shrinking.file->read_next(buffer, sizeof buffer);
  ASSERT_FALSE(past_end.ok());
  EXPECT_EQ(past_end.error(), "the file shrank while it was read");
}

TEST_F(ServingFile, AFailedOpenOrLookIsA404WithTheSystemsText) {
  const std::string path = write_file("a.txt", "x");
  for (FsOp op : {FsOp::kOpen, FsOp::kStat}) {
    // A fresh wrapper for each operation starts its call count anew, so the first open or the
    // first stat is the one that fails.
    FaultFs fs(real_fs());
    fs.fail_nth(op, 1, EACCES);
    const ServedResponse response = serve_file(path, std::nullopt, fs);
    EXPECT_EQ(response.status, 404) << fs_op_name(op);
    EXPECT_EQ(response.body, "Permission denied (os error 13)") << fs_op_name(op);
  }
}

}  // namespace
}  // namespace vw::host
