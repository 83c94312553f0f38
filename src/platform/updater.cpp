/*
 * Checks for and installs self-updates. read_update_manifest turns the manifest's JSON into an
 * Update. CurlUpdater::fetch downloads over HTTPS into memory through the write_body callback,
 * whose Sink enforces the size limit and reports DownloadEvents. download_and_install checks the
 * version, the key, the signature and its trusted comment before replace_program_file swaps the
 * file through a temporary file and a rename. The installing_ flag lets one install run at a time,
 * and libcurl's global setup runs once per process, started from the CurlUpdater constructor.
 */
#include "platform/updater.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>

#include "library/file_store.h"
#include "platform/minisign.h"
#include "platform/updater_version.h"

namespace velmora {

namespace {

std::string system_error_text(int err) { return std::strerror(err); }

bool is_https(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  return true;
}

// An optional text member: missing or null is nullopt, another type an error.
Result<std::optional<std::string>> optional_text(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::optional<std::string>{};
  if (!it->is_string()) return fail(std::string("invalid update manifest: `") + key + "` is not a text");
  return std::optional<std::string>(it->get<std::string>());
}

// A text member that must be present and not empty.
Result<std::string> required_text(const Json& object, const char* key, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return fail("invalid update manifest: " + where + " has no `" + key + "`");
  // An empty string is reported as "not a text", the same as a number or an object.
  if (!it->is_string() || it->get_ref<const std::string&>().empty())
    return fail("invalid update manifest: `" + std::string(key) + "` of " + where + " is not a text");
  return it->get<std::string>();
}

// libcurl's global setup must precede any easy handle; call_once runs it once even when several
// CurlUpdaters are built at the same time.
void global_curl_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

// State that write_body carries across its calls for one fetch. started is set once the status and
// announced length have passed. too_large and bad_status record why write_body returned 0, so
// fetch can tell those aborts from other libcurl errors. A null on_event means no events.
struct Sink {
  CURL* curl = nullptr;
  std::string body;
  std::size_t limit = 0;
  const std::function<void(const DownloadEvent&)>* on_event = nullptr;
  bool started = false;
  bool too_large = false;
  long bad_status = 0;
};

bool success_status(long code) { return code >= 200 && code < 300; }

std::size_t write_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const std::size_t length = size * count;
  // Only the first call checks the status and the announced length. Returning less than `length`
  // makes libcurl abort the transfer with a write error.
  if (!sink->started) {
    long code = 0;
    curl_easy_getinfo(sink->curl, CURLINFO_RESPONSE_CODE, &code);
    // An error page is not the file: stop before reading it.
    if (!success_status(code)) {
      sink->bad_status = code;
      return 0;
    }
    curl_off_t announced = -1;
    curl_easy_getinfo(sink->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    // announced is -1 when the server gives no length, and 0 skips the check. With a 1 MiB limit
    // and a Content-Length of 2000000, the download stops before any byte is stored.
    if (announced > 0 && static_cast<std::uint64_t>(announced) > sink->limit) {
      sink->too_large = true;
      return 0;
    }
    sink->started = true;
    // One allocation for an announced size instead of repeated growth.
    if (announced > 0) sink->body.reserve(static_cast<std::size_t>(announced));
    if (sink->on_event) {
      DownloadEvent e;
      e.kind = DownloadEvent::Kind::Started;
      // A missing Content-Length leaves content_length empty, which becomes null in the JSON
      // event.
      if (announced >= 0) e.content_length = static_cast<std::uint64_t>(announced);
      (*sink->on_event)(e);
    }
  }
  // The chunk is compared with the room left rather than summed with body.size(), so nothing
  // overflows. body.size() never exceeds limit, so the subtraction cannot wrap. With limit 100, 90
  // bytes held and a 20-byte chunk, 20 > 10 aborts.
  if (length > sink->limit - sink->body.size()) {
    sink->too_large = true;
    return 0;
  }
  sink->body.append(data, length);
  // Empty chunks produce no Progress event.
  if (sink->on_event && length > 0) {
    DownloadEvent e;
    e.kind = DownloadEvent::Kind::Progress;
    e.chunk_length = length;
    (*sink->on_event)(e);
  }
  return length;
}

// "velmora" gives ".", "/velmora" gives "/", and "/usr/bin/velmora" gives "/usr/bin".
std::string parent_folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string base_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Both write and search permission on the folder are needed to create the temporary file and
// rename it over the program.
Status folder_writable(const std::string& program) {
  const std::string folder = parent_folder(program);
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return fail("cannot replace the program file " + program + ": its folder " + folder + " is not writable (" +
                system_error_text(errno) + ")");
  return ok();
}

// getrandom may return fewer bytes than asked for or be interrupted, hence the loop. Each byte
// becomes two lowercase hex digits, so 8 bytes give 16 characters (0x3c gives "3c").
std::string random_suffix() {
  unsigned char bytes[8] = {};
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0xf]);
  }
  return out;
}

}  // namespace

