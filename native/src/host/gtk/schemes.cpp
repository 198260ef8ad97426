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
  // A URI without the prefix gives nullopt, which the callers answer with 404; one that equals the
  // prefix gives an empty path instead, so the two cases stay apart.
  if (!uri.starts_with(prefix)) return std::nullopt;
  uri.remove_prefix(prefix.size());
  // The result is a view into the caller's URI text, so it must not outlive the request. Without a
  // "?" or "#" the search gives npos and substr keeps the rest whole: "/a.js?v=2" becomes "/a.js",
  // and "/a.js" stays as it is.
  return uri.substr(0, uri.find_first_of("?#"));
}

// Gives nullopt both when the request has no headers and when it has no Range among them, so the
// serving code sees one case for "no range asked". The text is copied because the header list owns
// the original.
std::optional<std::string> range_header(WebKitURISchemeRequest* request) {
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  if (!headers) return std::nullopt;
  const char* range = soup_message_headers_get_one(headers, "Range");
  if (!range) return std::nullopt;
  return std::string(range);
}

// Moves the body to the heap, because the stream is read after the handler has returned. The
// GBytes frees the string through its callback when the last reference goes.
GObjectPtr<GInputStream> memory_stream(std::string body, gint64& length) {
  auto* owned = new std::string(std::move(body));
  GBytes* bytes = g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  length = static_cast<gint64>(g_bytes_get_size(bytes));
  // The stream holds its own reference to the bytes, so dropping this one leaves the stream as
  // their owner. The length has to be read before this.
  g_bytes_unref(bytes);
  return stream;
}

// Both handlers end here, for errors as well as for content, so that each request is finished
// exactly once. An answer with a file is streamed from it; any other is served from the body in
// memory.
void finish(WebKitURISchemeRequest* request, ServedResponse served, bool cross_origin) {
  gint64 length = 0;
  GObjectPtr<GInputStream> stream;
  if (served.file) {
    // The length must be taken before the next line moves the file away. It is what remains of the
    // range, so a partial answer declares the size of its part and not of the whole file.
    length = static_cast<gint64>(served.file->remaining());
    stream = file_range_stream(std::move(served.file));
  } else {
    stream = memory_stream(std::move(served.body), length);
  }

  GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(served.status),
                                        soup_status_get_phrase(static_cast<guint>(served.status)));
  if (!served.content_type.empty()) {
    webkit_uri_scheme_response_set_content_type(response.get(), served.content_type.c_str());
  }
  // The header list is filled in a fixed order, and replace lets a later entry win: the content
  // type first, then the answer's own headers, then the origin rule, which nothing in the answer
  // can override.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (!served.content_type.empty()) {
    soup_message_headers_replace(headers, "Content-Type", served.content_type.c_str());
  }
  for (const auto& [name, value] : served.headers) {
    soup_message_headers_replace(headers, name.c_str(), value.c_str());
  }
  // The page fetches project and study files; only its own origin may read them.
  if (cross_origin)
    soup_message_headers_replace(headers, "Access-Control-Allow-Origin", kAppOrigin);
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

ServedResponse not_found() {
  return ServedResponse{
      .status = 404, .content_type = "text/plain; charset=utf-8", .body = "not found"};
}

// Answers the application's origin from the embedded table that register_schemes passed as the
// handler's data.
void serve_app(WebKitURISchemeRequest* request, gpointer data) {
  const auto* table = static_cast<const EmbeddedAssetTable*>(data);
  const std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  const std::string prefix = std::string(kAppOrigin);
  std::optional<std::string_view> path = path_after(uri, prefix);
  // The prefix has no closing slash, so what follows it must be empty or begin with "/". Otherwise
  // a longer host name that merely begins like the origin would be served as well.
  if (!path || !(path->empty() || path->front() == '/')) {
    finish(request, not_found(), false);
    return;
  }
  finish(request, serve_embedded(*table, *path, range_header(request)), false);
}

