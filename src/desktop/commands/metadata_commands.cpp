/*
 * Reads and writes a capture's title, favourite mark and tags. Each function runs its statements
 * inside one state.db->with call. Renaming also rewrites the capture's full-text row inside one
 * transaction; the favourite and tag changes are single statements without one. Every command
 * parses its arguments, calls the matching function and answers null or a JSON list of names,
 * passing failures on as their error.
 */
#include "desktop/commands/metadata_commands.h"

#include <optional>

#include "library/ocr_store.h"
#include "library/captures.h"
#include "library/text.h"
#include "library/text_ends.h"

namespace velmora {

namespace {

// Shared by tags_for and all_tags: both queries select a single name column.
Result<std::vector<std::string>> collect_names(Statement& stmt) { return stmt.collect_texts(); }

// Turns a Status into a command answer: the error unchanged, or JSON null on success.
Result<Json> nothing(const Status& status) {
  if (!status) return fail(status.error());
  return Json(nullptr);
}

}  // namespace

Status rename_capture(const AppState& state, int64_t id, std::string_view title) {
  // Example: "  Report " becomes "Report" and is then normalised; "   " trims to empty, so the
  // title becomes nullopt.
  const std::string trimmed = trim_unicode(title);
  const std::optional<std::string> new_title =
      trimmed.empty() ? std::nullopt : std::optional<std::string>(normalize_text(trimmed));
  return state.db->with([&](Database& db) -> Status {
    // A contentless full-text row can only be removed with exactly the
    // values it indexed. The OCR text is therefore read inside the write
    // transaction: until the write lock is ours, velmora-mcp may still
    // replace the capture's lines.
    VELMORA_ASSIGN(Transaction tx, Transaction::begin(db));
    // Read before unindexing, because unindex_capture needs the text that was indexed;
    // index_capture then puts the same text back beside the new title.
    VELMORA_ASSIGN(std::string ocr_text, capture_ocr_text(db, id));
    // The index write is finished before the commit, and any error on the way returns before
    // tx.commit is reached.
    VELMORA_ASSIGN(IndexWrite index, IndexWrite::begin(db));
    VELMORA_TRY(unindex_capture(db, id, ocr_text));
    {
      VELMORA_ASSIGN(Statement stmt, db.cached("UPDATE captures SET window_title = ?2 WHERE id = ?1"));
      // ?1 is the id and ?2 the new title, or no title when it was blank.
      VELMORA_TRY(stmt.bind_all(id, new_title));
      VELMORA_TRY(stmt.run());
    }
    VELMORA_TRY(index_capture(db, id, ocr_text));
    VELMORA_TRY(index.finish());
    return tx.commit();
  });
}

Status toggle_favorite(const AppState& state, int64_t id, bool on) {
  return state.db->with([&](Database& db) -> Status {
    VELMORA_ASSIGN(Statement stmt, db.cached("UPDATE captures SET favorite = ?2 WHERE id = ?1"));
    // Stored as 0 or 1; an unknown id changes no row.
    VELMORA_TRY(stmt.bind_all(id, int64_t{on ? 1 : 0}));
    VELMORA_TRY(stmt.run());
    return ok();
  });
}

Status add_tag(const AppState& state, int64_t id, std::string_view name) {
  const std::string tag = trim_unicode(name);
  // A blank name returns success without taking the database lock.
  if (tag.empty()) return ok();
  return state.db->with([&](Database& db) -> Status {
    {
      // The tag row is made first so that the SELECT below can find its id; OR IGNORE lets an
      // existing tag stay as it is.
      VELMORA_ASSIGN(Statement stmt, db.cached("INSERT OR IGNORE INTO tags(name) VALUES (?1)"));
      VELMORA_TRY(stmt.bind(1, tag));
      VELMORA_TRY(stmt.run());
    }
    // INSERT ... SELECT links the capture to the tag's id found by name; OR IGNORE lets an
    // existing link stay as it is.
    VELMORA_ASSIGN(Statement stmt, db.cached("INSERT OR IGNORE INTO capture_tags(capture_id, tag_id)\n"
                                             "SELECT ?1, id FROM tags WHERE name = ?2"));
    VELMORA_TRY(stmt.bind_all(id, tag));
    VELMORA_TRY(stmt.run());
    return ok();
  });
}

Status remove_tag(const AppState& state, int64_t id, std::string_view name) {
  // Unlike add_tag, a blank name is not short-circuited: the DELETE still runs with the empty
  // name.
  const std::string tag = trim_unicode(name);
  return state.db->with([&](Database& db) -> Status {
    VELMORA_ASSIGN(Statement stmt,
                   db.cached("DELETE FROM capture_tags\n"
                             "WHERE capture_id = ?1 AND tag_id = (SELECT id FROM tags WHERE name = ?2)"));
    VELMORA_TRY(stmt.bind_all(id, tag));
    VELMORA_TRY(stmt.run());
    return ok();
  });
}

Result<std::vector<std::string>> tags_for(const AppState& state, int64_t id) {
  return state.db->with([&](Database& db) -> Result<std::vector<std::string>> {
    // There is no filter on deleted_at, so a trashed capture's tags are listed too.
    VELMORA_ASSIGN(Statement stmt, db.cached("SELECT t.name FROM tags t JOIN capture_tags ct ON ct.tag_id = t.id\n"
                                             "WHERE ct.capture_id = ?1 ORDER BY t.name"));
    VELMORA_TRY(stmt.bind(1, id));
    return collect_names(stmt);
  });
}

Result<std::vector<std::string>> all_tags(const AppState& state) {
  return state.db->with([&](Database& db) -> Result<std::vector<std::string>> {
    // DISTINCT reduces a tag shared by several live captures to one name; the join to captures
    // with deleted_at IS NULL drops tags carried only by trashed ones.
    VELMORA_ASSIGN(Statement stmt, db.cached("SELECT DISTINCT t.name FROM tags t\n"
                                             "JOIN capture_tags ct ON ct.tag_id = t.id\n"
                                             "JOIN captures c ON c.id = ct.capture_id\n"
                                             "WHERE c.deleted_at IS NULL ORDER BY t.name"));
    return collect_names(stmt);
  });
}

void register_metadata_commands(CommandTable& table) {
  table.add("rename_capture", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(int64_t id, args.integer("id"));
    VELMORA_ASSIGN(std::string title, args.text("title"));
    return nothing(rename_capture(*ctx.state, id, title));
  });
  table.add("toggle_favorite", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(int64_t id, args.integer("id"));
    VELMORA_ASSIGN(bool on, args.boolean("on"));
    return nothing(toggle_favorite(*ctx.state, id, on));
  });
  table.add("add_tag", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(int64_t id, args.integer("id"));
    VELMORA_ASSIGN(std::string name, args.text("name"));
    return nothing(add_tag(*ctx.state, id, name));
  });
  table.add("remove_tag", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(int64_t id, args.integer("id"));
    VELMORA_ASSIGN(std::string name, args.text("name"));
    return nothing(remove_tag(*ctx.state, id, name));
  });
  table.add("tags_for", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(int64_t id, args.integer("id"));
    VELMORA_ASSIGN(std::vector<std::string> names, tags_for(*ctx.state, id));
    // The names go out as a JSON list in the query's order.
    return strings_json(names);
  });
  table.add("all_tags", true, [](CommandContext& ctx, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(std::vector<std::string> names, all_tags(*ctx.state));
    return strings_json(names);
  });
}

}  // namespace velmora
