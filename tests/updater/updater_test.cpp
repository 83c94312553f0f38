/*
 * Tests the self-updater on this machine: built-in settings, reading the update manifest and
 * comparing versions, the download events sent to the page, and CurlUpdater's check, download,
 * verification and replacement of a program file over HTTPS from TestServer. UpdaterTest gives
 * each test a copy of the old program in its own folder, a package of at least 600000 bytes signed
 * with the test key, and a trusted server that serves it. offer() places a manifest naming the
 * package on that server. Refusal cases also assert that the program's bytes, mode and folder are
 * unchanged, and where stated that the package was never requested. The last tests drive the same
 * code through UpdateService, replace_program_file and running_program_path, the latter by running
 * a copy of this test program.
 */
#include "platform/updater.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "platform/minisign.h"
#include "platform/updater_service.h"
#include "support/temp_dir.h"
#include "updater/update_fixture.h"

namespace velmora {
namespace {

using testing::base64;
using testing::read_text_file;
using testing::Route;
using testing::TempDir;
using testing::TestKeys;
using testing::TestPki;
using testing::TestServer;
using testing::write_text_file;

// Every route and offered URL uses these two paths.
constexpr const char* kManifestPath = "/updates/latest.json";
constexpr const char* kPackagePath = "/download/velmora-0.4.0";
// The program is reset to this text before each install, so expect_program_unchanged can compare
// against it.
const std::string kOldProgram = "#!/bin/sh\necho velmora 0.3.0\n";

// The manifest's name for the processor this test runs on, read from the
// kernel: "linux-" and the processor, the 32-bit name when a 32-bit program
// runs on a 64-bit kernel. Empty for a machine the names do not cover.
std::string running_target() {
  utsname u{};
  if (uname(&u) != 0) return "";
  const std::string machine = u.machine;
  // Pointer size tells a 32-bit build from a 64-bit one whatever the kernel. On an x86_64 kernel,
  // a 64-bit build gets "linux-x86_64" and a 32-bit build "linux-i686".
  const bool wide = sizeof(void*) == 8;
  struct Row {
    const char* machine;
    const char* wide;
    const char* narrow;
  } rows[] = {
      {"x86_64", "linux-x86_64", "linux-i686"},
      {"i686", "", "linux-i686"},
      {"i586", "", "linux-i686"},
      {"i386", "", "linux-i686"},
      {"aarch64", "linux-aarch64", "linux-armv7"},
      {"arm64", "linux-aarch64", "linux-armv7"},
      {"armv8l", "", "linux-armv7"},
      {"armv7l", "", "linux-armv7"},
  };
  // A row with an empty wide name gives "" for a 64-bit build, as does a machine name missing from
  // the table. The settings test then stops at its assertion.
  for (const Row& r : rows)
    if (machine == r.machine) return wide ? r.wide : r.narrow;
  return "";
}

// The one platform entry is keyed by update_target(), so it matches the target the updater looks
// for.
Json manifest_json(const std::string& version, const Json& entry) {
  return Json{{"version", version},
              {"notes", "Faster search"},
              {"pub_date", "2026-12-01T09:00:00Z"},
              {"platforms", {{update_target(), entry}}}};
}

// ---------------------------------------------------------------- settings

TEST(UpdateSettings, BuiltInEndpointAndKeyAreUsable) {
  // The endpoint must be HTTPS, end at the manifest path, and hold no query, fragment or braces.
  const std::string endpoint(kUpdateEndpoint);
  EXPECT_TRUE(endpoint.starts_with("https://"));
  EXPECT_TRUE(endpoint.ends_with("/updates/latest.json"));
  EXPECT_EQ(endpoint.find_first_of("?#{}"), std::string::npos);
  EXPECT_EQ(kUpdatePublicKey.size(), 152u);
  // The built-in key is in the settings form, and its key id pins which key it is.
  auto key = parse_minisign_public_key(kUpdatePublicKey);
  ASSERT_TRUE(key) << key.error().message;
  EXPECT_EQ(minisign_key_id_text(key->key_id), "41ACDCFCEF01377F");
  EXPECT_EQ(UpdateSettings{}.current_version, "0.3.0");
  // This test's own reading of the machine must agree with update_target().
  const std::string running = running_target();
  ASSERT_FALSE(running.empty()) << "no update target is named for this machine";
  EXPECT_EQ(update_target(), running);
}

// ---------------------------------------------------------------- manifest

TEST(UpdateManifest, OffersOnlyANewerVersion) {
  const Json entry = {{"url", "https://example.invalid/velmora"}, {"signature", "c2ln"}};
  // Versions compare by number, not text: "0.10.0" is newer than "0.3.0" because 10 > 3. A
  // prerelease ranks below its release, so "0.3.0-rc.1" is older and "1.0.0-beta" newer. Build
  // metadata after "+" is ignored, so "0.3.0+build.1" counts as equal and is not offered.
  const std::pair<const char*, bool> cases[] = {
      {"0.3.1", true},          {"0.10.0", true}, {"1.0.0-beta", true},  {"0.4.0+build.1", true}, {"0.3.0", false},
      {"0.3.0+build.1", false}, {"0.2.9", false}, {"0.3.0-rc.1", false}, {"0.0.1", false},
  };
  for (const auto& [version, offered] : cases) {
    // Every case must read without error; an older or equal version gives an empty optional rather
    // than a failure.
    auto r = read_update_manifest(dump_compact(manifest_json(version, entry)), "0.3.0", update_target());
    ASSERT_TRUE(r) << version << ": " << r.error().message;
    EXPECT_EQ(r->has_value(), offered) << version;
  }
  auto r = read_update_manifest(dump_compact(manifest_json("0.4.0", entry)), "0.3.0", update_target());
  ASSERT_TRUE(r && *r);
  const Update& u = **r;
  EXPECT_EQ(u.version, "0.4.0");
  EXPECT_EQ(u.current_version, "0.3.0");
  EXPECT_EQ(u.body, "Faster search");
  EXPECT_EQ(u.date, "2026-12-01T09:00:00Z");
  EXPECT_EQ(u.url, "https://example.invalid/velmora");
  EXPECT_EQ(u.signature, "c2ln");
  // The page's form leaves out url and signature and names the current version "currentVersion".
  EXPECT_EQ(dump_compact(update_to_json(u)),
            R"({"version":"0.4.0","currentVersion":"0.3.0","date":"2026-12-01T09:00:00Z","body":"Faster search"})");
}

TEST(UpdateManifest, NotesAndDateMayBeMissing) {
  const Json m = {{"version", "0.4.0"},
                  {"platforms", {{update_target(), {{"url", "https://e.invalid/v"}, {"signature", "c2ln"}}}}}};
  auto r = read_update_manifest(dump_compact(m), "0.3.0", update_target());
  ASSERT_TRUE(r && *r) << (r ? "" : r.error().message);
  // Missing notes and date are empty optionals, printed as null.
  EXPECT_FALSE((*r)->body);
  EXPECT_FALSE((*r)->date);
  EXPECT_EQ(dump_compact(update_to_json(**r)),
            R"({"version":"0.4.0","currentVersion":"0.3.0","date":null,"body":null})");
}

TEST(UpdateManifest, RefusesManifestsNotAsDescribed) {
  // Each text breaks one rule, and errors are matched as substrings. Duplicate keys are refused
  // rather than one of them winning, versions need three numbers, and a package URL must be HTTPS.
  const std::string t = update_target();
  const std::string no_entry = "has no entry for " + t;
  const Json good_entry = {{"url", "https://e.invalid/v"}, {"signature", "c2ln"}};
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  } cases[] = {
      {"not JSON", "<html>", "invalid update manifest"},
      {"not an object", "[1]", "not a JSON object"},
      {"duplicate key", R"({"version":"0.4.0","version":"0.5.0","platforms":{}})", "duplicate field"},
      {"no version", dump_compact(Json{{"platforms", {{t, good_entry}}}}), "has no `version`"},
      {"version a number", dump_compact(Json{{"version", 4}, {"platforms", {{t, good_entry}}}}), "`version`"},
      {"version 0.3", dump_compact(manifest_json("0.3", good_entry)), "invalid version \"0.3\""},
      {"version garbage", dump_compact(manifest_json("latest", good_entry)), "invalid version"},
      {"no platforms", dump_compact(Json{{"version", "0.4.0"}}), "`platforms`"},
      {"no entry for our target",
       dump_compact(Json{{"version", "0.4.0"}, {"platforms", {{"windows-x86_64", good_entry}}}}), no_entry.c_str()},
      {"entry without url", dump_compact(manifest_json("0.4.0", {{"signature", "c2ln"}})), "has no `url`"},
      {"entry without signature", dump_compact(manifest_json("0.4.0", {{"url", "https://e.invalid/v"}})),
       "has no `signature`"},
      {"empty signature", dump_compact(manifest_json("0.4.0", {{"url", "https://e.invalid/v"}, {"signature", ""}})),
       "`signature`"},
      {"plain HTTP package",
       dump_compact(manifest_json("0.4.0", {{"url", "http://e.invalid/v"}, {"signature", "c2ln"}})), "not HTTPS"},
      {"notes a number", dump_compact(Json{{"version", "0.4.0"}, {"notes", 1}, {"platforms", {{t, good_entry}}}}),
       "`notes`"},
      // An older manifest that lacks our target still fails: it is not as described.
      {"older without target", dump_compact(Json{{"version", "0.1.0"}, {"platforms", Json::object()}}), "has no entry"},
  };
  for (const auto& c : cases) {
    auto r = read_update_manifest(c.text, "0.3.0", t);
    ASSERT_FALSE(r) << c.name;
    EXPECT_NE(r.error().message.find(c.error), std::string::npos) << c.name << ": " << r.error().message;
  }
}

TEST(DownloadEvent, ChannelMessages) {
  // An unknown content length prints as null, and a finished event carries no data.
  DownloadEvent started{DownloadEvent::Kind::Started, 1234, 0};
  DownloadEvent unknown{DownloadEvent::Kind::Started, std::nullopt, 0};
  DownloadEvent progress{DownloadEvent::Kind::Progress, std::nullopt, 512};
  DownloadEvent finished{DownloadEvent::Kind::Finished, std::nullopt, 0};
  EXPECT_EQ(dump_compact(download_event_to_json(started)), R"({"event":"Started","data":{"contentLength":1234}})");
  EXPECT_EQ(dump_compact(download_event_to_json(unknown)), R"({"event":"Started","data":{"contentLength":null}})");
  EXPECT_EQ(dump_compact(download_event_to_json(progress)), R"({"event":"Progress","data":{"chunkLength":512}})");
  EXPECT_EQ(dump_compact(download_event_to_json(finished)), R"({"event":"Finished"})");
}

// ---------------------------------------------------------------- over HTTPS

// An installed program (a copy the test may replace), a package signed with
// the test key, and a trusted server that offers it.
class UpdaterTest : public ::testing::Test {
 protected:
  // Members are built in order: `program` and `package_file` name files in `install` and `work`,
  // so those folders come first. The trusted server is running before SetUp.
  const TestKeys& pki = TestKeys::get();
  TempDir work;
  TempDir install;  // the program's folder
  TestServer server{TestServer::Kind::Trusted};
  std::string program = install.file("velmora");
  std::string package;
  std::string package_file = work.file("velmora-0.4.0");