// The target is chosen at compile time from the processor's predefined macro, and a processor
// without a target fails the build.
std::string update_target() {
#if defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__aarch64__)
  return "linux-aarch64";
#elif defined(__i386__)
  return "linux-i686";
#elif defined(__arm__)
  return "linux-armv7";
#else
#error "no update target is defined for this processor"
#endif
}

// For version "0.4.0" and target "linux-x86_64" the result is "velmora 0.4.0 linux-x86_64".
std::string release_comment(std::string_view version, std::string_view target) {
  return "velmora " + std::string(version) + " " + std::string(target);
}

Json update_to_json(const Update& update) {
  Json out = Json::object();
  out["version"] = update.version;
  out["currentVersion"] = update.current_version;
  out["date"] = update.date ? Json(*update.date) : Json(nullptr);
  out["body"] = update.body ? Json(*update.body) : Json(nullptr);
  return out;
}

// Finished carries no "data" member.
Json download_event_to_json(const DownloadEvent& event) {
  Json out = Json::object();
  switch (event.kind) {
    case DownloadEvent::Kind::Started:
      out["event"] = "Started";
      out["data"] = {{"contentLength", event.content_length ? Json(*event.content_length) : Json(nullptr)}};
      break;
    case DownloadEvent::Kind::Progress:
      out["event"] = "Progress";
      out["data"] = {{"chunkLength", event.chunk_length}};
      break;
    case DownloadEvent::Kind::Finished:
      out["event"] = "Finished";
      break;
  }
  return out;
}

// The whole manifest is validated before any version comparison, so a malformed manifest is an
// error even when its version would not be newer. The offered version is parsed right after it is
// read, before the platform entry is looked up.
Result<std::optional<Update>> read_update_manifest(std::string_view text, std::string_view current_version,
                                                   std::string_view target) {
  auto parsed = parse_json_strict(text);
  if (!parsed) return fail("invalid update manifest: " + parsed.error().message);
  const Json& manifest = *parsed;
  if (!manifest.is_object()) return fail("invalid update manifest: not a JSON object");

  Update update;
  update.target = std::string(target);
  update.current_version = std::string(current_version);
  VELMORA_ASSIGN(update.version, required_text(manifest, "version", "the manifest"));
  auto offered = parse_semantic_version(update.version);
  if (!offered) return fail("invalid update manifest: " + offered.error().message);
  VELMORA_ASSIGN(update.body, optional_text(manifest, "notes"));
  VELMORA_ASSIGN(update.date, optional_text(manifest, "pub_date"));

  const auto platforms = manifest.find("platforms");
  if (platforms == manifest.end() || !platforms->is_object())
    return fail("invalid update manifest: `platforms` is not an object");
  const auto entry = platforms->find(std::string(target));
  if (entry == platforms->end()) return fail("the update manifest has no entry for " + std::string(target));
  const std::string where = "the entry for " + std::string(target);
  if (!entry->is_object()) return fail("invalid update manifest: " + where + " is not an object");
  VELMORA_ASSIGN(update.url, required_text(*entry, "url", where));
  VELMORA_ASSIGN(update.signature, required_text(*entry, "signature", where));
  if (!is_https(update.url)) return fail("the update's address is not HTTPS: " + update.url);

  // The running version is parsed only here. An invalid one is returned as its own error, without
  // the manifest prefix.
  auto current = parse_semantic_version(current_version);
  if (!current) return fail(current.error());
  // Equal versions give nullopt, so offered 0.3.0 against a running 0.3.0 means no update.
  if (!(*offered > *current)) return std::optional<Update>{};
  return std::optional<Update>(std::move(update));
}

