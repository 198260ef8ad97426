// The errno of a failed file-system step travels beside its text, from the system
// and from an injected fault, through the error-forwarding macros.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "project_fixture.h"
#include "support/fs.h"

namespace vw {
namespace {

using project::testing::put;
using project::testing::TempFolder;

// The first link makes "b", so on a healthy disk the second one fails with EEXIST. Whichever link
// fails, its Status leaves through the macro, so the tests see what forwarding does to the errno.
Status link_twice(Fs& fs, const std::string& folder) {
  RETURN_IF_ERROR(fs.link_at(Fs::kCwd, folder + "/a", Fs::kCwd, folder + "/b"));
  RETURN_IF_ERROR(fs.link_at(Fs::kCwd, folder + "/a", Fs::kCwd, folder + "/b"));
  return {};
}

TEST(FsErrors, SystemFailureKeepsItsErrno) {
  TempFolder root;
  put(root / "a", "x");
  Status linked = link_twice(real_fs(), root.str());
  ASSERT_FALSE(linked.ok());
  EXPECT_EQ(linked.os_error(), EEXIST);
  EXPECT_EQ(linked.error(), system_error_text(EEXIST));

  auto opened = real_fs().open_at(Fs::kCwd, root.str() + "/missing", O_RDONLY);
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.os_error(), ENOENT);
}

TEST(FsErrors, InjectedFaultKeepsItsErrno) {
  TempFolder root;
  put(root / "a", "x");
  FaultFs faults(real_fs());
  // Armed for the first link, which would succeed on the real disk, so EPERM can only come from
  // the wrapper and the second link never runs.
  faults.fail_nth(FsOp::kLink, 1, EPERM);
  Status linked = link_twice(faults, root.str());
  ASSERT_FALSE(linked.ok());
  EXPECT_EQ(linked.os_error(), EPERM);
  EXPECT_EQ(linked.error(), "Operation not permitted (os error 1)");
}

TEST(FsErrors, OtherFailuresCarryNoErrno) {
  // A Status built from text alone has no system call behind it, and 0 is how os_error() says so.
  EXPECT_EQ(Status(make_error("failed to write whole buffer")).os_error(), 0);
}

}  // namespace
}  // namespace vw
