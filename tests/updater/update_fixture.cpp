/*
 * Builds the shared world of the updater tests: shell commands run through popen, an openssl
 * certificate authority with server certificates, two Minisign key pairs made by the minisign
 * tool, a base64 encoder, and TestServer. The keys, the authority and each certificate are made on
 * first use in heap objects that are never destroyed, and every later test reuses them.
 * make_certificate calls TestPki::ca_pem first, so the authority exists before anything is issued.
 * TestServer answers from a route table on its own thread and records each requested path under
 * its mutex.
 */
#include "updater/update_fixture.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace velmora::testing {

std::string run_command(const std::string& command) {
  std::string output;
  // Standard error joins the output, so a failure message carries the tool's complaint. Standard
  // input reads /dev/null, so a tool that asks for input gets end of file instead of waiting.
  FILE* pipe = ::popen((command + " 2>&1 </dev/null").c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run: " + command);
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) output.append(buf.data(), n);
  // pclose returns the command's wait status, so any non-zero exit code or a death by signal
  // counts as failure.
  const int status = ::pclose(pipe);
  if (status != 0) throw std::runtime_error("failed: " + command + "\n" + output);
  return output;
}

namespace {

// Readable by a test that has given up its privileges.
TempDir& pki_dir() {
  // The lambda runs once even with several threads, and the folder object is never destroyed, so
  // its files stay for the whole run.
  static TempDir* dir = [] {
    auto* d = new TempDir();
    ::chmod(d->path().c_str(), 0755);
    return d;
  }();
  return *dir;
}

// A certificate for `san` with a new key, issued by the test authority (or
// by itself).
TestCertificate make_certificate(const std::string& name, const std::string& san, bool self_signed) {
  const std::string d = pki_dir().path() + "/";
  // An empty issuer makes openssl sign the certificate with its own new key. Otherwise ca_pem()
  // creates the authority if needed, and its ca.key in the same folder signs.
  const std::string issuer = self_signed ? "" : " -CA " + TestPki::ca_pem() + " -CAkey " + d + "ca.key";
  // File names come from `name`, so each name can be used only once. Certificates last two days
  // and are marked as server certificates that may not issue others.
  run_command("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=" + name +
              issuer + " -addext subjectAltName=" + san +
              " -addext basicConstraints=CA:FALSE -addext extendedKeyUsage=serverAuth -keyout " + d + name +
              ".key -out " + d + name + ".pem");
  return TestCertificate{d + name + ".pem", d + name + ".key"};
}

}  // namespace

const TestKeys& TestKeys::get() {
  // Both pairs are made without a password (-W), so signing never prompts. The paths are filled in
  // before the commands that create those files.
  static const TestKeys* keys = [] {
    auto* k = new TestKeys();
    const std::string d = k->dir.path() + "/";
    k->minisign_pub = d + "update.pub", k->minisign_key = d + "update.key";
    k->other_pub = d + "other.pub", k->other_key = d + "other.key";
    run_command("minisign -G -W -p " + k->minisign_pub + " -s " + k->minisign_key);
    run_command("minisign -G -W -p " + k->other_pub + " -s " + k->other_key);
    return k;
  }();
  return *keys;
}

const std::string& TestPki::ca_pem() {
  static const std::string* pem = [] {
    const std::string d = pki_dir().path() + "/";
    run_command(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
        "-subj /CN=velmora-test-ca -keyout " +
        d + "ca.key -out " + d + "ca.pem");
    ::chmod((d + "ca.pem").c_str(), 0644);
    return new std::string(d + "ca.pem");
  }();
  return *pem;
}

const TestCertificate& TestPki::server() {
  // Made on the first call and kept in a function-local static.
  static const TestCertificate cert = make_certificate("server", "IP:127.0.0.1", false);
  return cert;
}

const TestCertificate& TestPki::wrong_host() {
  static const TestCertificate cert = make_certificate("wrong-host", "DNS:other.invalid", false);
  return cert;
}

const TestCertificate& TestPki::untrusted() {
  static const TestCertificate cert = make_certificate("untrusted", "IP:127.0.0.1", true);
  return cert;
}

