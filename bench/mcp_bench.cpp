// Prints velmora-mcp's start-up time (process start to the "initialize"
// answer), the round trip of its reading tools over real pipes, and whole
// runs against the sqlite3 shell running the same statements, on a
// large library:
//   mcp_bench [DIR]   (DIR defaults to the library generated once in /tmp)
// The program is taken from VELMORA_MCP, else from the build tree beside
// this benchmark (build/src/velmora-mcp).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_library.h"
#include "library/file_store.h"
#include "library/schema.h"
#include "library/search.h"

extern char** environ;

using namespace velmora;

namespace {

std::string program_path() {
  if (const char* env = std::getenv("VELMORA_MCP")) return env;
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "src" / "velmora-mcp").string();
}

// This process's environment with the library set to `data_dir` (an inherited
// VELMORA_DATA_DIR would otherwise be the one the program reads first).
std::vector<std::string> environment_for(const std::string& data_dir) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("VELMORA_DATA_DIR=", 0) != 0) env.emplace_back(*e);
  env.push_back("VELMORA_DATA_DIR=" + data_dir);
  return env;
}

// One velmora-mcp process with pipes on its standard input and output.
class Server {
 public:
  Server(const std::string& program, const std::string& data_dir) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> env = environment_for(data_dir);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) {
      std::fprintf(stderr, "cannot start %s\n", program.c_str());
      std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~Server() {
    ::close(to_);
    ::close(from_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }

  // Sends one line and returns the answer line.
  std::string request(const std::string& line) {
    const std::string framed = line + "\n";
    size_t done = 0;
    while (done < framed.size()) {
      const ssize_t n = ::write(to_, framed.data() + done, framed.size() - done);
      if (n <= 0) std::exit(1);
      done += static_cast<size_t>(n);
    }
    for (;;) {
      const size_t lf = buffer_.find('\n');
      if (lf != std::string::npos) {
        std::string answer = buffer_.substr(0, lf);
        buffer_.erase(0, lf + 1);
        return answer;
      }
      char chunk[1 << 16];
      const ssize_t n = ::read(from_, chunk, sizeof chunk);
      if (n <= 0) std::exit(1);
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

 private:
  pid_t pid_ = 0;
  int to_ = -1, from_ = -1;
  std::string buffer_;
};

std::string call(const std::string& tool, const std::string& arguments) {
  return R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":")" + tool + R"(","arguments":)" +
         arguments + "}}";
}

// The statement as text for the sqlite3 shell: its parameters written in
// as literals.
std::string inline_parameters(const SearchPlan& plan) {
  std::string sql;
  for (size_t i = 0; i < plan.sql.size(); ++i) {
    if (plan.sql[i] != '?') {
      sql += plan.sql[i];
      continue;
    }
    size_t end = i + 1;
    while (end < plan.sql.size() && std::isdigit(static_cast<unsigned char>(plan.sql[end]))) ++end;
    const size_t index = std::stoul(plan.sql.substr(i + 1, end - i - 1)) - 1;
    const SqlValue& value = plan.params.at(index);
    if (const auto* text = std::get_if<std::string>(&value)) {
      sql += '\'';
      for (char ch : *text) {
        if (ch == '\'') sql += '\'';
        sql += ch;
      }
      sql += '\'';
    } else if (const auto* number = std::get_if<int64_t>(&value)) {
      sql += std::to_string(*number);
    } else {
      sql += "NULL";
    }
    i = end - 1;
  }
  return sql + ";\n";
}

// Runs a program with the environment `env` to its end, standard input from
// a file and standard output thrown away; returns the wall time in
// milliseconds.
double run_whole(const std::vector<std::string>& argv_text, const std::string& input, std::vector<std::string> env) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> envp, argv;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv_text;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

const char* kInitialize =
    R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2024-11-05","capabilities":{},)"
    R"("clientInfo":{"name":"bench","version":"1"}}})";

}  // namespace

int main(int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);
  const std::string dir = argc > 1 ? argv[1] : "/tmp/velmora-bench-library";
  if (!std::filesystem::exists(dir + "/db.sqlite")) {
    std::filesystem::create_directories(dir);
    std::fprintf(stderr, "generating a library of 100000 captures in %s ...\n", dir.c_str());
    bench::generate_library(dir, bench::GenerateOptions{});
  }
  // A library in use has had one complete sweep for leftover temporary
  // files (the desktop program or any longer session finishes it); later
  // starts read only the folders changed since, which is what is timed here.
  remove_stale_store_temporaries(dir);
  const std::string program = program_path();
  std::printf("program: %s\nlibrary: %s\n\n", program.c_str(), dir.c_str());
  std::printf("%-44s %10s %10s %10s\n", "measure", "p50 ms", "p95 ms", "bytes");

  size_t answer_bytes = 0;
  const auto start = bench::measure(20, [&] {
    Server server(program, dir);
    answer_bytes = server.request(kInitialize).size();
  });
  std::printf("%-44s %10.2f %10.2f %10zu\n", "start to initialize answer", start.p50_ms, start.p95_ms, answer_bytes);

  Server server(program, dir);
  server.request(kInitialize);
  const struct {
    const char* name;
    std::string line;
  } cases[] = {
      {"search_screenshots full-text (common)", call("search_screenshots", R"({"query":"invoice"})")},
      {"search_screenshots full-text (rare)", call("search_screenshots", R"({"query":")" + bench::kRareWord + "\"}")},
      {"search_screenshots full-text (Japanese)", call("search_screenshots", R"({"query":"請求書"})")},
      {"search_screenshots substring (2 chars)", call("search_screenshots", R"({"query":"会議"})")},
      {"search_screenshots substring (rare)",
       call("search_screenshots", R"({"query":"ab )" + bench::kRareWord + "\"}")},
      {"search_screenshots limit 100", call("search_screenshots", R"({"query":"invoice","limit":100})")},
      {"list_recent", call("list_recent", "{}")},
      {"list_recent limit 100", call("list_recent", R"({"limit":100})")},
      {"ocr_stats", call("ocr_stats", "{}")},
      {"list_apps", call("list_apps", "{}")},
      {"ping", R"({"jsonrpc":"2.0","id":1,"method":"ping"})"},
  };
  for (const auto& c : cases) {
    server.request(c.line);  // warm the statement cache and the page cache
    auto p = bench::measure(30, [&] { answer_bytes = server.request(c.line).size(); });
    std::printf("%-44s %10.2f %10.2f %10zu\n", c.name, p.p50_ms, p.p95_ms, answer_bytes);
  }

  // The same queries as statements run straight on SQLite (prepared once,
  // every row stepped and every column read, as the sqlite3 shell does), and
  // velmora-mcp's round trip over them: what the tool adds (the 20 snippet
  // look-ups, the answer's JSON and the pipe).
  auto opened = open_database(dir + "/db.sqlite");
  if (!opened) return 1;
  Database& db = **opened;
  const struct {
    const char* name;
    std::string query;
    std::string line;
  } raw_cases[] = {
      {"listing (list_recent)", "", call("list_recent", "{}")},
      {"two-character substring", "会議", call("search_screenshots", R"({"query":"会議"})")},
      {"rare word", bench::kRareWord, call("search_screenshots", R"({"query":")" + bench::kRareWord + "\"}")},
  };
  std::printf("\n%-44s %10s %10s %10s\n", "query (limit 20)", "SQLite ms", "mcp ms", "mcp/SQLite");
  for (const auto& c : raw_cases) {
    const SearchPlan plan = plan_search(c.query, {}, 20, 0, true);
    auto stmt = db.prepare(plan.sql);
    if (!stmt) return 1;
    auto raw = bench::measure(200, [&] {
      sqlite3_reset(stmt->raw());
      for (size_t i = 0; i < plan.params.size(); ++i) {
        const int n = static_cast<int>(i + 1);
        if (const auto* text = std::get_if<std::string>(&plan.params[i])) {
          sqlite3_bind_text(stmt->raw(), n, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        } else if (const auto* number = std::get_if<int64_t>(&plan.params[i])) {
          sqlite3_bind_int64(stmt->raw(), n, *number);
        } else {
          sqlite3_bind_null(stmt->raw(), n);
        }
      }
      while (sqlite3_step(stmt->raw()) == SQLITE_ROW) {
        for (int col = 0; col < sqlite3_column_count(stmt->raw()); ++col) (void)sqlite3_column_text(stmt->raw(), col);
      }
    });
    server.request(c.line);
    auto mcp = bench::measure(200, [&] { server.request(c.line); });
    std::printf("%-44s %10.3f %10.3f %10.2f\n", c.name, raw.p50_ms, mcp.p50_ms, mcp.p50_ms / raw.p50_ms);
  }

  // Whole processes, as an assistant or a script meets them: velmora-mcp
  // started for the initialize request and one query, against the sqlite3
  // shell started for the same statement; run in turn, the ratio taken pair
  // by pair so that the machine's drift cancels.
  if (run_whole({"sqlite3", "-version"}, "/dev/null", environment_for(dir)) < 0) {
    std::printf("\n(no sqlite3 shell: whole-process comparison skipped)\n");
    return 0;
  }
  std::printf("\n%-44s %10s %10s %10s\n", "whole process, median of 60 pairs", "sqlite3 ms", "mcp ms", "mcp/sqlite3");
  const std::string scratch =
      std::filesystem::temp_directory_path() / ("velmora-mcp-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  for (const auto& c : raw_cases) {
    const SearchPlan plan = plan_search(c.query, {}, 20, 0, true);
    const std::string sql_file = scratch + "/query.sql", mcp_file = scratch + "/query.txt";
    {
      std::FILE* f = std::fopen(sql_file.c_str(), "w");
      std::fputs(inline_parameters(plan).c_str(), f);
      std::fclose(f);
      f = std::fopen(mcp_file.c_str(), "w");
      std::fprintf(f, "%s\n%s\n", kInitialize, c.line.c_str());
      std::fclose(f);
    }
    const std::vector<std::string> shell = {"sqlite3", dir + "/db.sqlite"};
    const std::vector<std::string> env = environment_for(dir);
    run_whole(shell, sql_file, env);
    run_whole({program}, mcp_file, env);
    std::vector<double> shell_ms, mcp_ms, ratios;
    for (int i = 0; i < 60; ++i) {
      shell_ms.push_back(run_whole(shell, sql_file, env));
      mcp_ms.push_back(run_whole({program}, mcp_file, env));
      ratios.push_back(mcp_ms.back() / shell_ms.back());
    }
    std::printf("%-44s %10.2f %10.2f %10.2f\n", c.name, median(shell_ms), median(mcp_ms), median(ratios));
  }
  std::filesystem::remove_all(scratch);
  return 0;
}
