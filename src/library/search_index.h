// Readers of the full-text index's own formats, for the faster ways of the
// search: the tokenizer captures_fts was created with (so a text is split
// into exactly the tokens the index holds for it) and FTS5's varints (as in
// the sizes record of captures_fts_docsize).
//
// Thread contract: an IndexTokenizer belongs to one thread and is used on
// the connection it was opened on (REQUIRES: the caller holds that
// connection exclusively while opening it); read_varint is pure.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "library/db.h"
#include "library/result.h"

namespace velmora::search_detail {

// One token of the full-text index, compared by value. Trigram tokens hold
// at most 12 bytes; a longer one makes the test give up.
struct Token {
  std::array<char, 16> bytes{};
  bool operator==(const Token&) const = default;
};

// The tokenizer of captures_fts, created with the arguments the schema gives
// it ("trigram case_sensitive 0").
class IndexTokenizer {
 public:
  IndexTokenizer() = default;
  IndexTokenizer(const IndexTokenizer&) = delete;
  IndexTokenizer& operator=(const IndexTokenizer&) = delete;
  ~IndexTokenizer() {
    if (instance_) methods_.xDelete(instance_);
  }

  Status open(Database& db) {
    fts5_api* api = nullptr;
    {
      VELMORA_ASSIGN(Statement stmt, db.cached("SELECT fts5(?1)"));
      if (sqlite3_bind_pointer(stmt.raw(), 1, &api, "fts5_api_ptr", nullptr) != SQLITE_OK || !stmt.step())
        return fail("no full-text API");
    }
    if (!api || api->iVersion < 2) return fail("no full-text API");
    void* user_data = nullptr;
    if (api->xFindTokenizer(api, "trigram", &user_data, &methods_) != SQLITE_OK) return fail("no trigram tokenizer");
    const char* args[] = {"case_sensitive", "0"};
    if (methods_.xCreate(user_data, args, 2, &instance_) != SQLITE_OK) {
      instance_ = nullptr;
      return fail("trigram tokenizer refused its arguments");
    }
    return ok();
  }

  // Appends the tokens of `text` in position order. Returns false when a
  // token does not fit a Token or shares a position with another.
  bool tokenize(std::string_view text, int flags, std::vector<Token>& out) {
    Sink sink{&out, true};
    if (text.empty()) return true;
    const int rc = methods_.xTokenize(instance_, &sink, flags, text.data(), static_cast<int>(text.size()), &on_token);
    return rc == SQLITE_OK && sink.fits;
  }

 private:
  struct Sink {
    std::vector<Token>* out;
    bool fits;
  };
  static int on_token(void* ctx, int tflags, const char* token, int bytes, int, int) {
    auto* sink = static_cast<Sink*>(ctx);
    if ((tflags & FTS5_TOKEN_COLOCATED) || bytes < 0 || bytes >= 16) {
      sink->fits = false;
      return SQLITE_DONE;
    }
    Token t;
    std::memcpy(t.bytes.data(), token, static_cast<size_t>(bytes));
    t.bytes[15] = static_cast<char>(bytes);
    sink->out->push_back(t);
    return SQLITE_OK;
  }
  fts5_tokenizer methods_{};
  Fts5Tokenizer* instance_ = nullptr;
};

// Reads one of FTS5's varints (SQLite's format) at `pos` and moves `pos`
// past it; false at the end of `blob`.
bool read_varint(std::string_view blob, size_t& pos, uint64_t& value);

}  // namespace velmora::search_detail
