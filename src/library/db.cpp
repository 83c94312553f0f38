/*
 * Wraps the SQLite C API. Database owns one connection plus a least-recently-used cache of up to
 * 64 compiled statements keyed by their SQL text. Statement is a move-only handle that shares the
 * compiled statement through a shared_ptr whose deleter is sqlite3_finalize. When a cached handle
 * is released it resets the statement and clears its bindings, so the next cached() call for the
 * same text starts clean. Transaction wraps BEGIN IMMEDIATE and COMMIT, and rolls back if
 * destroyed uncommitted.
 */
#include "library/db.h"

#include <utility>

namespace velmora {

// The moved-from handle ends with null pointers and cached_ false, so its destructor does nothing.
Statement::Statement(Statement&& other) noexcept
    : owner_(std::move(other.owner_)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      db_(std::exchange(other.db_, nullptr)),
      cached_(std::exchange(other.cached_, false)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    // The current statement is released first, so a cached statement this handle held is reset
    // before being replaced.
    release();
    owner_ = std::move(other.owner_);
    stmt_ = std::exchange(other.stmt_, nullptr);
    db_ = std::exchange(other.db_, nullptr);
    cached_ = std::exchange(other.cached_, false);
  }
  return *this;
}

Statement::~Statement() { release(); }

void Statement::release() noexcept {
  if (stmt_ && cached_) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  stmt_ = nullptr;
  // Whether this finalises depends on other holders: while the cache or another handle still holds
  // the statement, only this reference goes.
  owner_.reset();  // finalises a fresh statement, or an evicted cached one
}

Error Statement::last_error(int rc) const {
  // db_ is null only in a default-constructed handle; then the generic text for rc is used.
  const char* msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  return Error(msg ? msg : sqlite3_errstr(rc), db_ ? sqlite3_extended_errcode(db_) : rc);
}

Status Statement::bind(int index, int64_t value) {
  const int rc = sqlite3_bind_int64(stmt_, index, value);
  if (rc != SQLITE_OK) return fail(last_error(rc));
  return ok();
}

Status Statement::bind(int index, double value) {
  const int rc = sqlite3_bind_double(stmt_, index, value);
  if (rc != SQLITE_OK) return fail(last_error(rc));
  return ok();
}

Status Statement::bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may die after this call; the
  // explicit length keeps embedded NUL bytes.
  const int rc = sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc != SQLITE_OK) return fail(last_error(rc));
  return ok();
}

Status Statement::bind(int index, std::nullptr_t) {
  const int rc = sqlite3_bind_null(stmt_, index);
  if (rc != SQLITE_OK) return fail(last_error(rc));
  return ok();
}

Result<bool> Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Error e = last_error(rc);
  // Leave a cached statement reusable after a failure.
  sqlite3_reset(stmt_);
  return fail(std::move(e));
}

Result<int64_t> Statement::run() {
  while (true) {
    VELMORA_ASSIGN(bool row, step());
    if (!row) break;
  }
  // The count belongs to the last INSERT, UPDATE or DELETE on the connection; after a SELECT it
  // still reports that earlier write.
  return static_cast<int64_t>(sqlite3_changes64(db_));
}

Result<std::vector<std::string>> Statement::collect_texts() {
  std::vector<std::string> texts;
  while (true) {
    VELMORA_ASSIGN(bool row, step());
    if (!row) break;
    texts.push_back(column_text(0));
  }
  return texts;
}

Result<std::vector<int64_t>> Statement::collect_ints() {
  std::vector<int64_t> values;
  while (true) {
    VELMORA_ASSIGN(bool row, step());
    if (!row) break;
    values.push_back(column_int(0));
  }
  return values;
}

int Statement::column_count() const { return sqlite3_column_count(stmt_); }

// A linear scan that returns the first match against the names SQLite reports, which are the
// aliases when AS is used.
int Statement::column_index(std::string_view name) const {
  const int n = sqlite3_column_count(stmt_);
  for (int i = 0; i < n; ++i) {
    const char* col = sqlite3_column_name(stmt_, i);
    if (col && name == col) return i;
  }
  return -1;
}

int Statement::column_type(int col) const { return sqlite3_column_type(stmt_, col); }
int64_t Statement::column_int(int col) const { return sqlite3_column_int64(stmt_, col); }
double Statement::column_double(int col) const { return sqlite3_column_double(stmt_, col); }

