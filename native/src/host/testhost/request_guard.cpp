// The checks of the Host and Origin headers against the host's own loopback address,
// and of the token in its header or in the page's cookie.
#include "host/testhost/request_guard.h"

#include "host/testhost/token.h"

namespace vw::testhost {
namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

RequestGuard::RequestGuard(uint16_t port, std::string token)
    : port_(port), token_(std::move(token)) {}

bool RequestGuard::own_host(std::string_view host_header) const {
  // The port is part of the exact comparison, so a bare "localhost" is refused, whatever the port.
  const std::string port = ":" + std::to_string(port_);
  return host_header == "127.0.0.1" + port || host_header == "localhost" + port;
}

bool RequestGuard::own_origin(std::optional<std::string_view> origin_header) const {
  // A missing header passes, but one that is present must match in full, so the literal "null" is
  // refused.
  if (!origin_header) return true;
  const std::string port = ":" + std::to_string(port_);
  return *origin_header == "http://127.0.0.1" + port || *origin_header == "http://localhost" + port;
}

bool RequestGuard::token_header_valid(std::string_view header) const {
  return token_matches(header, token_);
}

bool RequestGuard::token_cookie_valid(std::string_view cookie_header,
                                      std::optional<std::string_view> fetch_site) const {
  // A request without the fetch-site value is refused before its cookies are read; "none" is what
  // browsers send when the user opens the address directly.
  if (!fetch_site || (*fetch_site != "same-origin" && *fetch_site != "none")) return false;
  const std::string_view name = kTokenCookie;
  while (!cookie_header.empty()) {
    const size_t semi = cookie_header.find(';');
    const std::string_view pair = trim(cookie_header.substr(0, semi));
    // The last pair has no semicolon and must end the loop explicitly: npos + 1 wraps to 0, which
    // would hand back the same text forever.
    cookie_header =
        semi == std::string_view::npos ? std::string_view() : cookie_header.substr(semi + 1);
    // Requiring '=' right after the name keeps a longer name such as "vw_token2" from matching. A
    // wrong value does not end the search, since the header may carry the same name more than
    // once.
    if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=') {
      if (token_matches(pair.substr(name.size() + 1), token_)) return true;
    }
  }
  return false;
}

std::string RequestGuard::cookie() const {
  return std::string(kTokenCookie) + "=" + token_ + "; Path=/; HttpOnly; SameSite=Strict";
}

// One of the two forms own_origin() accepts; the command route uses it as the origin of requests
// that sent none.
std::string RequestGuard::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace vw::testhost
