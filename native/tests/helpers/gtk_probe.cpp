// The real GTK window with one extra document-start script, for the window smoke
// test and the start-up benchmark. The script reports through the real bridge with
// the helper's own command "probe_report", whose payload is printed as one JSON line
// on standard output; every other command goes to the program's dispatcher.
//   gtk_probe [--empty-page] SCRIPT_FILE
// --empty-page serves an empty page instead of the front end, as a baseline.
#include <brotli/encode.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app_commands.h"
#include "host/gtk/gtk_framework.h"
#include "lib/app_context.h"
#include "lib/command_request.h"

namespace {

bool probe_handler(vw::CommandRequest& request) noexcept {
  if (request.name != "probe_report") return vw::dispatch_command(request);
  const nlohmann::json value = request.payload ? *request.payload : nlohmann::json("bytes");
  std::cout << value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
  request.reply(vw::CommandReply{true, nullptr});
  return true;
}

// One "/index.html" holding an empty document, compressed as the table requires.
vw::EmbeddedAssetTable empty_page_table() {
  static const std::string page =
      "<!doctype html><html><head><title></title></head><body></body></html>\n";
  static std::vector<uint8_t> stored(BrotliEncoderMaxCompressedSize(page.size()));
  static vw::EmbeddedAsset entry;
  size_t size = stored.size();
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT,
                        page.size(), reinterpret_cast<const uint8_t*>(page.data()), &size,
                        stored.data());
  entry = vw::EmbeddedAsset{"/index.html", stored.data(), size, page.size()};
  return vw::EmbeddedAssetTable(std::span<const vw::EmbeddedAsset>(&entry, 1));
}

}  // namespace

int main(int argc, char** argv) {
  bool empty_page = false;
  std::string script_file;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--empty-page") {
      empty_page = true;
    } else {
      script_file = arg;
    }
  }
  std::ifstream in(script_file);
  if (script_file.empty() || !in) {
    std::cerr << "usage: gtk_probe [--empty-page] SCRIPT_FILE" << std::endl;
    return 2;
  }
  std::stringstream script;
  script << in.rdbuf();

  vw::ApplicationBuilder builder;
  builder.plugins.push_back({vw::PluginKind::kOpener, /*open_links_from_page=*/true});
  builder.plugins.push_back({vw::PluginKind::kDialog, false});
  builder.command_handler = &probe_handler;
  vw::ApplicationContext context =
      vw::build_application_context(empty_page ? empty_page_table() : vw::web_asset_table());

  vw::host::GtkFramework framework({script.str()});
  vw::Status ran = framework.run(builder, std::move(context));
  if (!ran.ok()) {
    std::cerr << "gtk_probe: " << ran.error() << std::endl;
    return 1;
  }
  return 0;
}
