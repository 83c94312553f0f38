// Admission of documents: which document counts as one of the program's own
// pages (and so may send commands), and where a view may navigate. Both are
// pure functions of a URL as the web view reports it, the pages' own origin
// ("velmora-app://localhost" in the program, "http://127.0.0.1:PORT" in the
// page test host) and the embedded assets, so the shell's decisions can be
// tested without a web view.
//
// A URL is one of our pages only when it is plainly one, read the way
// serve_request reads it and never more kindly:
//  - scheme and authority are exactly those of the origin, letter case
//    included (the web view reports both in lower case): no userinfo, no
//    other host, no other or added port;
//  - its path is one of page_candidates' paths of an HTML file of the
//    assets, found the way serve_request finds it; the last resort that
//    serves the main page for any unknown path does not count, nor does any
//    path under kStoredFilePrefix (a stored file is never a page), nor a path
//    whose first match is a file that is not HTML (a script, a style);
//  - the path is spelt plainly: printable ASCII without a backslash, no
//    percent escape (the pages' paths need none, and an escape is where a
//    decoded reading and the served one part: "%2e%2e", "%2f"), no "." or
//    ".." segment, no empty segment but one trailing slash.
// Query and fragment are allowed and ignored.
//
// Thread contract: pure functions, safe from any thread; the provider is
// only read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "serving/asset_provider.h"

namespace velmora {

// The asset name of the page `url` shows ("index.html", "settings.html",
// ...: the asset path without its leading slash), when `url` is plainly one
// of the pages `assets` serves under `origin` ("scheme://host[:port]", no
// path); nullopt for anything else, including a malformed origin.
// Each call decompresses the candidates it finds in the table.
std::optional<std::string> own_page_of_url(const AssetProvider& assets, std::string_view origin, std::string_view url);

// Whether a view that shows `view_page` (the page of its window, in the form
// own_page_of_url returns: "index.html" for "main", "settings.html",
// "help.html", "overlay.html") may navigate to `target_url`: only to its own
// page again, with any query or fragment. A stored file, another page,
// another origin, file:, data: and about:blank are all refused.
bool navigation_allowed(const AssetProvider& assets, std::string_view origin, std::string_view view_page,
                        std::string_view target_url);

}  // namespace velmora
