// Scheme handlers: cut the request's URI down to the path that the shared serving
// code expects, and turn its answer into a WebKit response with status and headers.
#include "host/gtk/schemes.h"

#include <libsoup/soup.h>

#include <optional>
#include <string>
#include <string_view>

#include "host/bridge.h"
#include "host/gtk/gobject_ptr.h"
#include "host/serving.h"

namespace vw::host {
namespace {

// What follows `prefix` in `uri` up to a query or fragment, or nullopt when the URI
// does not begin with `prefix`.
std::optional<std::string_view> path_after(std::string_view uri, std::string_view prefix) {
  if (!uri.starts_with(prefix)) return std::nullopt;
  uri.remove_prefix(prefix.size());
  return uri.substr(0, uri.find_first_of("?#"));
}

std::optional<std::string> range_header(WebKitURISchemeRequest* request) {
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  if (!headers) return std::nullopt;
  const char* range = soup_message_headers_get_one(headers, "Range");
  if (!range) return std::nullopt;
  return std::string(range);
}

void finish(WebKitURISchemeRequest* request, ServedResponse served, bool cross_origin) {
  auto* body = new std::string(std::move(served.body));
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer p) { delete static_cast<std::string*>(p); },
      body);
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  const gint64 length = static_cast<gint64>(g_bytes_get_size(bytes));
  g_bytes_unref(bytes);

  GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(served.status),
                                        soup_status_get_phrase(static_cast<guint>(served.status)));
  if (!served.content_type.empty()) {
    webkit_uri_scheme_response_set_content_type(response.get(), served.content_type.c_str());
  }
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (!served.content_type.empty()) {
    soup_message_headers_replace(headers, "Content-Type", served.content_type.c_str());
  }
  for (const auto& [name, value] : served.headers) {
    soup_message_headers_replace(headers, name.c_str(), value.c_str());
  }
  // The page fetches project and study files; only its own origin may read them.
  if (cross_origin) soup_message_headers_replace(headers, "Access-Control-Allow-Origin", kAppOrigin);
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

ServedResponse not_found() {
  return ServedResponse{.status = 404, .content_type = "text/plain; charset=utf-8",
                        .body = "not found"};
}

void serve_app(WebKitURISchemeRequest* request, gpointer data) {
  const auto* table = static_cast<const EmbeddedAssetTable*>(data);
  const std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  const std::string prefix = std::string(kAppOrigin);
  std::optional<std::string_view> path = path_after(uri, prefix);
  if (!path || !(path->empty() || path->front() == '/')) {
    finish(request, not_found(), false);
    return;
  }
  finish(request, serve_embedded(*table, *path, range_header(request)), false);
}

void serve_disk_file(WebKitURISchemeRequest* request, gpointer) {
  const std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  const std::string prefix = std::string(kFileScheme) + "://localhost/";
  std::optional<std::string_view> encoded = path_after(uri, prefix);
  if (!encoded) {
    finish(request, not_found(), true);
    return;
  }
  finish(request, serve_file(*encoded, range_header(request)), true);
}

}  // namespace

void register_schemes(WebKitWebContext* context, const EmbeddedAssetTable* table) {
  webkit_web_context_register_uri_scheme(context, kAppScheme, serve_app,
                                         const_cast<EmbeddedAssetTable*>(table), nullptr);
  webkit_web_context_register_uri_scheme(context, kFileScheme, serve_disk_file, nullptr,
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  for (const char* scheme : {kAppScheme, kFileScheme}) {
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
  }
}

}  // namespace vw::host
