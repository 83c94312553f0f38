/*
 * Opens a real library database in a temporary directory and writes rows directly: captures
 * through insert_capture, OCR lines through the OCR store's index calls, and trash, tags and
 * favorites through plain SQL. Every helper turns a failed result into a std::runtime_error, so a
 * test stops at the first broken step instead of checking each return value.
 */
#include "support/library_fixture.h"

#include <openssl/sha.h>

#include <cstdio>
#include <stdexcept>

#include "library/ocr_store.h"
#include "library/paths.h"
#include "library/schema.h"

namespace velmora::testing {

namespace {
template <class T>
void check(const std::expected<T, Error>& r) {
  if (!r) throw std::runtime_error(r.error().message);
}
}  // namespace

LibraryFixture::LibraryFixture() {
  auto db = open_database(dir_.file("db.sqlite"));
  if (!db) throw std::runtime_error(db.error().message);
  db_ = std::move(*db);
}

// Hashes the text "capture-<n>" with SHA-256 and writes each of the 32 digest bytes as two
// lowercase hex digits, giving 64 characters; buf holds two digits plus the terminating null.
std::string LibraryFixture::sha_for(int n) {
  const std::string seed = "capture-" + std::to_string(n);
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(seed.data()), seed.size(), digest);
  std::string hex;
  char buf[3];
  for (unsigned char b : digest) {
    std::snprintf(buf, sizeof buf, "%02x", b);
    hex += buf;
  }
  return hex;
}

CaptureRow LibraryFixture::add(int n, int64_t created_at, std::optional<std::string> app,
                               std::optional<std::string> title) {
  NewCapture c;
  c.sha256 = sha_for(n);
  c.rel_path = capture_rel_path(c.sha256, created_at);
  // Size is fixed at 100x50, and bytes is 1000 + n, so n = 3 stores 1003.
  c.width = 100;
  c.height = 50;
  c.bytes = 1000 + n;
  c.app_name = std::move(app);
  c.window_title = std::move(title);
  c.created_at = created_at;
  auto row = insert_capture(*db_, data_dir(), c);
  if (!row) throw std::runtime_error(row.error().message);
  return *row;
}

void LibraryFixture::set_ocr_lines(int64_t id, const std::vector<std::string>& lines) {
  Database& db = *db_;
  // The old text is read before the transaction and handed to unindex_capture, which removes the
  // previous index entry.
  auto old_text = capture_ocr_text(db, id);
  check(old_text);
  auto tx = Transaction::begin(db);
  check(tx);
  {
    check(unindex_capture(db, id, *old_text));
    auto clear = db.prepare("DELETE FROM ocr_lines WHERE capture_id = ?1");
    check(clear->bind(1, id));
    check(clear->run());
    std::string joined;
    // Line i gets y = 12 * i, so the third line sits at y = 24; the joined text separates lines
    // with one newline and has no trailing newline.
    for (size_t i = 0; i < lines.size(); ++i) {
      auto ins = db.prepare(
          "INSERT INTO ocr_lines(capture_id, text, confidence, x, y, w, h) VALUES (?1, ?2, 1.0, 0, ?3, 10, 10)");
      check(ins->bind_all(id, lines[i], static_cast<int64_t>(i * 12)));
      check(ins->run());
      if (i) joined += "\n";
      joined += lines[i];
    }
    // Indexing and setting ocr_state to 1 run inside the same transaction, so the lines, the index
    // and the state commit together.
    check(index_capture(db, id, joined));
    auto state = db.prepare("UPDATE captures SET ocr_state = 1 WHERE id = ?1");
    check(state->bind(1, id));
    check(state->run());
  }
  check(tx->commit());
}

void LibraryFixture::trash(int64_t id, int64_t deleted_at) {
  auto stmt = db_->prepare("UPDATE captures SET deleted_at = ?2 WHERE id = ?1");
  check(stmt->bind_all(id, deleted_at));
  check(stmt->run());
}

void LibraryFixture::tag(int64_t id, const std::string& name) {
  // INSERT OR IGNORE makes a repeated tag name or a repeated capture link a no-op; the second
  // statement finds the tag's id by its name.
  auto a = db_->prepare("INSERT OR IGNORE INTO tags(name) VALUES (?1)");
  check(a->bind(1, name));
  check(a->run());
  auto b =
      db_->prepare("INSERT OR IGNORE INTO capture_tags(capture_id, tag_id) SELECT ?1, id FROM tags WHERE name = ?2");
  check(b->bind_all(id, name));
  check(b->run());
}

void LibraryFixture::set_favorite(int64_t id) {
  auto stmt = db_->prepare("UPDATE captures SET favorite = 1 WHERE id = ?1");
  check(stmt->bind(1, id));
  check(stmt->run());
}

// Reads column 0 of the first row only; a query with no rows throws instead of returning a
// default.
int64_t LibraryFixture::scalar(const std::string& sql) {
  auto stmt = db_->prepare(sql);
  if (!stmt) throw std::runtime_error(stmt.error().message);
  auto row = stmt->step();
  if (!row || !*row) throw std::runtime_error("no row for " + sql);
  return stmt->column_int(0);
}

// Steps until no row remains, so ids come back ascending by rowid; a failed step throws.
std::vector<int64_t> LibraryFixture::fts_match(const std::string& expr) {
  auto stmt = db_->prepare("SELECT rowid FROM captures_fts WHERE captures_fts MATCH ?1 ORDER BY rowid");
  check(stmt->bind(1, expr));
  std::vector<int64_t> ids;
  while (true) {
    auto row = stmt->step();
    if (!row) throw std::runtime_error(row.error().message);
    if (!*row) break;
    ids.push_back(stmt->column_int(0));
  }
  return ids;
}

}  // namespace velmora::testing