  void SetUp() override {
    // The servers are on this machine: a proxy of the environment would
    // stand between them and the updater.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(name);
    ::chmod(install.path().c_str(), 0755);
    write_text_file(program, kOldProgram);
    // Mode 0751 lets the tests see that an install keeps the program's mode.
    ASSERT_EQ(::chmod(program.c_str(), 0751), 0);
    // Large enough to arrive in several pieces.
    package = "#!/bin/sh\necho velmora 0.4.0\n";
    // Numbered filler lines grow the package to at least 600000 bytes, far more than one
    // 16384-byte server write.
    for (int i = 0; package.size() < 600000; ++i) package += "# filler line " + std::to_string(i) + "\n";
    write_text_file(package_file, package);
    // Each test starts with the genuine package served; cases replace this route to change what
    // the download gets.
    server.route(kPackagePath, Route{.body = package});
  }

  UpdateSettings settings() const {
    UpdateSettings s;
    s.endpoint = server.url(kManifestPath);
    // The key in its settings form, the base64 of its .pub file. ca_file makes the test authority
    // the trusted one, so Trusted servers pass and the self-signed one does not.
    s.pubkey = testing::public_key_setting(pki.minisign_pub);
    s.program_path = program;
    s.ca_file = TestPki::ca_pem();
    s.connect_timeout = std::chrono::seconds(10);
    s.manifest_timeout = std::chrono::seconds(20);
    s.stall_timeout = std::chrono::seconds(20);
    return s;
  }

