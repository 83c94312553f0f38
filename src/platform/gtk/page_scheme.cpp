// The pages' URI scheme, velmora-app://localhost: the embedded pages and
// their files from memory, the stored pictures from the disk, both through
// the program's one serving rule.
#include <libsoup/soup.h>

#include <memory>
#include <vector>

#include "platform/asset_scope.h"
#include "platform/gtk/main_thread.h"
#include "platform/gtk/shell_view.h"

namespace velmora::gtk {

namespace {

void finish_scheme_request(WebKitURISchemeRequest* request, ServedResponse response) {
  const size_t size = response.body.size();
  auto* body = new std::vector<uint8_t>(std::move(response.body));
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), size, [](gpointer d) { delete static_cast<std::vector<uint8_t>*>(d); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* reply = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  webkit_uri_scheme_response_set_status(reply, static_cast<guint>(response.status), nullptr);
  if (!response.content_type.empty()) webkit_uri_scheme_response_set_content_type(reply, response.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  // Also as a header, so a page's fetch sees the type it is served with.
  if (!response.content_type.empty())
    soup_message_headers_replace(headers, "Content-Type", response.content_type.c_str());
  // WebKit checks requests made in CORS mode (module scripts, and the
  // build's crossorigin links) against this header also on a custom
  // scheme's own origin; it names that origin and no other.
  soup_message_headers_replace(headers, "Access-Control-Allow-Origin", std::string(kOrigin).c_str());
  webkit_uri_scheme_response_set_http_headers(reply, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, reply);
  g_object_unref(reply);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// Stored pictures are files of any size on any disk: they are read by the
// pool's threads, so the main loop never waits on a file, and answered from
// the main loop, where WebKit takes its answers.
struct StoredFileJob {
  GtkShell* shell;
  WebKitURISchemeRequest* request;  // a reference of ours
  std::string path;
};

void read_stored_file(gpointer data, gpointer) {
  std::unique_ptr<StoredFileJob> job(static_cast<StoredFileJob*>(data));
  ServedResponse response = job->shell->serve(job->path);
  WebKitURISchemeRequest* request = job->request;
  post_to_main([request, response = std::move(response)]() mutable {
    finish_scheme_request(request, std::move(response));
    g_object_unref(request);
  });
}

GThreadPool* stored_file_pool() {
  static GThreadPool* pool = g_thread_pool_new(read_stored_file, nullptr, 2, FALSE, nullptr);
  return pool;
}

void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* shell = static_cast<GtkShell*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (!uri || !std::string_view(uri).starts_with(std::string(kOrigin) + "/")) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not a velmora address");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  if (method && std::string_view(method) != "GET" && std::string_view(method) != "HEAD") {
    // Nothing is read or written for another method; the refusal, too, is
    // no document anyone could run.
    finish_scheme_request(request, ServedResponse{405,
                                                  "text/plain",
                                                  {{"Content-Security-Policy", "default-src 'none'; sandbox"},
                                                   {"X-Content-Type-Options", "nosniff"}},
                                                  {}});
    return;
  }
  const char* raw_path = webkit_uri_scheme_request_get_path(request);
  const std::string path = raw_path ? raw_path : "/";
  if (path.starts_with(kStoredFilePrefix)) {
    g_object_ref(request);
    g_thread_pool_push(stored_file_pool(), new StoredFileJob{shell, request, path}, nullptr);
    return;
  }
  // The embedded pages are in memory (decompressed once): answered at once.
  finish_scheme_request(request, shell->serve(path));
}

}  // namespace

void register_page_scheme(WebKitWebContext* context, GtkShell* shell) {
  const std::string scheme(kScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_scheme_request, shell, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Secure, so the pages get the APIs of a secure context; CORS-enabled, so
  // module scripts and fetch() of the same origin load. Not "local": WebKit
  // then treats the origin's own pictures as foreign to its canvases, so
  // createImageBitmap of a fetched capture fails and a drawn <img> taints
  // the annotation editor's canvas, which can then be neither saved nor
  // copied.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace velmora::gtk
