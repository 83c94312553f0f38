#include "library/db.h"

#include <gtest/gtest.h>

#include "library/schema.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

TEST(StatementCache, AHandleOutlivesTheEvictionOfItsStatement) {
  testing::TempDir dir;
  auto db = open_database(dir.file("db.sqlite"));
  ASSERT_TRUE(db);
  auto held = (*db)->cached("SELECT 40 + 2");
  ASSERT_TRUE(held);
  // Far more distinct statements than the cache keeps: the held one is
  // evicted while its handle is still in use.
  for (int i = 0; i < 200; ++i) {
    auto other = (*db)->cached("SELECT " + std::to_string(i));
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->step().value());
    EXPECT_EQ(other->column_int(0), i);
  }
  ASSERT_TRUE(held->step().value());
  EXPECT_EQ(held->column_int(0), 42);
}

TEST(StatementCache, ReusedStatementStartsAfresh) {
  testing::TempDir dir;
  auto db = open_database(dir.file("db.sqlite"));
  ASSERT_TRUE(db);
  {
    auto stmt = (*db)->cached("SELECT ?1");
    ASSERT_TRUE(stmt && stmt->bind(1, int64_t{7}));
    ASSERT_TRUE(stmt->step().value());
    EXPECT_EQ(stmt->column_int(0), 7);
  }
  // Back in the cache the statement was reset and its bindings cleared: an
  // unbound parameter reads as NULL.
  auto again = (*db)->cached("SELECT ?1");
  ASSERT_TRUE(again);
  ASSERT_TRUE(again->step().value());
  EXPECT_EQ(again->column_type(0), SQLITE_NULL);
}

int live_statements(sqlite3* db) {
  int n = 0;
  for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s)) ++n;
  return n;
}

TEST(StatementMove, AssignmentReleasesTheOldStatementAndEmptiesTheSource) {
  testing::TempDir dir;
  auto db = open_database(dir.file("db.sqlite"));
  ASSERT_TRUE(db);
  sqlite3* raw = (*db)->handle();
  const int before = live_statements(raw);
  auto target = (*db)->prepare("SELECT 1 UNION ALL SELECT 2");
  ASSERT_TRUE(target && target->step().value());
  auto source = (*db)->cached("SELECT ?1");
  ASSERT_TRUE(source && source->bind(1, int64_t{5}));
  sqlite3_stmt* moved = source->raw();
  EXPECT_EQ(live_statements(raw), before + 2);

  *target = std::move(*source);
  // The statement of its own that the target held is finalised at once.
  EXPECT_EQ(live_statements(raw), before + 1);
  EXPECT_EQ(source->raw(), nullptr);
  EXPECT_EQ(target->raw(), moved);
  ASSERT_TRUE(target->step().value());
  EXPECT_EQ(target->column_int(0), 5);

  Statement built(std::move(*target));
  EXPECT_EQ(target->raw(), nullptr);
  EXPECT_EQ(built.raw(), moved);
  *target = std::move(built);  // back again, and onto itself
  Statement& same = *target;
  *target = std::move(same);
  EXPECT_EQ(target->raw(), moved);
}

}  // namespace
}  // namespace velmora