  // Releases are signed with the trusted comment that names them.
  std::string signature(bool legacy = false, const std::string& key = "",
                        const std::string& comment = release_comment("0.4.0", update_target())) {
    // Re-signs package_file on each call, overwriting its .minisig. The manifest carries the whole
    // signature file text in base64.
    return base64(testing::minisign_sign(key.empty() ? pki.minisign_key : key, package_file, legacy, comment));
  }

  void offer(const std::string& version, const std::string& sig, const std::string& url = "") {
    // An empty `url` points at this server's package route.
    const Json entry = {{"url", url.empty() ? server.url(kPackagePath) : url}, {"signature", sig}};
    server.route(kManifestPath,
                 Route{.body = dump_compact(manifest_json(version, entry)), .content_type = "application/json"});
  }

  void expect_program_unchanged() {
    // Checks the program's text and mode 0751, and that no other file was left in its folder.
    EXPECT_TRUE(read_text_file(program) == kOldProgram) << "the program file was changed";
    struct stat st {};
    ASSERT_EQ(::stat(program.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0751u);
    expect_nothing_beside_program();
  }

  void expect_nothing_beside_program() {
    std::vector<std::string> names;
    // Lists every entry of the program's folder, which must hold the program alone.
    for (const auto& e : std::filesystem::directory_iterator(install.path())) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"velmora"});
  }