void serve_disk_file(WebKitURISchemeRequest* request, gpointer) {
  const std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  // Here the prefix includes the slash, so serve_file gets the path without it and still
  // percent-encoded: "://localhost/a%20b?x" hands over "a%20b".
  const std::string prefix = std::string(kFileScheme) + "://localhost/";
  std::optional<std::string_view> encoded = path_after(uri, prefix);
  if (!encoded) {
    // The 404 carries the origin header too, so that the page can read the status instead of
    // seeing only a failed fetch.
    finish(request, not_found(), true);
    return;
  }
  finish(request, serve_file(*encoded, range_header(request)), true);
}

// The stream type behind file_range_stream: a GInputStream whose reads are the
// range's reads. GIO runs them on its own threads for WebKit's asynchronous reads.
struct FileRangeStream {
  // The parent instance must stay the first member: GObject and the casts below treat a pointer to
  // one as a pointer to the other.
  GInputStream parent;
  // A plain pointer to the shared_ptr, because GObject allocates the instance as raw memory and
  // runs no C++ constructor or destructor on it.
  std::shared_ptr<FileRange>* range;
};
struct FileRangeStreamClass {
  GInputStreamClass parent_class;
};

G_DEFINE_TYPE(FileRangeStream, file_range_stream_type, G_TYPE_INPUT_STREAM)

gssize file_range_stream_read(GInputStream* stream, void* buffer, gsize count, GCancellable*,
                              GError** error) {
  auto* self = reinterpret_cast<FileRangeStream*>(stream);
  // GIO takes a count of 0 as the end of the stream and -1 with an error set as a failure, so
  // read_next's count passes through unchanged.
  Result<size_t> n = (*self->range)->read_next(static_cast<char*>(buffer), count);
  if (!n.ok()) {
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_FAILED, n.error().c_str());
    return -1;
  }
  return static_cast<gssize>(n.value());
}

// Runs when the last reference to the stream goes. It drops this stream's share of the range, then
// chains up so that the parent classes release theirs.
void file_range_stream_finalize(GObject* object) {
  delete reinterpret_cast<FileRangeStream*>(object)->range;
  G_OBJECT_CLASS(file_range_stream_type_parent_class)->finalize(object);
}

void file_range_stream_type_class_init(FileRangeStreamClass* type) {
  G_INPUT_STREAM_CLASS(type)->read_fn = file_range_stream_read;
  G_OBJECT_CLASS(type)->finalize = file_range_stream_finalize;
}

// Leaves the pointer null until file_range_stream fills it. Finalizing before that is harmless,
// since delete accepts null, but a read would not be.
void file_range_stream_type_init(FileRangeStream* self) { self->range = nullptr; }

}  // namespace

GObjectPtr<GInputStream> file_range_stream(std::shared_ptr<FileRange> range) {
  auto* stream =
      static_cast<FileRangeStream*>(g_object_new(file_range_stream_type_get_type(), nullptr));
  stream->range = new std::shared_ptr<FileRange>(std::move(range));
  return GObjectPtr<GInputStream>(G_INPUT_STREAM(stream));
}

void register_schemes(WebKitWebContext* context, const EmbeddedAssetTable* table) {
  // The const_cast only fits the table through the untyped data pointer; serve_app casts it back
  // to const. The null destroy callback means that the context never frees the table.
  webkit_web_context_register_uri_scheme(context, kAppScheme, serve_app,
                                         const_cast<EmbeddedAssetTable*>(table), nullptr);
  webkit_web_context_register_uri_scheme(context, kFileScheme, serve_disk_file, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  for (const char* scheme : {kAppScheme, kFileScheme}) {
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    // Without this mark WebKit refuses cross-origin fetches to the scheme, whatever
    // Access-Control-Allow-Origin header the answer carries.
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
  }
}

}  // namespace vw::host