CurlUpdater::CurlUpdater(UpdateSettings settings) : settings_(std::move(settings)) { global_curl_init(); }

// readlink does not write a terminating NUL, so the string is built from the returned length. One
// byte of buf stays unused.
Result<std::string> running_program_path() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n < 0) return fail("cannot find the program file: " + system_error_text(errno));
  std::string path(buf, static_cast<std::size_t>(n));
  constexpr std::string_view kDeleted = " (deleted)";
  // After the file has been replaced, the link reads "/path/velmora (deleted)". Stripping the
  // suffix leaves the path where the new program now lies.
  if (path.ends_with(kDeleted)) path.resize(path.size() - kDeleted.size());
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr)
    return fail("cannot find the program file " + path + ": " + system_error_text(errno));
  return std::string(resolved);
}

// The override is also resolved, because rename over a symbolic link would replace the link rather
// than the file it names.
Result<std::string> CurlUpdater::program_file() const {
  if (settings_.program_path.empty()) return running_program_path();
  char resolved[PATH_MAX];
  if (::realpath(settings_.program_path.c_str(), resolved) == nullptr)
    return fail("cannot find the program file " + settings_.program_path + ": " + system_error_text(errno));
  return std::string(resolved);
}

Result<std::string> CurlUpdater::fetch(const std::string& url, std::size_t limit, bool whole_request_timeout,
                                       const std::function<void(const DownloadEvent&)>* on_event) const {
  if (!is_https(url)) return fail("only HTTPS addresses are allowed: " + url);
  // Declared before the handle: it may write to both until it is cleaned up.
  char error[CURL_ERROR_SIZE] = {};
  Sink sink;
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return fail("cannot start an HTTPS request");
  CURL* c = curl.get();
  sink.curl = c;
  sink.limit = limit;
  sink.on_event = on_event;
  // The User-Agent is "velmora/" followed by the running version, e.g. "velmora/0.3.0" with the
  // built-in settings.
  const std::string agent = "velmora/" + settings_.current_version;

  // Every option counts: a libcurl that refused, say, the protocol limits
  // would otherwise follow a redirect to plain HTTP.
  bool configured = true;
  // The && short-circuits: after the first refused option, no further option is set and the
  // request is never performed.
  auto set = [&](CURLoption option, auto value) {
    configured = configured && curl_easy_setopt(c, option, value) == CURLE_OK;
  };
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_ERRORBUFFER, error);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_PROTOCOLS_STR, "https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, 5L);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  set(CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  // Setting CAPATH to null alongside CAINFO leaves the given PEM file as the only source of
  // trusted authorities.
  if (!settings_.ca_file.empty()) {
    set(CURLOPT_CAINFO, settings_.ca_file.c_str());
    set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  }
  set(CURLOPT_USERAGENT, agent.c_str());
  set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings_.connect_timeout.count()));
  // Only the manifest request has an overall time limit. The package download is bounded by the
  // connect and stall limits, so a slow but steady large download is not cut off.
  if (whole_request_timeout) set(CURLOPT_TIMEOUT, static_cast<long>(settings_.manifest_timeout.count()));
  set(CURLOPT_LOW_SPEED_LIMIT, 1L);
  set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings_.stall_timeout.count()));
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit));
  set(CURLOPT_WRITEFUNCTION, &write_body);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&sink));
  if (!configured) return fail("cannot set up the HTTPS request");

  const CURLcode rc = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // A non-2xx answer with an empty body never reaches write_body, so a 404 with no body ends with
  // rc OK and is caught by the status check instead.
  if (sink.bad_status != 0 || (rc == CURLE_OK && !success_status(status)))
    return fail("the server answered HTTP " + std::to_string(sink.bad_status ? sink.bad_status : status));
  // An abort for size shows up as a write error in rc, so it must be checked before the generic
  // error below.
  if (sink.too_large || rc == CURLE_FILESIZE_EXCEEDED)
    return fail("the file is larger than the limit of " + std::to_string(limit) + " bytes");
  // This is the error a redirect to plain HTTP produces, since only https is allowed for
  // redirects.
  if (rc == CURLE_UNSUPPORTED_PROTOCOL)
    return fail(std::string("only HTTPS addresses are allowed, also after a redirect (") +
                (error[0] ? error : curl_easy_strerror(rc)) + ")");
  if (rc != CURLE_OK) return fail(error[0] ? std::string(error) : std::string(curl_easy_strerror(rc)));
  if (on_event) {
    // An empty body never calls write_body, so Started is sent here with length 0. Listeners then
    // always see Started before Finished.
    if (!sink.started) {
      DownloadEvent e;
      e.kind = DownloadEvent::Kind::Started;
      e.content_length = 0;
      (*on_event)(e);
    }
    DownloadEvent e;
    e.kind = DownloadEvent::Kind::Finished;
    (*on_event)(e);
  }
  return std::move(sink.body);
}