  // Checks and installs; returns the install's error ("" on success).
  std::string check_and_install(CurlUpdater& updater, std::vector<DownloadEvent>* events = nullptr) {
    // The "check: " prefix keeps check failures apart from install errors, which are returned
    // bare.
    auto found = updater.check();
    if (!found) return "check: " + found.error().message;
    if (!*found) return "check: no update";
    auto done = updater.download_and_install(**found, [&](const DownloadEvent& e) {
      if (events) events->push_back(e);
    });
    return done ? "" : done.error().message;
  }
};

TEST_F(UpdaterTest, InstallsAVerifiedUpdateOverTheProgram) {
  // Both signature forms must install. The program is rewritten at the start of each pass because
  // the first pass replaces it.
  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "legacy signature" : "prehashed signature");
    write_text_file(program, kOldProgram);
    offer("0.4.0", signature(legacy));
    CurlUpdater updater(settings());

    auto found = updater.check();
    ASSERT_TRUE(found) << found.error().message;
    ASSERT_TRUE(*found);
    EXPECT_EQ((*found)->version, "0.4.0");
    EXPECT_EQ((*found)->current_version, "0.3.0");

    std::vector<DownloadEvent> events;
    auto done = updater.download_and_install(**found, [&](const DownloadEvent& e) { events.push_back(e); });
    ASSERT_TRUE(done) << done.error().message;

    EXPECT_EQ(read_text_file(program), package);
    struct stat st {};
    ASSERT_EQ(::stat(program.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0751u) << "the program keeps its mode";
    expect_nothing_beside_program();

    // The events must be Started with the full length, Progress pieces that add up to the package
    // size, and Finished. More than one piece shows progress is reported during the download, not
    // once at its end.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().kind, DownloadEvent::Kind::Started);
    EXPECT_EQ(events.front().content_length, package.size());
    EXPECT_EQ(events.back().kind, DownloadEvent::Kind::Finished);
    std::uint64_t received = 0;
    std::size_t pieces = 0;
    for (std::size_t i = 1; i + 1 < events.size(); ++i) {
      EXPECT_EQ(events[i].kind, DownloadEvent::Kind::Progress);
      received += events[i].chunk_length;
      ++pieces;
    }
    EXPECT_EQ(received, package.size());
    EXPECT_GT(pieces, 1u);
  }
}

TEST_F(UpdaterTest, ReplacesTheFileALinkPointsAt) {
  const std::string link = install.file("velmora-link");
  // The link sits beside the program in the same folder, so the folder check later must not be
  // used here.
  ASSERT_EQ(::symlink(program.c_str(), link.c_str()), 0);
  offer("0.4.0", signature());
  auto s = settings();
  s.program_path = link;
  CurlUpdater updater(s);
  // program_file resolves the link to the real file's canonical path. The install replaces that
  // file and leaves the link a link.
  EXPECT_EQ(updater.program_file().value_or(""), std::filesystem::canonical(program).string());
  ASSERT_EQ(check_and_install(updater), "");
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(read_text_file(program), package);
}

TEST_F(UpdaterTest, RefusedPackagesLeaveTheProgramAlone) {
  const std::string other_file = work.file("other");
  // other_file differs from the package by a trailing "tail", so its valid signature cannot match
  // the package.
  write_text_file(other_file, package + "tail");
  const std::string good = signature();
  // `good_text` is the plain signature file, kept for editing; `good` is its base64 form.
  const std::string good_text =
      testing::minisign_sign(pki.minisign_key, package_file, false, release_comment("0.4.0", update_target()));
  std::string tampered = good_text;
  // `comment` is the start of the trusted comment line. The insertion goes before that line's
  // newline, so the comment ends in " version:9.9.9", which the global signature no longer covers.
  const std::size_t comment = tampered.find("\ntrusted comment: ") + 1;
  tampered.insert(tampered.find('\n', comment), " version:9.9.9");
  // A plain HTTP server holding the package, used as the target of the downgrading redirect.
  TestServer plain(TestServer::Kind::PlainHttp);
  plain.route(kPackagePath, Route{.body = package});

  // In "truncated package" the server sends 100 fewer bytes but announces that size, so the
  // download succeeds and only the signature fails. In "connection dropped" it announces the full
  // size and cuts off after 100000 bytes, so the download itself fails.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* error;
  } cases[] = {
      {"signature of another package",
       [&] {
         offer("0.4.0", base64(testing::minisign_sign(pki.minisign_key, other_file, false,
                                                      release_comment("0.4.0", update_target()))));
       },
       "the update was not installed: the signature does not match the package"},
      {"signed with another key", [&] { offer("0.4.0", signature(false, pki.other_key)); },
       "the update was not installed: the signature was made with another key"},
      {"tampered trusted comment", [&] { offer("0.4.0", base64(tampered)); },
       "the update was not installed: the trusted comment of the signature does not verify"},
      {"truncated package",
       [&] {
         offer("0.4.0", good);
         server.route(kPackagePath, Route{.body = package.substr(0, package.size() - 100)});
       },
       "the signature does not match the package"},
      {"connection dropped mid-package",
       [&] {
         offer("0.4.0", good);
         server.route(kPackagePath, Route{.body = package, .send_only = 100000});
       },
       "could not download the update"},
      {"package missing on the server",
       [&] {
         offer("0.4.0", good);
         server.route(kPackagePath, Route{.status = 404, .body = "gone"});
       },
       "could not download the update: the server answered HTTP 404"},
      {"package redirected to plain HTTP",
       [&] {
         offer("0.4.0", good);
         server.route(kPackagePath, Route{.status = 302, .location = plain.url(kPackagePath)});
       },
       "only HTTPS addresses are allowed, also after a redirect"},
      {"signature text not base64", [&] { offer("0.4.0", "%%%"); }, "the update's signature is invalid"},
      {"signature text not a signature", [&] { offer("0.4.0", base64("hello\n")); },
       "the update's signature is invalid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the old program and the genuine package route, because an earlier case
    // may have changed either.
    write_text_file(program, kOldProgram);
    server.route(kPackagePath, Route{.body = package});
    c.arrange();
    CurlUpdater updater(settings());
    const std::string error = check_and_install(updater);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    expect_program_unchanged();
  }
}

