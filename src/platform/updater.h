// The self-update: asks the project's update server whether a newer
// velmora exists, downloads it, and replaces the program file with it once
// its Minisign signature verifies against the built-in public key.
//
// On Linux the update package is the `velmora` program file itself, built
// for the running target ("linux-x86_64" on x86-64). The update manifest is
// a JSON object:
//   {"version": "0.4.0", "notes": "...", "pub_date": "2026-12-01T00:00:00Z",
//    "platforms": {"linux-x86_64": {"url": "https://...",
//                                   "signature": "<base64 of the .minisig file>"}}}
// `notes` and `pub_date` may be missing; a manifest without an entry for our
// target, or whose entry lacks `url` or `signature`, fails the check.
//
// Nothing but HTTPS is spoken, also after a redirect, with certificates and
// host names checked; manifest and package have size limits. The package is
// held in memory and verified before anything is written beside the
// program; only then is it written to a new file in the program's folder,
// flushed, given the program's mode and renamed over the program, so the
// program file is either the old one or the whole new one.
//
// A signature only says that the project's key signed these bytes, not what
// they are: any file the project ever signed (an old release, a document)
// would verify. So the signature's trusted comment, which the global
// signature covers, must be exactly release_comment(version, target) for the
// version the manifest offers and the running target, and that version must
// be newer than the running one; anything else is refused before the program
// file is touched.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "library/json.h"
#include "library/result.h"

namespace velmora {

// The built-in settings: the one endpoint every installation asks (no
// variable parts, so all versions read the same manifest) and the base64
// text of the Minisign public-key file whose secret half signs releases.
inline constexpr std::string_view kUpdateEndpoint = "https://updates.velmora.app/updates/latest.json";
inline constexpr std::string_view kUpdatePublicKey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgNDFBQ0RDRkNFRjAxMzc3RgpSV1IvTndIdi9OeXNRZDBUeTNvT2tl"
    "aDJ2YU92OXNPTVdPdzRzT3BiZ2tCajc1RHFhUHpRMmEzTwo=";
// The version of this program, which an update must exceed.
inline constexpr std::string_view kCurrentVersion = "0.3.0";

// The manifest's name for the platform this program was built for:
// "linux-" and the processor ("x86_64", "aarch64", "i686", "armv7").
std::string update_target();

// The trusted comment a release's signature carries: "velmora VERSION
// TARGET", e.g. "velmora 0.4.0 linux-x86_64" (signed with
// `minisign -S -t "velmora 0.4.0 linux-x86_64" ...`).
std::string release_comment(std::string_view version, std::string_view target);

struct UpdateSettings {
  // One HTTPS address of the manifest.
  std::string endpoint{kUpdateEndpoint};
  // Base64 text of a Minisign public-key file (152 characters).
  std::string pubkey{kUpdatePublicKey};
  std::string current_version{kCurrentVersion};
  std::string target = update_target();

  std::size_t max_manifest_bytes = 1u << 20;
  std::size_t max_package_bytes = 256u << 20;
  std::chrono::seconds connect_timeout{30};
  // The manifest is small: the whole request must end within this time.
  std::chrono::seconds manifest_timeout{60};
  // A download slower than one byte per second over this long is given up.
  std::chrono::seconds stall_timeout{60};

