// The built-in configuration: every value is a constant; building only copies them
// and parses the three that are texts (the version, the development server address
// and the window pattern of the granted commands).
#include "lib/app_context.h"

#include <charconv>

// Turns compile-time constants into the one ApplicationContext that the host runs with.
// build_application_context fills the configuration and checks the address and the version with
// the parsers above it, which report bad text through false or an empty optional; only the builder
// turns that into a thrown ConfigurationError. The window pattern goes to the permission builder
// instead. The icon's pixels stay where they are, and the context merely refers to them.
extern "C" const uint8_t vw_default_window_icon[];

namespace vw {
namespace {

// Takes plain decimal digits only: "0" passes, while "01", "+1", "12a" and a value beyond 64 bits
// fail. Use out only after true, since "12a" stores 12 before the end check refuses it.
bool parse_number(std::string_view text, uint64_t& out) {
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Checks dot-separated identifiers of ASCII letters, digits and hyphens. With the flag set,
// "rc.01" fails but "rc.0" and "0a1" pass; build metadata is checked without it, so "001" is fine
// there.
bool valid_identifiers(std::string_view text, bool numeric_no_leading_zero) {
  if (text.empty()) return false;
  size_t start = 0;
  // Start may equal the size: after "a." the next part is empty and is refused, whereas a strict
  // comparison would accept the trailing dot.
  while (start <= text.size()) {
    size_t dot = text.find('.', start);
    std::string_view part = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (part.empty()) return false;
    bool numeric = true;
    for (char c : part) {
      bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      if (!alnum && c != '-') return false;
      if (c < '0' || c > '9') numeric = false;
    }
    if (numeric_no_leading_zero && numeric && part.size() > 1 && part[0] == '0') return false;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return true;
}

// "http://host:port/path" with a numeric port; the only form the constant takes.
std::optional<DevServerAddress> parse_dev_url(std::string_view text) {
  constexpr std::string_view kScheme = "http://";
  if (!text.starts_with(kScheme)) return std::nullopt;
  text.remove_prefix(kScheme.size());
  size_t colon = text.find(':');
  size_t slash = text.find('/');
  // The slash is required and must follow the colon. In "localhost:1420/" the colon is at 9 and
  // the slash at 14, so the port is the 4 characters from 10.
  if (colon == std::string_view::npos || slash == std::string_view::npos || colon > slash ||
      colon == 0) {
    return std::nullopt;
  }
  uint64_t port = 0;
  // The range is checked before the cast below, which would turn 65536 into 0.
  if (!parse_number(text.substr(colon + 1, slash - colon - 1), port) || port > 65535) {
    return std::nullopt;
  }
  return DevServerAddress{std::string(text.substr(0, colon)), static_cast<uint16_t>(port),
                          std::string(text.substr(slash))};
}

}  // namespace

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
  SemanticVersion v;
  // Build metadata is cut off first because it may itself contain hyphens: in "1.0.0+a-b" the dash
  // must not start a pre-release.
  if (size_t plus = text.find('+'); plus != std::string_view::npos) {
    v.build_metadata = std::string(text.substr(plus + 1));
    if (!valid_identifiers(v.build_metadata, false)) return std::nullopt;
    text = text.substr(0, plus);
  }
  if (size_t dash = text.find('-'); dash != std::string_view::npos) {
    v.pre_release = std::string(text.substr(dash + 1));
    if (!valid_identifiers(v.pre_release, true)) return std::nullopt;
    text = text.substr(0, dash);
  }
  size_t first = text.find('.');
  size_t second = first == std::string_view::npos ? first : text.find('.', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  if (!parse_number(text.substr(0, first), v.major) ||
      !parse_number(text.substr(first + 1, second - first - 1), v.minor) ||
      !parse_number(text.substr(second + 1), v.patch)) {
    return std::nullopt;
  }
  return v;
}

// Needs at least one window, which the builder below guarantees. The reference is valid only as
// long as the context's window list is.
const WindowSettings& main_window(const ApplicationContext& context) {
  return context.config.windows.front();
}

ApplicationContext build_application_context(EmbeddedAssetTable assets,
                                             const ConfigurationConstants& constants) {
  BuiltInConfiguration config;
  config.identifier = kIdentifier;
  config.product_name = kProductName;
  config.version = constants.version;

  WindowSettings window;
  window.label = kMainWindowLabel;
  window.url = "index.html";
  window.title = kWindowTitle;
  window.size = {800, 600};
  window.min_size = LogicalSize{1024, 640};
  window.fullscreen = true;
  config.windows.push_back(std::move(window));

  config.security.asset_protocol_scope = {"**"};

  auto dev_url = parse_dev_url(constants.dev_url);
  if (!dev_url) throw ConfigurationError{"invalid development server address"};
  config.build.dev_url = *dev_url;
  config.build.frontend_dist = "../dist";

  config.bundle.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                         "icons/icon.icns", "icons/icon.ico"};

  auto version = parse_semantic_version(constants.version);
  if (!version) throw ConfigurationError{"invalid package version"};

  // config is moved from here, so everything that fills it must come earlier. The icon array is
  // declared without a length, so its data must really hold 32 * 32 * 4 = 4096 bytes.
  ApplicationContext context{
      .config = std::move(config),
      .package = {.name = kProductName,
                  .version = *version,
                  .authors = "Marrowfield",
                  .description = "Vellumwick \u2013 Penholm desktop application (Early Release)",
                  .short_name = "vellumwick"},
      .app_icon = std::nullopt,
      .default_window_icon = {32, 32,
                              std::span<const uint8_t>(vw_default_window_icon, 32 * 32 * 4)},
      .permissions = build_resolved_permissions(constants.window_pattern),
      .assets = assets,
  };
  return context;
}

}  // namespace vw
