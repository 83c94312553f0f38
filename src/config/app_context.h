// The desktop program's built-in configuration: everything the shell needs
// to start, compiled into the program and assembled once at start-up by
// build_context. The program reads no configuration file.
//
// Thread contract: build_context runs once, on the builder thread that
// run_context_builder starts; the AppContext it makes is read-only from then
// on and may be read from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/page_grant.h"
#include "library/data_dir.h"
#include "library/json.h"
#include "library/result.h"
#include "platform/windows.h"
#include "serving/asset_table.h"

namespace velmora {

inline constexpr const char kProductName[] = "velmora";
inline constexpr const char kAppVersion[] = "0.3.0";

struct AppIdentity {
  std::string product_name;  // the main window's title
  std::string version;       // reported to the pages; the self-update offers only newer ones
  std::string identifier;    // reverse-domain name of the per-user folders
};

struct SemanticVersion {
  uint64_t major = 0;
  uint64_t minor = 0;
  uint64_t patch = 0;
  std::string pre_release;  // empty: none
  std::string build;        // empty: none
  bool operator==(const SemanticVersion&) const = default;
};

struct PackageDescription {
  std::string name;
  SemanticVersion version;
  std::string description;
  std::string authors;
};

// Where the pages come from.
struct BuildSettings {
  std::string dev_url;        // development builds: the local development server
  std::string frontend_dist;  // release builds: the front-end build output, packed into the AssetTable
  std::vector<std::string> icon_files;
};

// The self-update's settings, read by the updater service.
struct UpdaterSettings {
  std::vector<std::string> endpoints;  // one HTTPS address whose path is /updates/latest.json
  std::string pubkey;                  // base64 text of a Minisign public-key file
};

// The default window icon: 8-bit RGBA, straight alpha, rows top to bottom.
struct IconImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;
};

struct AppContext {
  AppIdentity identity;
  // The one window the shell makes by itself before the set-up runs.
  WindowSpec main_window;
  BuildSettings build;
  // Keyed by the service each entry configures; one entry, "updater", an
  // object with exactly the keys "endpoints" and "pubkey".
  Json plugin_settings;
  IconImage default_icon;
  PackageDescription package;
  PageGrant grant;
  // The embedded pages; never null in the program (a test may build a
  // context without them).
  const AssetTable* assets = nullptr;

  // The "updater" entry of plugin_settings in typed form.
  UpdaterSettings updater() const;
};

// The update endpoint and public key built into the program.
UpdaterSettings builtin_updater_settings();

// Assembles the configuration from constants and the embedded assets. Has no
// failure of its own.
AppContext build_context(const AssetTable* assets);

// The fault text of a builder thread that cannot be started.
inline constexpr const char kBuilderThreadFault[] = "unable to create thread with 8MiB stack";
inline constexpr size_t kBuilderThreadStack = size_t{8} * 1024 * 1024;
inline constexpr const char kBuilderThreadName[] = "velmora-config";

// Runs build_context(assets) on a thread of its own named "velmora-config"
// with an 8 MiB stack, waits for it and returns its result. Returns the
// error "unable to create thread with 8MiB stack: " + the system's text when
// the thread cannot be started (the caller ends the program with it).
Result<AppContext> run_context_builder(const AssetTable* assets);

}  // namespace velmora
