// A thin owner of one SQLite connection with a cache of compiled statements.
//
// Thread contract: a Database is accessed by one thread at a time. The
// connection is opened without SQLite's own mutex; the desktop program
// serialises it with SharedDatabase, velmora-mcp with its single thread.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "library/result.h"

namespace velmora {

// A prepared statement. A statement taken from the cache goes back to it
// (reset, bindings cleared) when this handle is destroyed; a fresh one is
// finalised. Handles share ownership of the compiled statement with the
// cache, so a statement evicted while a handle still uses it is finalised
// only when that handle lets go.
class Statement {
 public:
  Statement() = default;
  Statement(std::shared_ptr<sqlite3_stmt> stmt, sqlite3* db, bool cached)
      : owner_(std::move(stmt)), stmt_(owner_.get()), db_(db), cached_(cached) {}
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Binding by 1-based parameter number. REQUIRES: a valid number.
  Status bind(int index, int64_t value);
  Status bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
  Status bind(int index, double value);
  Status bind(int index, std::string_view value);
  Status bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
  Status bind(int index, const char* value) { return bind(index, std::string_view(value)); }
  Status bind(int index, std::nullptr_t);
  template <class T>
  Status bind(int index, const std::optional<T>& value) {
    if (!value) return bind(index, nullptr);
    return bind(index, *value);
  }
  // Binds the arguments to ?1, ?2, ... in order.
  template <class... Args>
  Status bind_all(const Args&... args) {
    int index = 0;
    Status status = ok();
    ((status = status ? bind(++index, args) : status), ...);
    return status;
  }

  // Steps once: true when a row is available, false when done.
  Result<bool> step();
  // Steps to completion, ignoring rows; returns sqlite3_changes afterwards.
  Result<int64_t> run();
  // Steps to completion, collecting the first column of every row as text.
  Result<std::vector<std::string>> collect_texts();
  // Steps to completion, collecting the first column of every row as an integer.
  Result<std::vector<int64_t>> collect_ints();

  int column_count() const;
  // Index of the result column with that name, or -1.
  int column_index(std::string_view name) const;
  int column_type(int col) const;  // SQLITE_INTEGER, SQLITE_TEXT, ...
  int64_t column_int(int col) const;
  double column_double(int col) const;
  std::string column_text(int col) const;
  std::optional<std::string> column_opt_text(int col) const;

  sqlite3_stmt* raw() const { return stmt_; }

 private:
  Error last_error(int rc) const;
  // Resets a cached statement for its next user and drops this handle.
  void release() noexcept;
  std::shared_ptr<sqlite3_stmt> owner_;
  sqlite3_stmt* stmt_ = nullptr;
  sqlite3* db_ = nullptr;
  bool cached_ = false;
};

class Database {
 public:
  // Opens a connection with the given sqlite3_open_v2 flags.
  static Result<std::unique_ptr<Database>> open(const std::string& path, int flags);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs one or more statements without results.
  Status exec(std::string_view sql);
  // Compiles a statement of its own (finalised after use).
  Result<Statement> prepare(std::string_view sql);
  // Returns a compiled statement from the cache, compiling it on first use.
  // REQUIRES: the previous handle of the same SQL text has been destroyed
  // (the two would share one compiled statement).
  Result<Statement> cached(std::string_view sql);

  int64_t last_insert_rowid() const;
  bool autocommit() const;

  // Whether this connection's writes of the full-text index leave its
  // merges to a merger of their own (IndexMerger) instead of doing them
  // inside their commits (IndexWrite in text_ends.h).
  void defer_index_merges(bool on) { defer_merges_ = on; }
  bool index_merges_deferred() const { return defer_merges_; }
  sqlite3* handle() const { return db_; }

  // The connection's current error as an Error carrying the result code.
  Error error(int rc) const;

 private:
  explicit Database(sqlite3* db) : db_(db) {}
  sqlite3* db_;
  bool defer_merges_ = false;
  static constexpr size_t kCacheCapacity = 64;
  // Least recently used at the back.
  using Entry = std::pair<std::string, std::shared_ptr<sqlite3_stmt>>;
  std::list<Entry> lru_;
  std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
};

// A write transaction. It begins with BEGIN IMMEDIATE so that it takes the
// write lock at once: under WAL a deferred transaction that reads first and
// writes later fails with "database is locked" without waiting when the other
// program has committed meanwhile. Rolls back when destroyed uncommitted.
class Transaction {
 public:
  static Result<Transaction> begin(Database& db);
  Transaction(Transaction&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();
  Status commit();

 private:
  explicit Transaction(Database* db) : db_(db) {}
  Database* db_;
};

// The desktop program's one connection behind one mutex. The connection is
// reached only through with(), so the lock can neither leak nor be taken twice
// by accident. Safe for concurrent use.
class SharedDatabase {
 public:
  explicit SharedDatabase(std::unique_ptr<Database> db) : db_(std::move(db)) {}
  template <class F>
  auto with(F&& fn) {
    std::lock_guard<std::mutex> lock(mu_);
    return fn(*db_);
  }

 private:
  std::mutex mu_;
  std::unique_ptr<Database> db_;
};

// Primary SQLite result code of an error chain, 0 when SQLite did not cause it.
inline int primary_sqlite_code(const Error& e) { return e.sqlite_code & 0xff; }

}  // namespace velmora