Result<std::optional<Update>> CurlUpdater::check() {
  // The endpoint is checked here as well as in fetch, so the error names the setting.
  if (!is_https(settings_.endpoint)) return fail("the update address is not HTTPS: " + settings_.endpoint);
  // Only the manifest fetch uses the whole-request timeout, and it reports no progress events.
  auto body = fetch(settings_.endpoint, settings_.max_manifest_bytes, true, nullptr);
  if (!body) return fail(body.error().wrapped("could not fetch the update manifest"));
  return read_update_manifest(*body, settings_.current_version, settings_.target);
}

Status CurlUpdater::download_and_install(const Update& update,
                                         const std::function<void(const DownloadEvent&)>& on_event) {
  // exchange returns the previous value, so a second concurrent call sees true and is refused.
  // Release clears the flag on every return path, errors included.
  if (installing_.exchange(true)) return fail("an update is already being installed");
  struct Release {
    std::atomic<bool>& flag;
    ~Release() { flag.store(false); }
  } release{installing_};

  // Everything that can be checked without the package is checked first, so
  // a bad key, signature text, version or program folder costs no download.
  // The version is checked here again, not only by check(): an update handed
  // in from elsewhere must not install an older program either.
  auto offered = parse_semantic_version(update.version);
  if (!offered) return fail(offered.error().wrapped("the update was not installed"));
  auto running = parse_semantic_version(settings_.current_version);
  if (!running) return fail(running.error().wrapped("the version of this program is invalid"));
  // Equal versions are refused here too, unlike check(), which merely reports no update.
  if (*offered <= *running)
    return fail("the update was not installed: version " + update.version + " is not newer than the running " +
                settings_.current_version);
  auto key = parse_minisign_public_key(settings_.pubkey);
  if (!key) return fail(key.error().wrapped("the update key of this program is invalid"));
  // The manifest's signature is the base64 of the whole .minisig file text, so it is decoded
  // before being parsed.
  auto signature_text = decode_base64(update.signature);
  if (!signature_text) return fail(signature_text.error().wrapped("the update's signature is invalid"));
  auto signature = parse_minisign_signature(*signature_text);
  if (!signature) return fail(signature.error().wrapped("the update's signature is invalid"));
  // The program path and its folder are checked before the download, so an unwritable install
  // location costs no traffic.
  VELMORA_ASSIGN(const std::string program, program_file());
  VELMORA_TRY(folder_writable(program));

  auto package = fetch(update.url, settings_.max_package_bytes, false, &on_event);
  if (!package) return fail(package.error().wrapped("could not download the update"));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(package->data());
  // The whole package is verified in memory before anything is written beside the program.
  if (auto verified = verify_minisign(*key, *signature, {bytes, package->size()}); !verified)
    return fail(verified.error().wrapped("the update was not installed"));
  const std::string expected = release_comment(update.version, settings_.target);
  // The comment is compared only after verification has succeeded. A validly signed file for
  // another version or target is still refused here.
  if (signature->trusted_comment != expected)
    return fail("the update was not installed: its signature is for \"" + signature->trusted_comment +
                "\", not for \"" + expected + "\"");
  return replace_program_file(program, *package);
}