std::string Statement::column_text(int col) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  // The length is read after the text so it measures the text form; a NULL column gives "".
  const int n = sqlite3_column_bytes(stmt_, col);
  return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

std::optional<std::string> Statement::column_opt_text(int col) const {
  if (sqlite3_column_type(stmt_, col) == SQLITE_NULL) return std::nullopt;
  return column_text(col);
}

Result<std::unique_ptr<Database>> Database::open(const std::string& path, int flags) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  if (rc != SQLITE_OK) {
    Error e(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc), raw ? sqlite3_extended_errcode(raw) : rc);
    // Even a failed open can allocate a handle, and it must be closed; closing a null handle does
    // nothing.
    sqlite3_close_v2(raw);
    return fail(std::move(e));
  }
  // Extended codes let errors carry them; primary_sqlite_code masks them back to the primary code.
  sqlite3_extended_result_codes(raw, 1);
  return std::unique_ptr<Database>(new Database(raw));
}

Database::~Database() {
  // Clearing the cache drops its statement references first; close_v2 defers the real close until
  // handles still alive finalise theirs.
  index_.clear();
  lru_.clear();
  sqlite3_close_v2(db_);
}

Error Database::error(int rc) const {
  const char* msg = sqlite3_errmsg(db_);
  const int code = sqlite3_extended_errcode(db_);
  return Error(msg ? msg : sqlite3_errstr(rc), code ? code : rc);
}

Status Database::exec(std::string_view sql) {
  const std::string text(sql);
  char* err = nullptr;
  const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    Error e(err ? err : sqlite3_errstr(rc), sqlite3_extended_errcode(db_));
    sqlite3_free(err);
    return fail(std::move(e));
  }
  return ok();
}

Result<Statement> Database::prepare(std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  // SQL made only of whitespace or comments compiles with SQLITE_OK and a null statement, so the
  // check after it is needed.
  const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) return fail(error(rc));
  if (!stmt) return fail(Error("empty statement"));
  return Statement(std::shared_ptr<sqlite3_stmt>(stmt, sqlite3_finalize), db_, false);
}

Result<Statement> Database::cached(std::string_view sql) {
  if (auto it = index_.find(sql); it != index_.end()) {
    // splice moves the hit to the front without invalidating iterators, so index_ stays correct.
    lru_.splice(lru_.begin(), lru_, it->second);
    return Statement(it->second->second, db_, true);
  }
  sqlite3_stmt* stmt = nullptr;
  const int rc =
      sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) return fail(error(rc));
  if (!stmt) return fail(Error("empty statement"));
  // index_ keys are views into list strings, so the index entry must be erased before its list
  // node is popped.
  if (lru_.size() >= kCacheCapacity) {
    index_.erase(lru_.back().first);
    lru_.pop_back();
  }
  lru_.emplace_front(std::string(sql), std::shared_ptr<sqlite3_stmt>(stmt, sqlite3_finalize));
  index_.emplace(lru_.front().first, lru_.begin());
  return Statement(lru_.front().second, db_, true);
}

int64_t Database::last_insert_rowid() const { return sqlite3_last_insert_rowid(db_); }
bool Database::autocommit() const { return sqlite3_get_autocommit(db_) != 0; }

Result<Transaction> Transaction::begin(Database& db) {
  VELMORA_TRY(db.exec("BEGIN IMMEDIATE"));
  return Transaction(&db);
}

Transaction::~Transaction() {
  // db_ is null after commit or a move. Autocommit already on means SQLite ended the transaction
  // itself, so no ROLLBACK is sent.
  if (db_ && !db_->autocommit()) db_->exec("ROLLBACK");
}

Status Transaction::commit() {
  // Clearing db_ first makes a second commit fail and stops the destructor from rolling back.
  Database* db = std::exchange(db_, nullptr);
  if (!db) return fail("transaction already finished");
  auto status = db->exec("COMMIT");
  // A failed COMMIT, such as one that hits SQLITE_BUSY, can leave the transaction open, so it is
  // rolled back here.
  if (!status && !db->autocommit()) db->exec("ROLLBACK");
  return status;
}

}  // namespace velmora