std::string base64(const std::string& bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Packs three bytes into a 24-bit value and emits four 6-bit letters; one or two leftover bytes
  // are padded with "=". For example, "f" is 0x66 and gives v = 0x660000; indexes 25 and 32 give
  // "Zg", then "==".
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], kAlphabet[v & 63]};
  }
  if (i + 1 == bytes.size()) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], '='};
  }
  return out;
}

std::string public_key_setting(const std::string& pub_path) { return base64(read_text_file(pub_path)); }

std::string minisign_sign(const std::string& secret_key, const std::string& file, bool legacy,
                          const std::string& trusted_comment) {
  // The signature goes to `file` + ".minisig", replacing any earlier one, and its text is read
  // back.
  const std::string sig = file + ".minisig";
  // The comments the tests use are plain words, dots and dashes: single
  // quotes carry them through the shell unchanged.
  const std::string comment = trusted_comment.empty() ? "" : "-t '" + trusted_comment + "' ";
  run_command("minisign -S " + std::string(legacy ? "-l " : "") + comment + "-s " + secret_key + " -m " + file +
              " -x " + sig);
  return read_text_file(sig);
}

TestServer::TestServer(Kind kind) {
  // The certificate and key paths come from TestPki, which creates them on first use.
  auto ssl = [](const TestCertificate& c) {
    return std::make_unique<httplib::SSLServer>(c.pem.c_str(), c.key.c_str());
  };
  switch (kind) {
    case Kind::Trusted:
      server_ = ssl(TestPki::server());
      break;
    case Kind::WrongHost:
      server_ = ssl(TestPki::wrong_host());
      break;
    case Kind::Untrusted:
      server_ = ssl(TestPki::untrusted());
      break;
    case Kind::PlainHttp:
      server_ = std::make_unique<httplib::Server>();
      break;
  }
  scheme_ = kind == Kind::PlainHttp ? "http" : "https";
  // An SSL server that could not load its certificate reports invalid here, before anything is
  // routed.
  if (!server_->is_valid()) throw std::runtime_error("test server could not load its certificate");
  // The ".*" pattern sends every GET to answer, which looks the path up itself, so routes may
  // change while the server runs.
  server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
  // The port is bound before the thread starts, so url() gives the right port as soon as the
  // constructor returns.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("test server could not bind");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
}

TestServer::~TestServer() {
  // stop makes listen_after_bind return, so the join can finish.
  server_->stop();
  thread_.join();
}

std::string TestServer::url(const std::string& path) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

void TestServer::route(const std::string& path, Route route) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(route);
}

std::vector<std::string> TestServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool TestServer::requested(const std::string& path) const {
  // Searches a copy taken under the lock.
  for (const auto& r : requests())
    if (r == path) return true;
  return false;
}

void TestServer::answer(const httplib::Request& req, httplib::Response& res) {
  Route route;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(req.path);
    const auto it = routes_.find(req.path);
    if (it == routes_.end()) {
      res.status = 404;
      res.set_content("not found", "text/plain");
      return;
    }
    route = it->second;
  }
  // A redirect uses the route's own status, such as 301 or 302.
  if (!route.location.empty()) {
    res.set_redirect(route.location, route.status);
    return;
  }
  res.status = route.status;
  // Without a hook or a cut-off, the whole body is sent at once.
  if (!route.before_body && route.send_only == std::string::npos) {
    res.set_content(route.body, route.content_type);
    return;
  }
  // The shared copies keep the body and the hook alive after answer returns, while httplib calls
  // the provider.
  auto body = std::make_shared<std::string>(route.body);
  // The announced length stays body->size(), but only `limit` bytes are sent. With send_only
  // 100000 and a body of about 600000 bytes, the client is promised the full size and the
  // connection ends after 100000.
  const std::size_t limit = std::min(route.send_only, body->size());
  auto before = std::make_shared<std::function<void()>>(route.before_body);
  res.set_content_provider(body->size(), route.content_type,
                           [body, limit, before](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             if (offset == 0 && *before) (*before)();
                             if (offset >= limit) return false;  // drops the connection mid-body
                             // Each write is at most 16384 bytes, so a large body goes out in many
                             // writes.
                             const std::size_t n = std::min({length, limit - offset, std::size_t{16384}});
                             sink.write(body->data() + offset, n);
                             return true;
                           });
}

}  // namespace velmora::testing
