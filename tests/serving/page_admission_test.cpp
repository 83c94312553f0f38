// Admission: which URL is plainly one of the program's own pages, and where a
// view may navigate, over the pages built into the program and a small table
// that shows how the first match decides.
#include "serving/page_admission.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "serving/page_serving.h"

namespace velmora {
namespace {

constexpr std::string_view kApp = "velmora-app://localhost";
constexpr std::string_view kHost = "http://127.0.0.1:8123";

// The first embedded file of the build with `suffix` (their names carry a
// content hash of the build).
std::string first_embedded(std::string_view suffix) {
  for (const AssetFile& f : embedded_assets().files)
    if (f.path.ends_with(suffix)) return std::string(f.path);
  ADD_FAILURE() << "no embedded file ends with " << suffix;
  return "/missing";
}

struct PageCase {
  const char* name;
  std::string_view origin;
  std::string url;
  std::optional<std::string> page;  // nullopt: not one of ours
};

TEST(OwnPageOfUrlTest, OnlyPlainUrlsOfTheOriginNamingAnEmbeddedPageCount) {
  const std::string app(kApp);
  const std::string script = first_embedded(".js");
  const std::string style = first_embedded(".css");
  const PageCase cases[] = {
      {"the main page", kApp, app + "/index.html", "index.html"},
      {"the root", kApp, app + "/", "index.html"},
      {"the bare origin", kApp, app, "index.html"},
      {"the main page without its extension", kApp, app + "/index", "index.html"},
      {"settings without its extension", kApp, app + "/settings", "settings.html"},
      {"settings", kApp, app + "/settings.html", "settings.html"},
      {"settings with a trailing slash", kApp, app + "/settings/", "settings.html"},
      {"help with query and fragment", kApp, app + "/help.html?x=1#top", "help.html"},
      {"overlay with an empty fragment", kApp, app + "/overlay.html#", "overlay.html"},
      {"a query on the bare origin", kApp, app + "?label=main", "index.html"},
      {"an at sign in the fragment is the fragment's", kApp, app + "#@evil/", "index.html"},
      {"the test host's main page", kHost, std::string(kHost) + "/index.html", "index.html"},
      {"the test host's settings with a query", kHost, std::string(kHost) + "/settings.html?label=settings",
       "settings.html"},

      {"about:blank", kApp, "about:blank", std::nullopt},
      {"empty", kApp, "", std::nullopt},
      {"a scheme alone", kApp, "velmora-app:", std::nullopt},
      {"no authority", kApp, "velmora-app://", std::nullopt},
      {"a host that starts alike", kApp, "velmora-app://localhost.evil/", std::nullopt},
      {"userinfo before the host", kApp, "velmora-app://user@localhost/", std::nullopt},
      {"the host as userinfo", kApp, "velmora-app://localhost@evil/index.html", std::nullopt},
      {"a question mark hides another host", kApp, "velmora-app://evil?@localhost/", std::nullopt},
      {"an added port", kApp, "velmora-app://localhost:99/", std::nullopt},
      {"an empty port", kApp, "velmora-app://localhost:/", std::nullopt},
      {"an upper-case host", kApp, "velmora-app://LOCALHOST/", std::nullopt},
      {"an upper-case scheme", kApp, "VELMORA-APP://localhost/", std::nullopt},
      {"one slash after the scheme", kApp, "velmora-app:/localhost/index.html", std::nullopt},
      {"no slash after the scheme", kApp, "velmora-app:localhost/index.html", std::nullopt},
      {"another host", kApp, "velmora-app://other/index.html", std::nullopt},
      {"another scheme", kApp, "https://localhost/index.html", std::nullopt},
      {"a file", kApp, "file:///index.html", std::nullopt},
      {"a data page", kApp, "data:text/html,<script>alert(1)</script>", std::nullopt},
      {"a stored file", kApp, app + "/asset/%2Fhome%2Fu%2Fdata%2Fx.html", std::nullopt},
      {"a stored file with plain slashes", kApp, app + "/asset//home/u/data/x.html", std::nullopt},
      {"the stored files' prefix", kApp, app + "/asset/", std::nullopt},
      {"the stored files' folder", kApp, app + "/asset", std::nullopt},
      {"a page below the stored files' prefix", kApp, app + "/asset/index.html", std::nullopt},
      {"a script of the pages", kApp, app + script, std::nullopt},
      {"a style of the pages", kApp, app + style, std::nullopt},
      {"an unknown path served the main page as a last resort", kApp, app + "/nowhere", std::nullopt},
      {"a script of another build", kApp, app + "/assets/main-00000000.js", std::nullopt},
      {"a page name in another case", kApp, app + "/Index.html", std::nullopt},
      {"an escaped letter", kApp, app + "/%69ndex.html", std::nullopt},
      {"an escaped dot", kApp, app + "/settings%2ehtml", std::nullopt},
      {"escaped dot-dot", kApp, app + "/%2e%2e/index.html", std::nullopt},
      {"escaped slash", kApp, app + "/x%2f..%2findex.html", std::nullopt},
      {"dot-dot", kApp, app + "/x/../index.html", std::nullopt},
      {"dot", kApp, app + "/./index.html", std::nullopt},
      {"a double slash before the page", kApp, app + "//index.html", std::nullopt},
      {"a double slash after the page", kApp, app + "/settings//", std::nullopt},
      {"a backslash", kApp, app + "\\index.html", std::nullopt},
      {"a tab in the host", kApp, "velmora-app://local\thost/", std::nullopt},
      {"a line break in the path", kApp, app + "/index.html\n", std::nullopt},
      {"a blank before the URL", kApp, " " + app + "/", std::nullopt},
      {"non-ASCII in the path", kApp, app + "/index.html\xC2\xA0", std::nullopt},
      {"the test host on another port", kHost, "http://127.0.0.1:8124/index.html", std::nullopt},
      {"the test host without its port", kHost, "http://127.0.0.1/index.html", std::nullopt},
      {"the test host over https", kHost, "https://127.0.0.1:8123/index.html", std::nullopt},
      {"the test host by name", kHost, "http://localhost:8123/index.html", std::nullopt},
      {"the test host as userinfo", kHost, "http://127.0.0.1:8123@evil/index.html", std::nullopt},
      {"the program's origin on the test host", kHost, app + "/index.html", std::nullopt},
      {"an origin with a path", "velmora-app://localhost/", app + "/index.html", std::nullopt},
      {"an origin with userinfo", "velmora-app://u@localhost", "velmora-app://u@localhost/index.html", std::nullopt},
      {"an origin without a scheme", "localhost", "localhost/index.html", std::nullopt},
      {"no origin", "", app + "/index.html", std::nullopt},
  };
  AssetProvider assets(embedded_assets());
  AssetScope scope;
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(own_page_of_url(assets, c.origin, c.url), c.page);
    if (c.page) {
      // Exactly the page that serving sends for the same URL.
      const ServedResponse served = serve_request(assets, scope, std::string_view(c.url).substr(c.origin.size()));
      EXPECT_EQ(served.body, assets.get("/" + *c.page));
    }
  }
}

std::vector<uint8_t> compress(std::string_view text) {
  size_t size = BrotliEncoderMaxCompressedSize(text.size()) + 16;
  std::vector<uint8_t> out(size);
  EXPECT_TRUE(BrotliEncoderCompress(11, 22, BROTLI_MODE_GENERIC, text.size(),
                                    reinterpret_cast<const uint8_t*>(text.data()), &size, out.data()));
  out.resize(size);
  return out;
}

// A script whose path is a page path without its extension, a page below
// the stored files' prefix, a folder page, a page whose stream is broken and
// one whose very name holds an escape.
TEST(OwnPageOfUrlTest, TheFirstFileServingWouldFindDecides) {
  const std::vector<uint8_t> script = compress("export const x = 1;");
  const std::vector<uint8_t> page = compress("<!doctype html><title>p</title>");
  const std::vector<uint8_t> broken = {0x1b, 0x00, 0x01};
  const AssetFile files[] = {
      {"/%2e%2e.html", page},     {"/asset/index.html", page}, {"/broken.html", broken},
      {"/docs/index.html", page}, {"/index.html", page},       {"/x", script},
      {"/x.html", page},
  };
  const AssetTable table{files, {}, {}};
  AssetProvider assets(table);
  const std::string app(kApp);
  const PageCase cases[] = {
      {"a script found before the page of its name", kApp, app + "/x", std::nullopt},
      {"that page by its full name", kApp, app + "/x.html", "x.html"},
      {"a folder page", kApp, app + "/docs", "docs/index.html"},
      {"a folder page with a trailing slash", kApp, app + "/docs/", "docs/index.html"},
      {"a folder page by its full name", kApp, app + "/docs/index.html", "docs/index.html"},
      {"a page of the table below the stored files' prefix", kApp, app + "/asset/index.html", std::nullopt},
      {"that page's folder", kApp, app + "/asset", std::nullopt},
      {"a page whose stream does not decompress", kApp, app + "/broken", std::nullopt},
      {"an escape, even one the table spells", kApp, app + "/%2e%2e.html", std::nullopt},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(own_page_of_url(assets, c.origin, c.url), c.page);
  }
}

TEST(NavigationAllowedTest, AViewGoesOnlyToItsOwnPage) {
  const std::string app(kApp);
  struct Case {
    const char* name;
    const char* view_page;
    std::string target;
    bool allowed;
  } cases[] = {
      {"main to its page", "index.html", app + "/index.html", true},
      {"main to its page with query and fragment", "index.html", app + "/?q=1#x", true},
      {"main to the bare origin", "index.html", app, true},
      {"settings to its page without extension", "settings.html", app + "/settings", true},
      {"help to its page", "help.html", app + "/help.html#shortcuts", true},
      {"overlay to its page with a query", "overlay.html", app + "/overlay.html?monitor=0", true},

      {"main to settings", "index.html", app + "/settings.html", false},
      {"settings to the main page", "settings.html", app + "/", false},
      {"overlay to the main page", "overlay.html", app + "/index.html", false},
      {"main to a stored picture", "index.html", app + "/asset/%2Fhome%2Fu%2Fdata%2Fa.webp", false},
      {"main to a stored page", "index.html", app + "/asset/%2Fhome%2Fu%2Fdata%2Fx.html", false},
      {"main to a script", "index.html", app + first_embedded(".js"), false},
      {"main to an unknown path", "index.html", app + "/nowhere", false},
      {"main to the test host's main page", "index.html", std::string(kHost) + "/index.html", false},
      {"main to another host", "index.html", "velmora-app://localhost.evil/index.html", false},
      {"main to a file", "index.html", "file:///home/u/x.html", false},
      {"main to a data page", "index.html", "data:text/html,<b>hi</b>", false},
      {"main to about:blank", "index.html", "about:blank", false},
      {"main to the web", "index.html", "https://example.com/", false},
      {"a view page given with its slash", "/index.html", app + "/index.html", false},
      {"a view without a page", "", app + "/", false},
  };
  AssetProvider assets(embedded_assets());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(navigation_allowed(assets, kApp, c.view_page, c.target), c.allowed);
  }
}

}  // namespace
}  // namespace velmora
