// Protocol cases against the built program over real pipes, compared byte
// for byte.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "library/schema.h"
#include "mcp_process.h"
#include "support/temp_dir.h"

namespace velmora::mcp::testing {
namespace {

using velmora::testing::TempDir;

// `id_member` must end in a comma or be empty; ping("\"id\":7,") gives
// {"jsonrpc":"2.0","id":7,"method":"ping"}, and ping("") gives a notification with no id.
std::string ping(const std::string& id_member) { return "{\"jsonrpc\":\"2.0\"," + id_member + "\"method\":\"ping\"}"; }

// Parse errors are answered with code -32700 and a null id. Members are written in sorted key
// order (error, id, jsonrpc), one answer per line.
std::string parse_error(const std::string& error) {
  return "{\"error\":{\"code\":-32700,\"message\":\"Parse error: " + error + "\"},\"id\":null,\"jsonrpc\":\"2.0\"}\n";
}

// Used where a line is valid JSON but not a request object, so no id can be taken from it.
const std::string kInvalid =
    "{\"error\":{\"code\":-32600,\"message\":\"Invalid Request\"},\"id\":null,\"jsonrpc\":\"2.0\"}\n";

// The outer request object is one level, so depth 126 makes 127 levels, which are answered, and
// depth 127 makes 128, which are refused.
std::string nested_params(int depth) {
  return "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\",\"params\":" + std::string(depth, '[') +
         std::string(depth, ']') + "}";
}

class ProgramProtocolTest : public ::testing::Test {
 protected:
  // Every call shares the fixture's data directory and uses run_mcp's defaults: pipes on all three
  // descriptors and a 60-second limit.
  McpRun run(const std::string& input) {
    McpRunOptions options;
    options.data_dir = dir_.path();
    return run_mcp(input, options);
  }
  TempDir dir_;
};

TEST_F(ProgramProtocolTest, AnswersEachLineByteForByte) {
  // The expected answers show the program's rules: LF or CR LF ends a line, and a missing last LF
  // is accepted. Ids are echoed in the program's own form, so 1.50 becomes 1.5, -0 becomes -0.0
  // and object keys are sorted. Notifications get no answer, and a key repeated in one object is
  // refused. The ping with id 1 is 40 characters, so the trailing "x" stands at column 42. In "128
  // levels", the 49-character prefix plus 127 brackets puts the error at column 176.
  const struct {
    const char* name;
    std::string input;
    std::string output;
  } cases[] = {
      {"ping", ping("\"id\":7,") + "\n", "{\"id\":7,\"jsonrpc\":\"2.0\",\"result\":{}}\n"},
      {"CR LF", ping("\"id\":7,") + "\r\n", "{\"id\":7,\"jsonrpc\":\"2.0\",\"result\":{}}\n"},
      {"last line without LF", ping("\"id\":7,"), "{\"id\":7,\"jsonrpc\":\"2.0\",\"result\":{}}\n"},
      {"a CR without LF stays", ping("\"id\":7,") + "\r", "{\"id\":7,\"jsonrpc\":\"2.0\",\"result\":{}}\n"},
      {"two CRs", ping("\"id\":7,") + "\r\r\n", "{\"id\":7,\"jsonrpc\":\"2.0\",\"result\":{}}\n"},
      {"blank line", "\n", parse_error("EOF while parsing a value at line 1 column 0")},
      {"spaces only", "   \n", parse_error("EOF while parsing a value at line 1 column 3")},
      {"bare CR LF", "\r\n", parse_error("EOF while parsing a value at line 1 column 0")},
      {"truncated", "{\"jsonrpc\":\"2.0\"\n", parse_error("EOF while parsing an object at line 1 column 16")},
      {"trailing characters", ping("\"id\":1,") + " x\n", parse_error("trailing characters at line 1 column 42")},
      {"127 levels", nested_params(126) + "\n", "{\"id\":1,\"jsonrpc\":\"2.0\",\"result\":{}}\n"},
      {"128 levels", nested_params(127) + "\n", parse_error("recursion limit exceeded at line 1 column 176")},
      {"batch", "[" + ping("\"id\":1,") + "," + ping("\"id\":2,") + "]\n", kInvalid},
      {"a string", "\"ping\"\n", kInvalid},
      {"notification", ping("") + "\n", ""},
      {"id null", ping("\"id\":null,") + "\n", "{\"id\":null,\"jsonrpc\":\"2.0\",\"result\":{}}\n"},
      {"string id", ping("\"id\":\"a\\\"b\",") + "\n", "{\"id\":\"a\\\"b\",\"jsonrpc\":\"2.0\",\"result\":{}}\n"},
      {"fractional id", ping("\"id\":1.50,") + "\n", "{\"id\":1.5,\"jsonrpc\":\"2.0\",\"result\":{}}\n"},
      {"object id", ping("\"id\":{\"b\":1,\"a\":[true]},") + "\n",
       "{\"id\":{\"a\":[true],\"b\":1},\"jsonrpc\":\"2.0\",\"result\":{}}\n"},
      {"array id", ping("\"id\":[1,\"x\"],") + "\n", "{\"id\":[1,\"x\"],\"jsonrpc\":\"2.0\",\"result\":{}}\n"},
      {"boolean id", ping("\"id\":false,") + "\n", "{\"id\":false,\"jsonrpc\":\"2.0\",\"result\":{}}\n"},
      {"negative zero id", ping("\"id\":-0,") + "\n", "{\"id\":-0.0,\"jsonrpc\":\"2.0\",\"result\":{}}\n"},
      {"largest id", ping("\"id\":18446744073709551615,") + "\n",
       "{\"id\":18446744073709551615,\"jsonrpc\":\"2.0\",\"result\":{}}\n"},
      // Which member a client's library keeps of two is its own choice: a
      // line naming a key twice is refused, wherever the key stands.
      {"repeated id", "{\"id\":1,\"jsonrpc\":\"2.0\",\"method\":\"ping\",\"id\":2}\n",
       parse_error("duplicate field `id` at line 1 column 45")},
      {"repeated tool name",
       "{\"jsonrpc\":\"2.0\",\"id\":9,\"method\":\"tools/call\",\"params\":{\"name\":\"list_recent\",\"name\":"
       "\"delete_capture\",\"arguments\":{\"id\":1}}}\n",
       parse_error("duplicate field `name` at line 1 column 84")},
      {"repeated argument",
       "{\"jsonrpc\":\"2.0\",\"id\":9,\"method\":\"tools/call\",\"params\":{\"name\":\"delete_capture\","
       "\"arguments\":{\"id\":5,\"id\":1}}}\n",
       parse_error("duplicate field `id` at line 1 column 105")},
      {"the same key in two objects", ping("\"id\":{\"id\":1},"),
       "{\"id\":{\"id\":1},\"jsonrpc\":\"2.0\",\"result\":{}}\n"},
      {"no jsonrpc", "{\"id\":1,\"method\":\"ping\"}\n",
       "{\"error\":{\"code\":-32600,\"message\":\"Invalid Request\"},\"id\":1,\"jsonrpc\":\"2.0\"}\n"},
      {"jsonrpc with space", "{\"jsonrpc\":\"2.0 \",\"method\":\"ping\"}\n", kInvalid},
      {"jsonrpc number", "{\"jsonrpc\":2,\"method\":\"ping\"}\n", kInvalid},
      {"method number", "{\"jsonrpc\":\"2.0\",\"method\":5}\n", kInvalid},
      {"unknown method", "{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":\"notifications/initialize\"}\n",
       "{\"error\":{\"code\":-32601,\"message\":\"Method not found: notifications/initialize\"},\"id\":3,"
       "\"jsonrpc\":\"2.0\"}\n"},
      {"unknown notification", "{\"jsonrpc\":\"2.0\",\"method\":\"notifications/cancelled\"}\n", ""},
      {"initialized with id", "{\"jsonrpc\":\"2.0\",\"id\":4,\"method\":\"notifications/initialized\"}\n", ""},
      {"initialize",
       "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":{\"protocolVersion\":\"1999\"}}\n",
       "{\"id\":1,\"jsonrpc\":\"2.0\",\"result\":{\"capabilities\":{\"tools\":{}},\"protocolVersion\":\"2024-11-05\","
       "\"serverInfo\":{\"name\":\"velmora\",\"version\":\"0.3.0\"}}}\n"},
      {"call without params", "{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"tools/call\"}\n",
       "{\"error\":{\"code\":-32602,\"message\":\"Missing tools/call params.name\"},\"id\":5,\"jsonrpc\":\"2.0\"}\n"},
      {"params not an object", "{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"tools/call\",\"params\":[\"ocr_stats\"]}\n",
       "{\"error\":{\"code\":-32602,\"message\":\"Missing tools/call params.name\"},\"id\":5,\"jsonrpc\":\"2.0\"}\n"},
      {"name a number", "{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"tools/call\",\"params\":{\"name\":5}}\n",
       "{\"error\":{\"code\":-32602,\"message\":\"Missing tools/call params.name\"},\"id\":5,\"jsonrpc\":\"2.0\"}\n"},
      {"call notification without name", "{\"jsonrpc\":\"2.0\",\"method\":\"tools/call\"}\n", ""},
      {"unknown tool", "{\"jsonrpc\":\"2.0\",\"id\":6,\"method\":\"tools/call\",\"params\":{\"name\":\"Ocr_stats\"}}\n",
       "{\"id\":6,\"jsonrpc\":\"2.0\",\"result\":{\"content\":[{\"text\":\"Unknown tool: "
       "Ocr_stats\",\"type\":\"text\"}],"
       "\"isError\":true}}\n"},
      {"argument error",
       "{\"jsonrpc\":\"2.0\",\"id\":6,\"method\":\"tools/call\",\"params\":{\"name\":\"get_capture_text\","
       "\"arguments\":{\"id\":\"7\"}}}\n",
       "{\"id\":6,\"jsonrpc\":\"2.0\",\"result\":{\"content\":[{\"text\":\"Argument 'id' must be an integer\","
       "\"type\":\"text\"}],\"isError\":true}}\n"},
      {"capture not found",
       "{\"jsonrpc\":\"2.0\",\"id\":6,\"method\":\"tools/call\",\"params\":{\"name\":\"get_capture_text\","
       "\"arguments\":{\"id\":-3}}}\n",
       "{\"id\":6,\"jsonrpc\":\"2.0\",\"result\":{\"content\":[{\"text\":\"Capture -3 not found\",\"type\":\"text\"}],"
       "\"isError\":true}}\n"},
      {"a result as JSON text",
       "{\"jsonrpc\":\"2.0\",\"id\":8,\"method\":\"tools/call\",\"params\":{\"name\":\"ocr_stats\"}}\n",
       "{\"id\":8,\"jsonrpc\":\"2.0\",\"result\":{\"content\":[{\"text\":\"{\\\"done\\\":0,\\\"failed\\\":0,"
       "\\\"pending\\\":0,\\\"skipped\\\":0,\\\"total\\\":0}\",\"type\":\"text\"}],\"isError\":false}}\n"},
  };
  // Each case starts a fresh process; run_mcp closes the input after writing, so every case ends
  // on EOF and is expected to exit 0 with nothing on standard error.
  for (const auto& c : cases) {
    const McpRun r = run(c.input);
    EXPECT_EQ(r.out, c.output) << c.name;
    EXPECT_EQ(r.exit_code, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.name;
  }
}

// The repeated requests must give identical answers, in the order the lines were sent.
TEST_F(ProgramProtocolTest, AnswersLinesInOrderAndTheSameWayEveryTime) {
  const std::string list = "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"tools/list\"}\n";
  const std::string init = "{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"initialize\"}\n";
  const McpRun r = run(list + init + list + init + ping("\"id\":3,") + "\n");
  const auto first_lf = r.out.find('\n');
  const std::string list_answer = r.out.substr(0, first_lf + 1);
  // The length runs from just after the first LF through the second LF, so `init_answer` holds the
  // second line with its LF.
  const std::string init_answer = r.out.substr(first_lf + 1, r.out.find('\n', first_lf + 1) - first_lf);
  EXPECT_EQ(r.out,
            list_answer + init_answer + list_answer + init_answer + "{\"id\":3,\"jsonrpc\":\"2.0\",\"result\":{}}\n");
  // The tools list is expected to end with reindex_from_disk as its last entry.
  EXPECT_NE(list_answer.find("\"name\":\"reindex_from_disk\"}]}}"), std::string::npos);
}

// 0xFF is not valid UTF-8, so the first line is reported only on standard error; the following
// ping is still answered and the exit code stays 0.
TEST_F(ProgramProtocolTest, ALineThatIsNotUtf8IsReportedAndTheNextOneAnswered) {
  const McpRun r =
      run(std::string("{\"jsonrpc\":\"2.0\",\"id\":\"\xFF\",\"method\":\"ping\"}\n") + ping("\"id\":9,") + "\n");
  EXPECT_EQ(r.out, "{\"id\":9,\"jsonrpc\":\"2.0\",\"result\":{}}\n");
  EXPECT_EQ(r.err, "velmora-mcp: failed to read stdin: stream did not contain valid UTF-8\n");
  EXPECT_EQ(r.exit_code, 0);
}

// The import runs as a notification with no answer, and the ocr_stats call after it sees its one
// capture already done.
TEST_F(ProgramProtocolTest, AToolCallWithoutIdStillRunsAndAnswersNothing) {
  TempDir images;
  std::filesystem::copy_file(std::string(VELMORA_FIXTURES_DIR) + "/ocr_english_lines.png", images.file("a.png"));
  const McpRun r =
      run("{\"jsonrpc\":\"2.0\",\"method\":\"tools/call\",\"params\":{\"name\":\"import_folder\",\"arguments\":"
          "{\"dir\":\"" +
          images.path() +
          "\"}}}\n"
          "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"tools/call\",\"params\":{\"name\":\"ocr_stats\"}}\n");
  EXPECT_EQ(r.out,
            "{\"id\":1,\"jsonrpc\":\"2.0\",\"result\":{\"content\":[{\"text\":\"{\\\"done\\\":1,\\\"failed\\\":0,"
            "\\\"pending\\\":0,\\\"skipped\\\":0,\\\"total\\\":1}\",\"type\":\"text\"}],\"isError\":false}}\n")
      << r.err;
}

TEST_F(ProgramProtocolTest, ALineLongerThanOneMebibyteIsRefusedAndNothingPastItIsRead) {
  // kBound is 1,048,576 bytes, the limit named in the refusal text.
  constexpr size_t kBound = size_t{1} << 20;
  // A ping whose line holds exactly `bytes` bytes before its LF, and its answer.
  const size_t frame = ping("\"id\":\"\",").size();
  auto ping_of = [&](size_t bytes) { return ping("\"id\":\"" + std::string(bytes - frame, 'x') + "\","); };
  auto answer_of = [&](size_t bytes) {
    return "{\"id\":\"" + std::string(bytes - frame, 'x') + "\",\"jsonrpc\":\"2.0\",\"result\":{}}\n";
  };
  const std::string refusal =
      "{\"error\":{\"code\":-32600,\"message\":\"Invalid Request: line longer than 1048576 bytes\"},\"id\":null,"
      "\"jsonrpc\":\"2.0\"}\n";
  const std::string refusal_err = "velmora-mcp: a request line is longer than 1048576 bytes; no more input is read\n";
  const std::string next = ping("\"id\":9,") + "\n";
  const std::string next_answer = "{\"id\":9,\"jsonrpc\":\"2.0\",\"result\":{}}\n";
  const struct {
    const char* name;
    std::string input;
    std::string out;
    std::string err;
    int exit_code;
  } cases[] = {
      {"exactly the bound", ping_of(kBound) + "\n" + next, answer_of(kBound) + next_answer, "", 0},
      {"the bound with CR LF is one byte more", ping_of(kBound) + "\r\n" + next, refusal, refusal_err, 1},
      {"one byte more", ping_of(kBound + 1) + "\n" + next, refusal, refusal_err, 1},
      {"one byte more, no LF at the end", ping_of(kBound + 1), refusal, refusal_err, 1},
      {"after an answered line", next + std::string(3 * kBound, ' ') + "\n" + next, next_answer + refusal, refusal_err,
       1},
  };
  for (const auto& c : cases) {
    const McpRun r = run(c.input);
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.exit_code, c.exit_code) << c.name;
  }
}

TEST_F(ProgramProtocolTest, AClosedOutputEndsTheProgramWithCode1) {
  McpRunOptions options;
  options.data_dir = dir_.path();
  options.close_stdout_early = true;
  const McpRun r = run_mcp(ping("\"id\":1,") + "\n" + ping("\"id\":2,") + "\n", options);
  // run_mcp gives the child SIGPIPE at its default action, so a signal of 0 shows the program
  // itself turns the broken pipe into an error and exits with code 1.
  EXPECT_EQ(r.signal, 0) << "SIGPIPE must not end the program";
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "velmora-mcp: Broken pipe (os error 32)\n");
}

// If 0, 1 or 2 is closed when the database file is opened, that file could take the number, and
// later writes meant for output or error would land in it. The checks look for protocol or message
// text in the file and run an integrity check.
TEST_F(ProgramProtocolTest, ClosedStandardDescriptorsAreNeverTakenByTheLibrary) {
  const struct {
    const char* name;
    std::string stdin_kind, stdout_kind, stderr_kind;
    std::string output;
  } cases[] = {
      {"input closed", "closed", "", "", ""},
      {"output closed", "", "closed", "", ""},
      {"error closed", "", "", "closed", "{\"id\":1,\"jsonrpc\":\"2.0\",\"result\":{}}\n"},
      {"all closed", "closed", "closed", "closed", ""},
  };
  for (const auto& c : cases) {
    TempDir dir;
    McpRunOptions options;
    options.data_dir = dir.path();
    options.stdin_kind = c.stdin_kind;
    options.stdout_kind = c.stdout_kind;
    options.stderr_kind = c.stderr_kind;
    // The invalid line makes the program write to standard error too.
    const McpRun r = run_mcp("\xFF\n" + ping("\"id\":1,") + "\n" +
                                 "{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"tools/call\",\"params\":{\"name\":"
                                 "\"delete_capture\",\"arguments\":{\"id\":1}}}\n",
                             options);
    EXPECT_EQ(r.exit_code, 0) << c.name << ": " << r.err;
    // Output is compared only when both input and output are pipes; a prefix match allows for the
    // tool call's answer after the ping answer.
    if (c.stdout_kind.empty() && c.stdin_kind.empty()) {
      EXPECT_EQ(r.out.substr(0, c.output.size()), c.output) << c.name;
    }
    const std::string db = velmora::testing::read_text_file(dir.file("db.sqlite"));
    EXPECT_EQ(db.find("jsonrpc"), std::string::npos) << c.name;
    EXPECT_EQ(db.find("velmora-mcp:"), std::string::npos) << c.name;
    auto opened = open_database(dir.file("db.sqlite"));
    ASSERT_TRUE(opened) << c.name << ": " << opened.error().message;
    auto check = (*opened)->prepare("PRAGMA integrity_check");
    ASSERT_TRUE(check && check->step());
    EXPECT_EQ(check->column_text(0), "ok") << c.name;
  }
}

// A directory as input fails with EISDIR and a write-only descriptor with EBADF. The 20-second
// limit and `timed_out` show that the program stops reading after one error instead of retrying
// forever.
TEST_F(ProgramProtocolTest, AReadErrorEndsTheInputInsteadOfRepeating) {
  const struct {
    const char* name;
    std::string stdin_kind;
    std::string err;
  } cases[] = {
      {"directory", "dir:" + dir_.path(), "velmora-mcp: failed to read stdin: Is a directory (os error 21)\n"},
      {"write-only descriptor", "write-only", "velmora-mcp: failed to read stdin: Bad file descriptor (os error 9)\n"},
  };
  for (const auto& c : cases) {
    McpRunOptions options;
    options.data_dir = dir_.path();
    options.stdin_kind = c.stdin_kind;
    options.timeout_seconds = 20;
    // No input is written, so run_mcp closes its end of the input pipe at once, or has none in the
    // write-only case.
    const McpRun r = run_mcp("", options);
    EXPECT_FALSE(r.timed_out) << c.name;
    EXPECT_EQ(r.exit_code, 0) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
  }
}

TEST(ProgramStartUp, CreatesTheLibraryInTheWorkingDirectoryForAnEmptyDataDir) {
  TempDir cwd;
  McpRunOptions options;
  // An empty value still sets VELMORA_DATA_DIR, to nothing, which makes the program use its
  // working directory.
  options.data_dir = "";
  // posix_spawn keeps our working directory; run through a shell-free chdir.
  const std::string old = std::filesystem::current_path();
  // The working directory belongs to the whole test process, so it is put back right after the
  // run.
  std::filesystem::current_path(cwd.path());
  const McpRun r = run_mcp(ping("\"id\":1,") + "\n", options);
  std::filesystem::current_path(old);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_directory(cwd.file("data")));
  EXPECT_TRUE(std::filesystem::exists(cwd.file("db.sqlite")));
}

TEST(ProgramStartUp, LeftoversOfKilledRunsGoOnceTheClientLeavesTheServerWaiting) {
  TempDir library, tmp;
  // A child that exits at once and is reaped leaves a process id that no running process holds,
  // for use in the leftover names.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  // Both names embed the dead process's id: a hidden temporary file inside the data tree and an
  // OCR scratch PNG in TMPDIR.
  const std::string store_leftover = library.file("data/2024/01/ab/.x.webp.tmp-" + std::to_string(gone) + "-0");
  const std::string ocr_leftover = tmp.file("velmora-ocr-" + std::to_string(gone) + "-1.png");
  velmora::testing::write_text_file(store_leftover, "capture");
  velmora::testing::write_text_file(ocr_leftover, "capture");

  int in[2];
  ASSERT_EQ(::pipe(in), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child closes its copy of the write end, so closing ours later gives it EOF. Its output
  // goes to /dev/null, so answers need no draining, and only two variables make up its
  // environment.
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::string data_env = "VELMORA_DATA_DIR=" + library.path(), tmp_env = "TMPDIR=" + tmp.path();
  char* envp[] = {data_env.data(), tmp_env.data(), nullptr};
  char* argv[] = {const_cast<char*>(mcp_binary()), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, mcp_binary(), &actions, nullptr, argv, envp), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  const std::string request = ping("\"id\":1,") + "\n";
  ASSERT_EQ(::write(in[1], request.data(), request.size()), static_cast<ssize_t>(request.size()));

  // The input stays open: the server answers, then waits for the next line.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The input stays open while polling for up to 30 seconds, so the removal must happen while the
  // server waits rather than at exit.
  while ((std::filesystem::exists(store_leftover) || std::filesystem::exists(ocr_leftover)) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(std::filesystem::exists(store_leftover));
  EXPECT_FALSE(std::filesystem::exists(ocr_leftover));
  ::close(in[1]);
  // Closing the input above gives the server EOF, and a clean exit with code 0 is expected.
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(ProgramStartUp, FailsWithCode1WhenTheLibraryCannotBeMade) {
  TempDir dir;
  velmora::testing::write_text_file(dir.file("file"), "x");
  const struct {
    const char* name;
    McpRunOptions options;
    std::string err_prefix;
  } cases[] = {
      {"no data directory", McpRunOptions{.set_data_dir = false, .extra_env = {"HOME=", "XDG_DATA_HOME="}},
       "velmora-mcp: 保存先ディレクトリを解決できません\n"},
      {"data folder blocked", McpRunOptions{.data_dir = dir.file("file")}, "velmora-mcp: "},
      {"database unusable", McpRunOptions{.data_dir = dir.path() + "/bad"}, "velmora-mcp: "},
  };
  std::filesystem::create_directories(dir.path() + "/bad/db.sqlite");  // a folder where the file belongs
  for (const auto& c : cases) {
    const McpRun r = run_mcp(ping("\"id\":1,") + "\n", c.options);
    EXPECT_EQ(r.exit_code, 1) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.name;
    // rfind with position 0 only matches at the start, so this checks that the message begins with
    // the prefix.
    EXPECT_EQ(r.err.rfind(c.err_prefix, 0), 0u) << c.name << ": " << r.err;
    EXPECT_EQ(r.err.back(), '\n') << c.name;
  }
}

}  // namespace
}  // namespace velmora::mcp::testing