// Packages the project's key really signed, offered as something they are
// not: each is refused after its signature verifies (or, for a version that
// is not newer, before any download), and the program stays as it was.
TEST_F(UpdaterTest, ASignedPackageInstallsOnlyAsTheReleaseItsCommentNames) {
  const std::string target = update_target();
  // Any target other than ours will do; only the inequality matters.
  const std::string other_target = target == "linux-x86_64" ? "linux-aarch64" : "linux-x86_64";
  // As the expected errors show, the required comment is "velmora", the version and the target,
  // separated by spaces, and it must match in full. A comment with anything after it fails too.
  struct Case {
    const char* name;
    const char* offered;  // the manifest's version
    std::string comment;  // the signature's trusted comment
    std::string error;    // "" : installs
    bool downloads;
  } cases[] = {
      {"an old release offered as 9.9.9", "9.9.9", "velmora 0.2.0",
       "its signature is for \"velmora 0.2.0\", not for \"velmora 9.9.9 " + target + "\"", true},
      {"a signed file that is no program", "0.4.0", "docs.tar.gz",
       "its signature is for \"docs.tar.gz\", not for \"velmora 0.4.0 " + target + "\"", true},
      {"the package of another version", "0.4.0", release_comment("0.4.1", target),
       "its signature is for \"velmora 0.4.1 " + target + "\"", true},
      {"the package of another target", "0.4.0", release_comment("0.4.0", other_target),
       "not for \"velmora 0.4.0 " + target + "\"", true},
      {"the comment with more after it", "0.4.0", release_comment("0.4.0", target) + " extra", "not for", true},
      {"the minisign tool's own comment", "0.4.0", "", "its signature is for \"timestamp:", true},
      {"the right release", "0.4.0", release_comment("0.4.0", target), "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_text_file(program, kOldProgram);
    // An empty comment leaves the tool's own, which starts with "timestamp:".
    offer(c.offered, base64(testing::minisign_sign(pki.minisign_key, package_file, false, c.comment)));
    CurlUpdater updater(settings());
    const std::string error = check_and_install(updater);
    if (c.error.empty()) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(read_text_file(program), package);
      expect_nothing_beside_program();
      continue;
    }
    // Every refusal carries this prefix, and the rest must name the comment found and the one
    // wanted.
    EXPECT_TRUE(error.starts_with("the update was not installed: ")) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    expect_program_unchanged();
  }
}

// An update handed to the install that is not newer than the running
// program (the check would not offer it) is refused before the download,
// however well it is signed.
TEST_F(UpdaterTest, AnInstallOfAVersionNotNewerIsRefusedWithoutADownload) {
  CurlUpdater updater(settings());
  // The versions are equal, older, a prerelease of the current one, or not valid at all.
  for (const char* version : {"0.3.0", "0.2.0", "0.3.0-rc.1", "0.3", "latest"}) {
    SCOPED_TRACE(version);
    // The Update is built by hand, skipping check, and its signature names this very version and
    // target, so only the version rule can refuse it.
    Update update;
    update.version = version;
    update.current_version = "0.3.0";
    update.target = update_target();
    update.url = server.url(kPackagePath);
    update.signature = base64(
        testing::minisign_sign(pki.minisign_key, package_file, false, release_comment(version, update_target())));
    auto done = updater.download_and_install(update, [](const DownloadEvent&) {});
    ASSERT_FALSE(done);
    EXPECT_TRUE(done.error().message.starts_with("the update was not installed: ")) << done.error().message;
    expect_program_unchanged();
  }
  // Checked once after all five: the version rule runs before any download.
  EXPECT_FALSE(server.requested(kPackagePath));
}

