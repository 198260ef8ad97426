// The start-up sequence: the built-in configuration, the start-up thread, and the
// texts and statuses with which the process ends (watched in a child process).
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/wait.h>

#include <array>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "lib/app_context.h"
#include "lib/run.h"
#include "lib/startup_thread.h"

namespace vw {
namespace {

// Checks the values built into the application, the version parser, the start-up thread's stack
// and the way the process ends. The Configuration tests each build a fresh context in this
// process, so none depends on what another did to it. The thread tests call run_on_sized_thread
// directly and read back what its body returned. Exit statuses and error texts can only be seen
// from outside, so run_probe starts a separate program in a given mode and hands its status,
// stdout and stderr to the ProcessEnd tests.
ApplicationContext built() { return build_application_context(web_asset_table()); }

TEST(Configuration, IdentityValuesKeepTheirTypography) {
  ApplicationContext c = built();
  EXPECT_EQ(c.config.identifier, "com.vellumwick.app");
  // The escapes are the UTF-8 bytes of an en dash, so a plain hyphen in the product name fails
  // here. The space after \x93 also ends the escape, which would otherwise take in any hex digit
  // that followed.
  EXPECT_EQ(c.config.product_name, "Vellumwick \xE2\x80\x93 Penholm");
  EXPECT_EQ(c.config.version, "0.11.0");
  EXPECT_EQ(c.package.name, c.config.product_name);
  EXPECT_EQ(c.package.authors, "Marrowfield");
  EXPECT_EQ(c.package.description,
            "Vellumwick \xE2\x80\x93 Penholm desktop application (Early Release)");
  EXPECT_EQ(c.package.short_name, "vellumwick");
  // The outer parentheses are needed: the preprocessor would otherwise split the macro's arguments
  // at the commas inside the braces.
  EXPECT_EQ(c.package.version, (SemanticVersion{0, 11, 0, "", ""}));
  EXPECT_FALSE(c.config.main_binary_name.has_value());
  EXPECT_FALSE(c.config.tray_icon);
  EXPECT_FALSE(c.app_icon.has_value());
  EXPECT_TRUE(c.config.plugin_settings.empty());
}

TEST(Configuration, MainWindow) {
  ApplicationContext c = built();
  // An ASSERT, because the checks below mean nothing unless there is exactly one window to look
  // at.
  ASSERT_EQ(c.config.windows.size(), 1u);
  const WindowSettings& w = main_window(c);
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.title, "Vellumwick \xE2\x80\x93 Penholm \xC2\xB7 0.11.0 Release Candidate");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.size, (LogicalSize{800, 600}));
  EXPECT_EQ(w.min_size, (LogicalSize{1024, 640}));
  EXPECT_FALSE(w.max_size.has_value());
  EXPECT_TRUE(w.fullscreen);
  EXPECT_FALSE(w.centered);
  EXPECT_TRUE(w.resizable && w.maximizable && w.minimizable && w.closable && w.decorations);
  EXPECT_FALSE(w.zoom_hotkeys_enabled);
  EXPECT_FALSE(w.incognito);
  EXPECT_FALSE(w.use_https_scheme);
}

TEST(Configuration, SecurityBuildAndBundle) {
  ApplicationContext c = built();
  EXPECT_FALSE(c.config.security.csp.has_value());
  EXPECT_FALSE(c.config.security.dev_csp.has_value());
  EXPECT_EQ(c.config.security.asset_protocol_scope, std::vector<std::string>{"**"});
  EXPECT_FALSE(c.config.security.freeze_prototype);
  EXPECT_EQ(c.config.build.dev_url.host, "localhost");
  EXPECT_EQ(c.config.build.dev_url.port, 1420);
  EXPECT_EQ(c.config.build.dev_url.path, "/");
  EXPECT_EQ(c.config.build.frontend_dist, "../dist");
  EXPECT_EQ(c.config.bundle.icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                                             "icons/128x128@2x.png",
                                                             "icons/icon.icns", "icons/icon.ico"}));
}

TEST(Configuration, DefaultWindowIconIsTheIconSetsSmallImage) {
  ApplicationContext c = built();
  ASSERT_EQ(c.default_window_icon.width, 32u);
  ASSERT_EQ(c.default_window_icon.height, 32u);
  // 32 x 32 pixels at 4 bytes each make 4096 bytes.
  ASSERT_EQ(c.default_window_icon.rgba.size(), 4096u);
  std::ifstream in(VW_SOURCE_DIR "/icons/icon-32.rgba", std::ios::binary);
  std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A missing or short icon file leaves fewer bytes in the string, so the test has to stop here
  // before memcmp reads 4096 of them.
  ASSERT_EQ(expected.size(), 4096u);
  EXPECT_EQ(0, std::memcmp(expected.data(), c.default_window_icon.rgba.data(), 4096));
}