// stat follows symbolic links, and the path is expected to be resolved already; a directory or
// device is refused.
Status replace_program_file(const std::string& program, std::string_view bytes) {
  struct stat st {};
  if (::stat(program.c_str(), &st) != 0)
    return fail("cannot replace the program file " + program + ": " + system_error_text(errno));
  if (!S_ISREG(st.st_mode)) return fail("cannot replace the program file " + program + ": not a regular file");
  VELMORA_TRY(folder_writable(program));

  const std::string folder = parent_folder(program);
  std::string temp;
  int fd = -1;
  // Each name is new, e.g. "/usr/bin/.velmora.update-" followed by 16 hex digits. O_EXCL never
  // reuses an existing file, and O_NOFOLLOW refuses a link at that name. EEXIST tries another
  // suffix, up to 8 times, while any other error stops at once.
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temp = folder + "/." + base_name(program) + ".update-" + random_suffix();
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0)
    return fail("cannot replace the program file " + program + ": cannot create a file in " + folder + " (" +
                system_error_text(errno) + ")");

  // This cleanup is used after the file is open, so the temporary file never outlives a failure.
  auto abandon = [&](const std::string& step, int err) {
    ::close(fd);
    ::unlink(temp.c_str());
    return fail("cannot replace the program file " + program + ": " + step + " failed (" + system_error_text(err) +
                ")");
  };
  // write_all's own error text is used here rather than errno.
  if (auto w = write_all(fd, bytes); !w) {
    ::close(fd);
    ::unlink(temp.c_str());
    return fail("cannot replace the program file " + program + ": writing failed (" + w.error().message + ")");
  }
  // The new file gets the old one's permission bits (set-id bits dropped;
  // its owner may always run it) and, where we may, its owner.
  if (::fchmod(fd, (st.st_mode & 0777) | S_IRUSR | S_IXUSR) != 0) return abandon("setting its mode", errno);
  if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
    // Only permitted to root; otherwise the new file stays ours.
    [[maybe_unused]] const int owned = ::fchown(fd, st.st_uid, st.st_gid);
  }
  // The data is flushed before the rename, so the new name never points at a file whose contents
  // are not yet on disk.
  if (::fsync(fd) != 0) return abandon("flushing", errno);
  // close may report a delayed write error. The descriptor is gone either way, so only the file is
  // removed.
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return fail("cannot replace the program file " + program + ": flushing failed (" + system_error_text(err) + ")");
  }
  // rename replaces the program in one step. The temporary file lies in the same folder, so both
  // are on the same filesystem.
  if (::rename(temp.c_str(), program.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return fail("cannot replace the program file " + program + ": renaming failed (" + system_error_text(err) + ")");
  }
  // The rename lasts through a power cut only once the folder is flushed.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Flushing the folder is best effort: the rename has already happened, so a failure here does
  // not turn into an error.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return ok();
}

}  // namespace velmora