TEST_F(UpdaterTest, PackageOverTheSizeLimitIsRefused) {
  offer("0.4.0", signature());
  auto s = settings();
  // One byte under the package size is the largest limit that must still refuse.
  s.max_package_bytes = package.size() - 1;
  CurlUpdater updater(s);
  const std::string error = check_and_install(updater);
  EXPECT_NE(error.find("larger than the limit"), std::string::npos) << error;
  expect_program_unchanged();
}

TEST_F(UpdaterTest, ChecksThatFindNothingOrFailDownloadNothing) {
  TestServer plain(TestServer::Kind::PlainHttp);
  TestServer wrong_host(TestServer::Kind::WrongHost);
  TestServer untrusted(TestServer::Kind::Untrusted);
  const std::string sig = signature();
  const std::string manifest =
      dump_compact(manifest_json("0.4.0", {{"url", server.url(kPackagePath)}, {"signature", sig}}));
  // The plain, wrong-host and untrusted servers all serve a manifest that would be accepted, so
  // their cases fail on the connection alone.
  for (TestServer* s : {&plain, &wrong_host, &untrusted})
    s->route(kManifestPath, Route{.body = manifest, .content_type = "application/json"});
  const std::string no_entry = "has no entry for " + update_target();

  // Some cases change the main server's manifest, and others point the endpoint elsewhere through
  // the settings.
  struct Case {
    const char* name;
    std::function<void(UpdateSettings&)> arrange;
    const char* error;  // nullptr: the check answers "no update"
  } cases[] = {
      {"older version", [&](UpdateSettings&) { offer("0.2.9", sig); }, nullptr},
      {"equal version", [&](UpdateSettings&) { offer("0.3.0", sig); }, nullptr},
      {"version 0.3", [&](UpdateSettings&) { offer("0.3", sig); }, "invalid version"},
      {"no entry for our target",
       [&](UpdateSettings&) {
         server.route(kManifestPath,
                      Route{.body = dump_compact(Json{
                                {"version", "0.4.0"},
                                {"platforms", {{"darwin-aarch64", {{"url", "https://x"}, {"signature", sig}}}}}})});
       },
       no_entry.c_str()},
      {"entry without url",
       [&](UpdateSettings&) {
         server.route(kManifestPath, Route{.body = dump_compact(manifest_json("0.4.0", {{"signature", sig}}))});
       },
       "has no `url`"},
      {"entry without signature",
       [&](UpdateSettings&) {
         server.route(kManifestPath,
                      Route{.body = dump_compact(manifest_json("0.4.0", {{"url", server.url(kPackagePath)}}))});
       },
       "has no `signature`"},
      {"manifest over the size limit",
       [&](UpdateSettings& s) {
         offer("0.4.0", sig);
         s.max_manifest_bytes = 100;
       },
       "larger than the limit"},
      {"manifest missing", [&](UpdateSettings& s) { s.endpoint = server.url("/updates/missing.json"); },
       "the server answered HTTP 404"},
      {"plain HTTP endpoint", [&](UpdateSettings& s) { s.endpoint = plain.url(kManifestPath); },
       "the update address is not HTTPS"},
      {"untrusted certificate", [&](UpdateSettings& s) { s.endpoint = untrusted.url(kManifestPath); }, "certificate"},
      {"host name mismatch", [&](UpdateSettings& s) { s.endpoint = wrong_host.url(kManifestPath); }, "127.0.0.1"},
      {"redirect to plain HTTP",
       [&](UpdateSettings&) {
         server.route(kManifestPath, Route{.status = 301, .location = plain.url(kManifestPath)});
       },
       "only HTTPS addresses are allowed, also after a redirect"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only requests made after this point are checked for the package path.
    const std::size_t before = server.requests().size();
    auto s = settings();
    c.arrange(s);
    CurlUpdater updater(s);
    auto found = updater.check();
    if (c.error == nullptr) {
      ASSERT_TRUE(found) << found.error().message;
      EXPECT_FALSE(*found);
    } else {
      ASSERT_FALSE(found);
      EXPECT_NE(found.error().message.find(c.error), std::string::npos) << found.error().message;
      // Besides the expected words, the message must say it concerns the manifest or the update
      // address.
      EXPECT_TRUE(found.error().message.starts_with("could not fetch the update manifest") ||
                  found.error().message.find("manifest") != std::string::npos ||
                  found.error().message.find("update address") != std::string::npos)
          << found.error().message;
    }
    const auto requests = server.requests();
    // No case may lead to a package request on either server.
    for (std::size_t i = before; i < requests.size(); ++i) EXPECT_NE(requests[i], kPackagePath);
    EXPECT_FALSE(plain.requested(kPackagePath));
    expect_program_unchanged();
  }
  // The redirect was asked for, but its plain-HTTP target never was.
  EXPECT_FALSE(plain.requested(kManifestPath));
}

TEST_F(UpdaterTest, FollowsRedirectsThatStayOnHttps) {
  offer("0.4.0", signature());
  // "/moved" answers 302 to the package on the same HTTPS server. The second offer replaces the
  // first with a manifest that names "/moved".
  Route moved{.status = 302, .location = server.url(kPackagePath)};
  server.route("/moved", moved);
  offer("0.4.0", signature(), server.url("/moved"));
  CurlUpdater updater(settings());
  ASSERT_EQ(check_and_install(updater), "");
  EXPECT_EQ(read_text_file(program), package);
  EXPECT_TRUE(server.requested("/moved"));
}

// Runs `fn` as a user who may not write the program's folder: when the test
// runs as root (who may write anywhere), in a child process that has given
// up its privileges; otherwise with the folder made read-only.
std::string as_user_without_write_access(const std::string& folder, const std::function<std::string()>& fn) {
  // Without root, making the folder read-only (0555) is enough; the mode goes back to 0755
  // afterwards.
  if (::geteuid() != 0) {
    ::chmod(folder.c_str(), 0555);
    std::string out = fn();
    ::chmod(folder.c_str(), 0755);
    return out;
  }
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  // fork copies only the calling thread, so the test servers keep running in this process and
  // still answer the child.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string out = "could not drop privileges";
    // setgroups and setgid must come before setuid, because after setuid the process may no longer
    // change them. If any step fails, the child reports that text instead of running `fn`.
    if (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0) out = fn();
    // The result returns through the pipe. _exit skips the exit handlers and destructors the child
    // inherited from the test program.
    [[maybe_unused]] ssize_t n = ::write(fds[1], out.data(), out.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string out;
  // Reads until end of file, which comes when the child exits, because this process already closed
  // its own write end.
  char buf[512];
  ssize_t n = 0;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return out;
}

TEST_F(UpdaterTest, AProgramFolderWeMayNotWriteGivesAClearErrorAndNoDownload) {
  offer("0.4.0", signature());
  CurlUpdater updater(settings());
  // The check runs with full rights; only the install runs without write access.
  auto found = updater.check();
  ASSERT_TRUE(found && *found);
  const Update update = **found;
  const std::string error = as_user_without_write_access(install.path(), [&] {
    auto done = updater.download_and_install(update, [](const DownloadEvent&) {});
    return done ? std::string("installed") : done.error().message;
  });
  // The refusal must name both the program file and its folder, and it must come before the
  // package is requested.
  EXPECT_NE(
      error.find("cannot replace the program file " + program + ": its folder " + install.path() + " is not writable"),
      std::string::npos)
      << error;
  EXPECT_FALSE(server.requested(kPackagePath));
  expect_program_unchanged();
}

TEST_F(UpdaterTest, ASecondInstallWhileOneRunsIsRefused) {
  offer("0.4.0", signature());
  std::promise<void> first_downloading;
  std::promise<void> release;
  auto released = release.get_future().share();
  auto notified = std::make_shared<std::once_flag>();
  // The hook signals the first download through call_once, because a promise can be set only once,
  // and then blocks until `release`. Later requests pass straight through, since the shared future
  // is then ready.
  server.route(kPackagePath, Route{.body = package, .before_body = [&, released, notified] {
                                     std::call_once(*notified, [&] { first_downloading.set_value(); });
                                     released.wait();
                                   }});
  CurlUpdater updater(settings());
  auto found = updater.check();
  ASSERT_TRUE(found && *found);
  const Update update = **found;

  auto first =
      std::async(std::launch::async, [&] { return updater.download_and_install(update, [](const DownloadEvent&) {}); });
  // Waits until the first install is mid-download, so the second call surely overlaps it.
  first_downloading.get_future().wait();
  auto second = updater.download_and_install(update, [](const DownloadEvent&) {});
  // Released only after the second call has been refused, so the first can finish.
  release.set_value();
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().message, "an update is already being installed");
  auto first_done = first.get();
  ASSERT_TRUE(first_done) << first_done.error().message;
  EXPECT_EQ(read_text_file(program), package);

  // Once the first has ended, installing is possible again.
  EXPECT_TRUE(updater.download_and_install(update, [](const DownloadEvent&) {}));
}

// The page commands end to end: check -> rid -> download_and_install with a
// progress channel, against the real updater and server.
TEST_F(UpdaterTest, PageCommandsInstallThroughTheUpdateService) {
  offer("0.4.0", signature());
  // The service shares ownership of a real CurlUpdater.
  UpdateService service(std::make_shared<CurlUpdater>(settings()));
  std::promise<Result<Json>> checked;
  service.invoke("check", Json::object(), nullptr, [&](Result<Json> r) { checked.set_value(std::move(r)); });
  auto answer = checked.get_future().get();
  ASSERT_TRUE(answer) << answer.error().message;
  EXPECT_EQ((*answer)["version"], "0.4.0");
  EXPECT_EQ((*answer)["body"], "Faster search");
  const auto rid = (*answer)["rid"].get<std::uint64_t>();

  std::mutex mutex;
  std::vector<Json> messages;
  std::promise<Result<Json>> installed;
  // The page's channel object names id 3, and the opener checks that id. Its sink collects
  // messages under a lock, since they arrive from another thread.
  service.invoke(
      "download_and_install", Json::parse(R"({"onEvent":{"__channel__":3},"rid":)" + std::to_string(rid) + "}"),
      [&](std::uint64_t channel) -> UpdateService::OnMessage {
        EXPECT_EQ(channel, 3u);
        return [&](const Json& m) {
          std::lock_guard lock(mutex);
          messages.push_back(m);
        };
      },
      [&](Result<Json> r) { installed.set_value(std::move(r)); });
  auto done = installed.get_future().get();
  ASSERT_TRUE(done) << done.error().message;
  EXPECT_TRUE(done->is_null());
  EXPECT_EQ(read_text_file(program), package);
  std::lock_guard lock(mutex);
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages.front()["event"], "Started");
  EXPECT_EQ(messages.front()["data"]["contentLength"], package.size());
  EXPECT_EQ(dump_compact(messages.back()), R"({"event":"Finished"})");
  std::uint64_t received = 0;
  // The middle messages are Progress pieces, whose chunkLength values sum to the package size.
  for (std::size_t i = 1; i + 1 < messages.size(); ++i)
    received += messages[i]["data"]["chunkLength"].get<std::uint64_t>();
  EXPECT_EQ(received, package.size());
}