TEST(SemanticVersion, Parses) {
  struct Case {
    const char* text;
    std::optional<SemanticVersion> expected;
  };
  // The first hyphen starts the pre-release part and later ones belong to it: "10.0.0-alpha-2"
  // gives "alpha-2". A leading zero is refused both in the core numbers ("01.1.1") and in a
  // numeric pre-release part ("1.1.1-01"), and a "-" or "+" must be followed by something.
  const Case cases[] = {
      {"0.11.0", SemanticVersion{0, 11, 0, "", ""}},
      {"1.2.3-rc.1+build.5", SemanticVersion{1, 2, 3, "rc.1", "build.5"}},
      {"10.0.0-alpha-2", SemanticVersion{10, 0, 0, "alpha-2", ""}},
      {"0.11", std::nullopt},
      {"01.1.1", std::nullopt},
      {"1.1.1-01", std::nullopt},
      {"1.1.1-", std::nullopt},
      {"1.1.1+", std::nullopt},
      {"1..1", std::nullopt},
      {"a.b.c", std::nullopt},
      {"1.1.1.1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_semantic_version(c.text), c.expected) << c.text;
}

TEST(StartupThread, HasExactlyTheRequestedStack) {
  // The body runs on the new thread, so pthread_self() there names the thread whose stack is being
  // measured, not the test's own.
  auto size = run_on_sized_thread<size_t>(kStartupStackSize, [] {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    size_t s = 0;
    pthread_attr_getstacksize(&attr, &s);
    // pthread_getattr_np may allocate memory inside the attribute object, which this releases.
    pthread_attr_destroy(&attr);
    return s;
  });
  ASSERT_TRUE(size.ok());
  ASSERT_TRUE(size.value().has_value());
  // 8 x 1024 x 1024 bytes, the 8MiB named in the error text that NoThreadStackIsFatal expects.
  EXPECT_EQ(*size.value(), 8388608u);
}

TEST(StartupThread, AFatalErrorInsideReturnsNoResult) {
  // The return type is spelled out because a body that only throws would be deduced as void.
  auto result = run_on_sized_thread<int>(kStartupStackSize,
                                         []() -> int { throw ConfigurationError{"bad constant"}; });
  // A throw in the body still leaves the outer result ok; only the optional inside it is empty.
  // Callers therefore have to check both layers.
  ASSERT_TRUE(result.ok());
  EXPECT_FALSE(result.value().has_value());
}

struct ChildResult {
  int status = -1;
  std::string out, err;
};

// Stdout comes back through the pipe while the shell sends stderr to a file named after the mode,
// which keeps the two texts apart. The mode goes into the command line unquoted, so it must be a
// single plain word.
ChildResult run_probe(const std::string& mode) {
  const std::string base = std::string(VW_BIN_DIR) + "/vw_run_probe " + mode;
  const std::string err_file = ::testing::TempDir() + "probe-" + mode + ".err";
  ChildResult r;
  FILE* pipe = popen((base + " 2>" + err_file).c_str(), "r");
  if (!pipe) return r;
  std::array<char, 256> buf{};
  while (fgets(buf.data(), buf.size(), pipe)) r.out += buf.data();
  int raw = pclose(pipe);
  // Only a normal exit has an exit code; -1 stands for any other end and cannot collide with a
  // real code, which lies between 0 and 255.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  // Read only after pclose has waited for the command, when its error text is complete.
  std::ifstream in(err_file);
  r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return r;
}

TEST(ProcessEnd, StatusesAndTexts) {
  struct Case {
    const char* mode;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"ok", 0, ""},
      {"framework-error", 101, "error while running Vellumwick: Penholm: no display available\n"},
      {"bad-version", 101, "the generated application context failed during its creation\n"},
      {"bad-dev-url", 101, "the generated application context failed during its creation\n"},
  };
  // Both streams are compared whole, so an extra line on stderr fails the case, and the streamed
  // mode tells which row it was.
  for (const Case& c : cases) {
    ChildResult r = run_probe(c.mode);
    EXPECT_EQ(r.status, c.status) << c.mode;
    EXPECT_EQ(r.err, c.err) << c.mode;
  }
  EXPECT_NE(run_probe("ok").out.find("title=Vellumwick \xE2\x80\x93 Penholm \xC2\xB7 0.11.0"),
            std::string::npos);
  EXPECT_EQ(run_probe("bad-version").out, "") << "the framework must never start";
}

TEST(ProcessEnd, NoThreadStackIsFatal) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves the address space that this test takes away";
#endif
  ChildResult r = run_probe("no-thread-stack");
  EXPECT_EQ(r.status, 101);
  // Searching backwards from position 0 can only match at the very start, so this tests for a
  // prefix. The system's own wording follows it and may vary, so only the "(os error " marker is
  // looked for after that.
  EXPECT_EQ(r.err.rfind("unable to create thread with 8MiB stack: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("(os error "), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vw
