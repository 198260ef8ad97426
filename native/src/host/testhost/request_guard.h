// Who may talk to the test host: only clients that address it by its own loopback
// name and port (so a page of another site that resolves its name to 127.0.0.1
// cannot), only pages of its own origin, and only holders of the token.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vw::testhost {

class RequestGuard {
 public:
  RequestGuard(uint16_t port, std::string token);

  // "127.0.0.1:PORT" or "localhost:PORT".
  bool own_host(std::string_view host_header) const;
  // Absent, or "http://127.0.0.1:PORT" / "http://localhost:PORT".
  bool own_origin(std::optional<std::string_view> origin_header) const;
  bool token_header_valid(std::string_view header) const;
  // The cookie counts only on a browser's same-origin request: browsers send the
  // cookie to every port of the host, and an <img> of another site sends no Origin.
  bool token_cookie_valid(std::string_view cookie_header,
                          std::optional<std::string_view> fetch_site) const;

  const std::string& token() const { return token_; }
  // The Set-Cookie value that lets the page's elements load the file protocol.
  std::string cookie() const;
  std::string origin() const;

 private:
  uint16_t port_;
  std::string token_;
};

inline constexpr char kTokenHeader[] = "X-Vellumwick-Token";
inline constexpr char kTokenCookie[] = "vw_token";

}  // namespace vw::testhost
