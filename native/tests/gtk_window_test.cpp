// The window backend with a real window and web view on a virtual X server of the
// test's own: a slow command leaves the window painting and taking keys while the
// requests behind it keep their order, calls sent together each get their own answer,
// and a close request waits for the commands that arrived before it and then lets the
// page decide.
#include <brotli/encode.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/gtk/gtk_framework.h"
#include "lib/app_context.h"
#include "lib/command_request.h"

#if defined(__SANITIZE_ADDRESS__)
// GTK, WebKit and the libraries below them keep process-long allocations that they
// never free (font caches, type registrations, the script engine's tables); the leak
// check at exit would count them against the test program.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libdbus-1.so\n"
         "leak:libjavascriptcoregtk-4.1.so\n"
         "leak:libwebkit2gtk-4.1.so\n"
         "leak:libgtk-3.so\n"
         "leak:libgdk-3.so\n"
         "leak:libglib-2.0.so\n"
         "leak:libgobject-2.0.so\n"
         "leak:libgio-2.0.so\n";
}
#endif

namespace vw::host {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Starts an Xvfb of its own and points DISPLAY at it. GTK opens its display once per
// process, so the server lives until the test program ends.
void start_virtual_display() {
  static bool started = false;
  if (started) return;
  started = true;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    // The server ends with the test program.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  ASSERT_FALSE(number.empty()) << "Xvfb did not start";
  setenv("DISPLAY", (":" + number).c_str(), 1);
}

class WindowBackend : public testing::Test {
 protected:
  static void SetUpTestSuite() { start_virtual_display(); }
};

// One "/index.html" holding an empty document; the test's script is the page.
EmbeddedAssetTable empty_page() {
  static const std::string page = "<!doctype html><html><head></head><body></body></html>\n";
  static std::vector<uint8_t> stored(BrotliEncoderMaxCompressedSize(page.size()));
  static EmbeddedAsset entry;
  size_t size = stored.size();
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT,
                        page.size(), reinterpret_cast<const uint8_t*>(page.data()), &size,
                        stored.data());
  entry = EmbeddedAsset{"/index.html", stored.data(), size, page.size()};
  return EmbeddedAssetTable(std::span<const EmbeddedAsset>(&entry, 1));
}

// Runs `job` on the main loop; callable from the worker thread.
void on_main_loop(void (*job)()) {
  g_idle_add(
      [](gpointer f) {
        reinterpret_cast<void (*)()>(f)();
        return G_SOURCE_REMOVE;
      },
      reinterpret_cast<gpointer>(job));
}

GtkWindow* main_gtk_window() {
  GList* windows = gtk_window_list_toplevels();
  GtkWindow* found = nullptr;
  for (GList* w = windows; w; w = w->next) {
    if (gtk_widget_get_visible(GTK_WIDGET(w->data))) found = GTK_WINDOW(w->data);
  }
  g_list_free(windows);
  return found;
}

// A key press and release as the X server would deliver them to the view.
void send_key(GtkWidget* view, guint keyval) {
  GdkDisplay* display = gtk_widget_get_display(view);
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  if (!gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys,
                                         &count)) {
    return;
  }
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(view)));
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  g_free(keys);
}

// Without a window manager the window has the keyboard only once it is given it;
// the keys follow when the focus has had time to arrive.
void press_keys() {
  GtkWindow* window = main_gtk_window();
  if (!window) return;
  gtk_window_present(window);
  gtk_widget_grab_focus(gtk_bin_get_child(GTK_BIN(window)));
  g_timeout_add(
      300,
      [](gpointer) {
        if (GtkWindow* window = main_gtk_window()) {
          GtkWidget* view = gtk_bin_get_child(GTK_BIN(window));
          for (guint key : {GDK_KEY_a, GDK_KEY_b, GDK_KEY_c}) send_key(view, key);
        }
        return G_SOURCE_REMOVE;
      },
      nullptr);
}

// The window manager's close request: delete-event, as the close button sends it.
void request_close() {
  if (GtkWindow* window = main_gtk_window()) gtk_window_close(window);
}

