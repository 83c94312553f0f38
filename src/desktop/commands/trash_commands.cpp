/*
 * Wraps the library's trash functions in state.db->with, so that each body runs under the database
 * lock, and registers them as page commands. Each command reads its integer arguments, runs one
 * body, and answers null for the status-only commands or a count or list of rows for the rest.
 */
#include "desktop/commands/trash_commands.h"

#include <limits>

#include "desktop/texts.h"
#include "library/text.h"
#include "library/trash.h"

namespace velmora {

// The stamp is now_secs(), so deleting a capture that is already trashed moves its stamp to the
// later time.
Status delete_capture(const AppState& state, int64_t id) {
  return state.db->with([&](Database& db) -> Status {
    VELMORA_TRY(soft_delete_capture(db, id, now_secs()));
    return ok();
  });
}

Status restore_capture(const AppState& state, int64_t id) {
  return state.db->with([&](Database& db) -> Status {
    VELMORA_TRY(restore_from_trash(db, id));
    return ok();
  });
}

Result<std::vector<CaptureRow>> list_trash(const AppState& state, int64_t limit, int64_t offset) {
  return state.db->with([&](Database& db) { return list_trashed_captures(db, state.data_dir, limit, offset); });
}

Result<int64_t> trash_count(const AppState& state) {
  return state.db->with([&](Database& db) -> Result<int64_t> {
    VELMORA_ASSIGN(Statement stmt, db.cached("SELECT COUNT(*) FROM captures WHERE deleted_at IS NOT NULL"));
    VELMORA_ASSIGN(bool has_row, stmt.step());
    // COUNT(*) yields one row; this check only turns an unexpected empty step into an error
    // instead of reading a column that is not there.
    if (!has_row) return fail("Query returned no rows");
    return stmt.column_int(0);
  });
}

Status purge_capture(const AppState& state, int64_t id) {
  return state.db->with([&](Database& db) -> Status {
    // The existence check comes first, so an unknown id fails with kCaptureNotFound rather than
    // kNotInTrash.
    VELMORA_ASSIGN(std::optional<CaptureRow> record, find_by_id(db, state.data_dir, id));
    if (!record) return fail(desktop::text::kCaptureNotFound);
    bool trashed = false;
    {
      // The block limits the statement's lifetime to this check, so it has ended before the hard
      // delete runs on the same connection.
      VELMORA_ASSIGN(Statement stmt, db.cached("SELECT deleted_at IS NOT NULL FROM captures WHERE id = ?1"));
      VELMORA_TRY(stmt.bind(1, id));
      VELMORA_ASSIGN(bool has_row, stmt.step());
      // No row counts as not trashed.
      trashed = has_row && stmt.column_int(0) != 0;
    }
    if (!trashed) return fail(desktop::text::kNotInTrash);
    return hard_delete_capture(db, state.data_dir, *record);
  });
}

Result<int64_t> empty_trash(const AppState& state) {
  return state.db->with([&](Database& db) -> Result<int64_t> {
    // The largest limit lists every trashed capture in one page, most recently trashed first.
    VELMORA_ASSIGN(std::vector<CaptureRow> trashed,
                   list_trashed_captures(db, state.data_dir, std::numeric_limits<int64_t>::max(), 0));
    // VELMORA_TRY returns on the first failed delete, so no count is answered and the captures
    // deleted before it stay deleted.
    for (const CaptureRow& record : trashed) VELMORA_TRY(hard_delete_capture(db, state.data_dir, record));
    return static_cast<int64_t>(trashed.size());
  });
}

Result<int64_t> run_retention_now(const AppState& state) {
  return state.db->with([&](Database& db) { return purge_expired_trash(db, state.data_dir); });
}

namespace {

// Turns a Status into a page answer: its error text on failure, JSON null on success.
Result<Json> nothing(const Status& status) {
  if (!status) return fail(status.error());
  return Json(nullptr);
}

}  // namespace

void register_trash_commands(CommandTable& table) {
  table.add("delete_capture", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(int64_t id, args.integer("id"));
    return nothing(delete_capture(*ctx.state, id));
  });
  table.add("restore_capture", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(int64_t id, args.integer("id"));
    return nothing(restore_capture(*ctx.state, id));
  });
  table.add("list_trash", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    // Both arguments are optional; an absent limit gives kDefaultTrashPage (200) rows, and an
    // absent offset starts at the first row.
    VELMORA_ASSIGN(int64_t limit, args.integer_or("limit", kDefaultTrashPage));
    VELMORA_ASSIGN(int64_t offset, args.integer_or("offset", 0));
    VELMORA_ASSIGN(std::vector<CaptureRow> rows, list_trash(*ctx.state, limit, offset));
    return rows_json(rows);
  });
  table.add("trash_count", true, [](CommandContext& ctx, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(int64_t count, trash_count(*ctx.state));
    return Json(count);
  });
  table.add("purge_capture", true, [](CommandContext& ctx, const CommandArgs& args) -> Result<Json> {
    VELMORA_ASSIGN(int64_t id, args.integer("id"));
    return nothing(purge_capture(*ctx.state, id));
  });
  table.add("empty_trash", true, [](CommandContext& ctx, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(int64_t count, empty_trash(*ctx.state));
    return Json(count);
  });
  table.add("run_retention_now", true, [](CommandContext& ctx, const CommandArgs&) -> Result<Json> {
    VELMORA_ASSIGN(int64_t count, run_retention_now(*ctx.state));
    return Json(count);
  });
}

}  // namespace velmora
