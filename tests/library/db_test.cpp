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

}  // namespace
}  // namespace velmora