// The page's process ends as in a crash; the close request follows once the window
// has heard of it.
void end_page_then_request_close() {
  GtkWindow* window = main_gtk_window();
  if (!window) return;
  webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(window))));
  g_timeout_add(
      300,
      [](gpointer) {
        request_close();
        return G_SOURCE_REMOVE;
      },
      nullptr);
}

void destroy_window() {
  if (GtkWindow* window = main_gtk_window()) gtk_widget_destroy(GTK_WIDGET(window));
}

// What the page reported, and what the handler saw; guarded, the handler runs on
// the worker thread.
std::mutex reports_mutex;
std::vector<json> reports;
std::chrono::milliseconds slow_for{0};
void (*while_slow)() = nullptr;  // run on the main loop when the slow command starts

bool test_handler(CommandRequest& request) noexcept {
  const json payload = request.payload ? *request.payload : json(nullptr);
  if (request.name == "slow_command") {
    if (while_slow) on_main_loop(while_slow);
    std::this_thread::sleep_for(slow_for);
    request.reply(CommandReply{true, "slow"});
  } else if (request.name == "quick_command") {
    request.reply(CommandReply{true, "quick"});
  } else if (request.name == "echo") {
    request.reply(CommandReply{true, payload["value"]});
  } else if (request.name == "ill_formed_text") {
    request.reply(CommandReply{true, std::string("a\xff")});
  } else if (request.name == "report" || request.name == "report_and_close") {
    {
      std::lock_guard lock(reports_mutex);
      reports.push_back(payload);
    }
    if (request.name == "report_and_close") on_main_loop(destroy_window);
    request.reply(CommandReply{true, nullptr});
  } else if (request.name == "close_again") {
    on_main_loop(request_close);
    request.reply(CommandReply{true, nullptr});
  } else {
    return false;
  }
  return true;
}

// Runs the window with `script` as the page until the window is gone; a watchdog
// destroys it if the page never finishes.
std::vector<json> run_window(const std::string& script) {
  {
    std::lock_guard lock(reports_mutex);
    reports.clear();
  }
  ApplicationBuilder builder;
  builder.plugins.push_back({PluginKind::kOpener, false});
  builder.plugins.push_back({PluginKind::kDialog, false});
  builder.command_handler = &test_handler;
  ApplicationContext context = build_application_context(empty_page());
  for (WindowSettings& window : context.config.windows) window.incognito = true;
  GtkFramework framework({script});
  static bool timed_out;
  timed_out = false;
  const guint watchdog = g_timeout_add_seconds(
      60,
      [](gpointer) {
        timed_out = true;
        destroy_window();
        return G_SOURCE_REMOVE;
      },
      nullptr);
  const Status ran = framework.run(builder, std::move(context));
  if (!timed_out) g_source_remove(watchdog);
  EXPECT_TRUE(ran.ok()) << ran.error();
  EXPECT_FALSE(timed_out) << "the window was still open after 60 s";
  std::lock_guard lock(reports_mutex);
  return reports;
}

TEST_F(WindowBackend, ASlowCommandLeavesTheWindowLiveAndTheRequestsBehindItInOrder) {
  slow_for = 1500ms;
  while_slow = press_keys;
  const std::vector<json> got = run_window(R"(
    document.addEventListener("DOMContentLoaded", async () => {
      const vw = window.__VELLUMWICK__;
      const order = [];
      let frames = 0, keys = 0, slowDone = false;
      window.addEventListener("keydown", () => { keys++; });
      const tick = () => { if (!slowDone) { frames++; requestAnimationFrame(tick); } };
      const call = (name, args) => vw.invoke(name, args).then((v) => (order.push(name), v));
      const slow = call("slow_command", {}).then(() => { slowDone = true; });
      const plugin = call("plugin:app|version", {});
      const quick = call("quick_command", {});
      requestAnimationFrame(tick);
      await slow;
      const during = { frames, keys };
      await Promise.all([plugin, quick]);
      await vw.invoke("report_and_close", { order, during });
    });
  )");
  while_slow = nullptr;
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["order"], json({"slow_command", "plugin:app|version", "quick_command"}));
  EXPECT_EQ(got[0]["during"]["keys"], 3) << got[0].dump();
  // Painting went on: a frame every refresh while the command slept, not one.
  EXPECT_GT(got[0]["during"]["frames"].get<int>(), 10) << got[0].dump();
}