  // Test-only overrides. `program_path` replaces the program file found
  // through /proc/self/exe, so a test installs over a copy; `ca_file`
  // replaces the system's certificate authorities by those of one PEM file
  // (and no others), so a test server's own authority is the only trusted one.
  std::string program_path;
  std::string ca_file;
};

// An update the manifest offers.
struct Update {
  std::string version;              // the manifest's version text
  std::string current_version;      // the running program's
  std::optional<std::string> date;  // pub_date
  std::optional<std::string> body;  // notes
  std::string target;
  std::string url;
  std::string signature;  // base64 text of the Minisign signature file
};

// What the pages receive from "plugin:updater|check" (without the "rid"
// member, which the caller adds): {"version", "currentVersion", "date",
// "body"} with null for a missing date or body.
Json update_to_json(const Update& update);

// Reads a manifest's text. Returns the update when its version is newer than
// `current_version` (compared as semantic versions), nullopt when it is not,
// or an error when the manifest is not as described at the top of this file.
Result<std::optional<Update>> read_update_manifest(std::string_view text, std::string_view current_version,
                                                   std::string_view target);

// The progress of a package download.
struct DownloadEvent {
  enum class Kind { Started, Progress, Finished };
  Kind kind = Kind::Started;
  std::optional<std::uint64_t> content_length;  // Started: the announced size, if any
  std::uint64_t chunk_length = 0;               // Progress: bytes received in this piece
};

// The channel message of an event: {"event":"Started","data":{"contentLength":n|null}},
// {"event":"Progress","data":{"chunkLength":n}} or {"event":"Finished"}.
Json download_event_to_json(const DownloadEvent& event);

// Thread contract: safe for concurrent use; each call blocks its calling
// thread for the network (run it off the UI thread, see UpdateService). Only
// one install runs at a time.
class Updater {
 public:
  Updater() = default;
  Updater(const Updater&) = delete;
  Updater& operator=(const Updater&) = delete;
  virtual ~Updater() = default;

  // Fetches and reads the manifest. Returns the offered update, nullopt when
  // the manifest offers no newer version, or an error saying what failed
  // (network, certificate, HTTP status, size, manifest contents).
  virtual Result<std::optional<Update>> check() = 0;

  // Downloads the update's package, reporting progress through `on_event`
  // (on the calling thread: Started once, Progress per received piece,
  // Finished when the download is complete), verifies its signature and its
  // trusted comment (see the top of this file), and replaces the program
  // file with it. A version that is not newer than the running one is
  // refused before the download. Returns success once the new program
  // is in place (it runs from the next start), or an error; on any error the
  // program file is unchanged and nothing is left beside it. An install
  // while another one runs is refused.
  virtual Status download_and_install(const Update& update,
                                      const std::function<void(const DownloadEvent&)>& on_event) = 0;
};

// The libcurl implementation. The settings' public key and endpoint are
// checked on each call, so a bad setting gives a clear error there.
class CurlUpdater final : public Updater {
 public:
  explicit CurlUpdater(UpdateSettings settings);

  Result<std::optional<Update>> check() override;
  Status download_and_install(const Update& update, const std::function<void(const DownloadEvent&)>& on_event) override;

  // The program file an install replaces: the settings' override, else the
  // running program's own file (/proc/self/exe, symbolic links resolved).
  Result<std::string> program_file() const;

 private:
  // Fetches `url` into memory, at most `limit` bytes. `on_event` (may be
  // null) receives the download's progress.
  Result<std::string> fetch(const std::string& url, std::size_t limit, bool whole_request_timeout,
                            const std::function<void(const DownloadEvent&)>* on_event) const;

  const UpdateSettings settings_;
  std::atomic<bool> installing_{false};
};

// The running program's file: /proc/self/exe read as a path, symbolic links
// resolved. After an update has replaced the file, the link names the old,
// deleted file ("... (deleted)"); the path then is that of the new program.
// A restart after an update must start this path: executing /proc/self/exe
// itself would start the old program again. Returns an error with the
// system's text when the path cannot be read.
Result<std::string> running_program_path();

// Replaces the program file at `program` (resolved, a regular file) with
// `bytes`: a new file in the same folder (created, never reused), flushed,
// given the program's permission bits, renamed over the program, and the
// folder flushed. Returns an error, leaving the program and folder as they
// were, when the folder may not be written or any step fails. Used by
// CurlUpdater after verification; exposed for tests.
Status replace_program_file(const std::string& program, std::string_view bytes);

}  // namespace velmora