TEST(ReplaceProgramFile, RefusesWhatIsNotARegularFile) {
  TempDir dir;
  // A folder is not a regular file, and a missing path gives the system's "No such file" text.
  auto r = replace_program_file(dir.path(), "x");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().message.find("not a regular file"), std::string::npos);
  auto missing = replace_program_file(dir.file("none"), "x");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("No such file"), std::string::npos) << missing.error().message;
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// After an update has replaced the running program's file, the program is
// still found at its path (a restart must start the new file, not the
// deleted one /proc/self/exe now names). The test runs a copy of this test
// program that replaces its own file.
TEST(RunningProgramPath, NamesTheNewFileAfterTheRunningOneWasReplaced) {
  // In the copy, with VELMORA_TEST_REPLACE_SELF set, the process replaces its own file, then
  // checks the path is unchanged and reads the new text.
  if (const char* mode = std::getenv("VELMORA_TEST_REPLACE_SELF"); mode != nullptr) {
    auto before = running_program_path();
    ASSERT_TRUE(before) << before.error().message;
    ASSERT_TRUE(replace_program_file(*before, "#!/bin/sh\necho replaced\n"));
    auto after = running_program_path();
    ASSERT_TRUE(after) << after.error().message;
    EXPECT_EQ(*after, *before);
    EXPECT_EQ(read_text_file(*after), "#!/bin/sh\necho replaced\n");
    return;
  }
  auto self = running_program_path();
  ASSERT_TRUE(self) << self.error().message;
  // Before any replacement, the path equals the resolved /proc/self/exe.
  EXPECT_EQ(*self, std::filesystem::canonical("/proc/self/exe").string());
  TempDir dir;
  const std::string copy = dir.file("velmora");
  // The copy is the one that gets replaced, so the test program itself stays intact.
  std::filesystem::copy_file(*self, copy);
  ::chmod(copy.c_str(), 0755);
  // The filter runs only this test in the copy, and run_command throws if the copy exits non-zero.
  // The output must still show the pass line.
  const std::string output =
      testing::run_command("VELMORA_TEST_REPLACE_SELF=1 " + copy +
                           " --gtest_filter=RunningProgramPath.NamesTheNewFileAfterTheRunningOneWasReplaced");
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  // The copy's file must now hold the script that the child wrote.
  EXPECT_EQ(read_text_file(copy), "#!/bin/sh\necho replaced\n");
}

}  // namespace
}  // namespace velmora