TEST_F(WindowBackend, CallsSentTogetherGetEachTheirOwnAnswer) {
  const std::vector<json> got = run_window(R"(
    document.addEventListener("DOMContentLoaded", async () => {
      const vw = window.__VELLUMWICK__;
      const texts = ["{\n  \"title\": \"Lantern\"\n}", "é𝄞 and ]\n[", "", "a\u0000b"];
      const calls = [
        ...texts.map((value) => vw.invoke("echo", { value })),
        vw.invoke("echo", { value: { n: 1 } }),
        vw.invoke("ill_formed_text", {}),
        vw.invoke("no_such_command", {}),
      ];
      const settled = await Promise.allSettled(calls);
      await vw.invoke("report_and_close", {
        texts,
        got: settled.map((one) => one.status === "fulfilled" ? one.value : { refused: one.reason }),
      });
    });
  )");
  ASSERT_EQ(got.size(), 1u);
  const json& texts = got[0]["texts"];
  const json& answers = got[0]["got"];
  ASSERT_EQ(answers.size(), 7u) << got[0].dump();
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(answers[i], texts[i]) << i;
  EXPECT_EQ(answers[4], json({{"n", 1}}));
  EXPECT_EQ(answers[5], "a\xEF\xBF\xBD");
  ASSERT_TRUE(answers[6].contains("refused")) << answers[6].dump();
  EXPECT_NE(answers[6]["refused"].get<std::string>().find("no_such_command"), std::string::npos);
}

TEST_F(WindowBackend, ACloseRequestWaitsForEarlierCommandsThenThePageDecides) {
  slow_for = 800ms;
  while_slow = request_close;
  // The first ask answers false, and the window stays; the page then has the close
  // requested again and answers true.
  const std::vector<json> got = run_window(R"(
    document.addEventListener("DOMContentLoaded", () => {
      const vw = window.__VELLUMWICK__;
      let asks = 0, slowDone = false;
      vw.setCloseHandler(async () => {
        asks++;
        await vw.invoke("report", { asks, slowDone });
        if (asks === 1) setTimeout(() => vw.invoke("close_again", {}), 0);
        return asks > 1;
      });
      vw.invoke("slow_command", {}).then(() => { slowDone = true; });
    });
  )");
  while_slow = nullptr;
  EXPECT_EQ(json(got), json::parse(R"([{"asks":1,"slowDone":true},{"asks":2,"slowDone":true}])"));
}

TEST_F(WindowBackend, APageWithoutAHandlerOrWithOneThatThrowsClosesAtOnce) {
  slow_for = 0ms;
  while_slow = request_close;
  for (const char* install : {"", "vw.setCloseHandler(async () => { throw new Error('x'); });",
                              "vw.setCloseHandler(() => { throw new Error('x'); });"}) {
    const std::vector<json> got = run_window(std::string(R"(
      document.addEventListener("DOMContentLoaded", () => {
        const vw = window.__VELLUMWICK__;
        )") + install + R"(
        vw.invoke("slow_command", {});
      });
    )");
    EXPECT_TRUE(got.empty()) << install;
  }
  while_slow = nullptr;
}

TEST_F(WindowBackend, AWindowWhosePageHasGoneClosesAtOnce) {
  slow_for = 0ms;
  while_slow = end_page_then_request_close;
  const std::vector<json> got = run_window(R"(
    document.addEventListener("DOMContentLoaded", () => {
      const vw = window.__VELLUMWICK__;
      vw.setCloseHandler(async () => false);
      vw.invoke("slow_command", {});
    });
  )");
  while_slow = nullptr;
  EXPECT_TRUE(got.empty());
}

}  // namespace
}  // namespace vw::host
