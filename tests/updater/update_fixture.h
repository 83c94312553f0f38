// A small update server world for the self-update tests, made at test time:
// a certificate authority with server certificates (openssl), Minisign key
// pairs (the minisign tool), and HTTPS and HTTP servers on 127.0.0.1 that
// answer from a table of routes and record what they were asked.
#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace velmora::testing {

// Runs a shell command; throws with the command and its output when it fails.
std::string run_command(const std::string& command);

// Minisign key pairs, made once per test program and shared by all tests.
struct TestKeys {
  TempDir dir;
  std::string minisign_pub, minisign_key;  // the update key
  std::string other_pub, other_key;        // another key pair

  static const TestKeys& get();
};

// A certificate and its private key (PEM files).
struct TestCertificate {
  std::string pem, key;
};

// The test certificate authority and server certificates, each made on
// first use (openssl is slow to start) and shared by all tests.
class TestPki {
 public:
  // The authority the updater is told to trust.
  static const std::string& ca_pem();
  // For 127.0.0.1, signed by the authority.
  static const TestCertificate& server();
  // For other.invalid only, signed by the authority.
  static const TestCertificate& wrong_host();
  // For 127.0.0.1, signed by itself.
  static const TestCertificate& untrusted();
};

// The settings form of a public key: the base64 text of its file.
std::string public_key_setting(const std::string& pub_path);

// Signs `file` with the minisign tool and returns the signature file's text.
// `legacy` writes the "Ed" form instead of the pre-hashed default;
// `trusted_comment` replaces the tool's own (a time stamp and the file name)
// when not empty.
std::string minisign_sign(const std::string& secret_key, const std::string& file, bool legacy = false,
                          const std::string& trusted_comment = "");

std::string base64(const std::string& bytes);

// One answer of a server.
struct Route {
  int status = 200;
  std::string body;
  std::string content_type = "application/octet-stream";
  std::string location;                       // for a redirect
  std::size_t send_only = std::string::npos;  // announce body.size(), send this many bytes, then drop the connection
  std::function<void()> before_body;          // runs (on the server thread) before the body is sent
};

class TestServer {
 public:
  enum class Kind { Trusted, WrongHost, Untrusted, PlainHttp };
  explicit TestServer(Kind kind);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // "https://127.0.0.1:PORT" + path (or "http://" for the plain server).
  std::string url(const std::string& path) const;
  void route(const std::string& path, Route route);
  // Paths requested so far, in order.
  std::vector<std::string> requests() const;
  bool requested(const std::string& path) const;

 private:
  void answer(const httplib::Request& req, httplib::Response& res);

  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::vector<std::string> requests_;
};

}  // namespace velmora::testing
