/*
 * Runs the database helper and its queue against a real SQLite file below a temporary root. The
 * tests take a queue from the helper, do their work in callbacks that receive the open database,
 * and then mostly judge the outcome by counting rows from outside the callback. They cover which
 * calls share a connection, how values and identifiers get into SQL, how columns read back, when a
 * transaction is kept, and what happens when no database can be opened. The path root is shared by
 * the whole process, so the fixture sets it before each test and clears it afterwards.
 */
#include "core/HVBaseDBHelper.h"

#include "core/HVPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace hv {
namespace {

namespace fs = std::filesystem;
namespace json = boost::json;

class HVBaseDBHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { HVPaths::setRootForTesting(root_.path()); }
  // Clears the override while root_ still exists, so no later code is pointed at a folder that has
  // been deleted.
  void TearDown() override { HVPaths::setRootForTesting(std::nullopt); }

  // Returns -1 when the query yields no row, as with a missing table, which keeps that apart from
  // 0 for an empty one. The name is quoted here, so callers pass it raw; it must be one that
  // quoteIdentifier accepts, since the result is dereferenced unchecked.
  static int countRows(HVDatabaseQueue& queue, const std::string& table) {
    int rows = -1;
    queue.inDatabase([&](HVDatabase& db) {
      auto rs = db.executeQuery("SELECT COUNT(*) AS n FROM " + *HVDatabase::quoteIdentifier(table));
      if (rs.next()) rows = rs.int32("n");
    });
    return rows;
  }

  // The ASSERT leaves only the lambda, so a failure here marks the test as failed but does not
  // stop the caller.
  static void createNotes(HVDatabaseQueue& queue) {
    queue.inDatabase([](HVDatabase& db) {
      ASSERT_TRUE(db.executeUpdate("CREATE TABLE IF NOT EXISTS notes (id INTEGER PRIMARY KEY, body TEXT, n INTEGER)"));
    });
  }

  hvtest::TempDir root_;
};

TEST_F(HVBaseDBHelperTest, FirstUseCreatesTheFolderAndFileAndEveryCallSharesOneQueue) {
  const auto file = root_.path() / "Library" / "db" / "hvforum.sqlite";
  HVBaseDBHelper helper;
  auto first = helper.getDatabaseQueue();
  auto second = HVBaseDBHelper::helperGetDatabaseQueue();
  // Compares the queues themselves, not their paths: the member call and the static call must hand
  // out the same object.
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->path(), file);
  createNotes(*first);
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(countRows(*second, "notes"), 0);
}

TEST_F(HVBaseDBHelperTest, AFileRemovedOrAnotherRootGetsAConnectionOfItsOwn) {
  const auto kept = HVBaseDBHelper::helperGetDatabaseQueue();
  createNotes(*kept);
  fs::remove(*kept->path());
  const auto afterRemoval = HVBaseDBHelper::helperGetDatabaseQueue();
  EXPECT_NE(afterRemoval, kept);
  EXPECT_EQ(countRows(*afterRemoval, "notes"), -1) << "the new file has no table of the removed one";
  // Gives the new file a table of its own, so the last check can tell this file (0 rows) from yet
  // another empty one (-1).
  createNotes(*afterRemoval);

  hvtest::TempDir otherRoot;
  HVPaths::setRootForTesting(otherRoot.path());
  const auto other = HVBaseDBHelper::helperGetDatabaseQueue();
  EXPECT_NE(other, afterRemoval);
  EXPECT_EQ(other->path(), otherRoot.path() / "Library" / "db" / "hvforum.sqlite");
  EXPECT_EQ(countRows(*other, "notes"), -1);
  HVPaths::setRootForTesting(root_.path());
  // Going back to the first root must reopen the file that is already there, with its table
  // intact.
  EXPECT_EQ(countRows(*HVBaseDBHelper::helperGetDatabaseQueue(), "notes"), 0);
}

TEST_F(HVBaseDBHelperTest, RowsBecomeMapsOfTextWithoutNullColumns) {
  HVBaseDBHelper helper;
  auto queue = helper.getDatabaseQueue();
  std::vector<json::object> rows;
  queue->inDatabase([&](HVDatabase& db) {
    ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (a INTEGER, b TEXT, c REAL, d INTEGER, e TEXT)"));
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. A conversion that went through
    // floating point would give 9007199254740992 instead.
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (?, ?, ?, ?, ?)",
                                 {42, "中文", 1.5, std::int64_t{9007199254740993}, nullptr}));
    // The empty optional is bound as NULL, and c, d and e are NULL because they are not named.
    // Only "a" is therefore left in the second map.
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t (a, b) VALUES (?, ?)", {-7, std::optional<std::string>{}}));
    auto rs = db.executeQuery("SELECT * FROM t ORDER BY a DESC");
    while (rs.next()) rows.push_back(helper.convertDictionaryWithRs(rs));
  });
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (json::object{{"a", "42"}, {"b", "中文"}, {"c", "1.5"}, {"d", "9007199254740993"}}));
  EXPECT_EQ(rows[1], (json::object{{"a", "-7"}}));
}

TEST_F(HVBaseDBHelperTest, ColumnsByNameAndPosition) {
  HVDatabaseQueue queue(HVBaseDBHelper::databasePath());
  queue.inDatabase([](HVDatabase& db) {
    ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (Uid TEXT, big INTEGER, flag TEXT, gone TEXT)"));
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (?, ?, ?, ?)", {"12", std::int64_t{1} << 40, "0", nullptr}));
    auto rs = db.executeQuery("SELECT * FROM t");
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.columnCount(), 4);
    EXPECT_EQ(rs.columnName(0), "Uid");
    // A position past the last column gives an empty name instead of an error.
    EXPECT_EQ(rs.columnName(9), "");
    EXPECT_EQ(rs.int32("uid"), 12) << "names match ignoring case; integer text reads as its number";
    EXPECT_EQ(rs.int64("uid"), 12);
    EXPECT_EQ(rs.int64("big"), std::int64_t{1} << 40);
    // Text flags count by their number: "0" is false, while "12" in Uid is true.
    EXPECT_FALSE(rs.boolean("flag"));
    EXPECT_TRUE(rs.boolean("Uid"));
    EXPECT_EQ(rs.text("gone"), std::nullopt);
    // A NULL reads as 0 here, so only text() can tell a missing value from a stored zero.
    EXPECT_EQ(rs.int32("gone"), 0);
    EXPECT_EQ(rs.text("no_such_column"), std::nullopt);
    // Positions count from zero, so 1 is the column big, and 1 << 40 is 1099511627776 in full
    // digits.
    EXPECT_EQ(rs.textAt(1), "1099511627776");
    EXPECT_FALSE(rs.next());
    EXPECT_EQ(rs.text("Uid"), std::nullopt) << "nothing to read past the last row";
  });
}

TEST_F(HVBaseDBHelperTest, ValuesAreBoundNeverSpliced) {
  auto queue = HVBaseDBHelper::helperGetDatabaseQueue();
  createNotes(*queue);
  // Spliced into the SQL, the quote would end the literal and the rest would run as a second
  // statement. Bound, it is only text and reads back unchanged.
  const std::string hostile = "x'); DROP TABLE notes; --";
  queue->inDatabase([&](HVDatabase& db) {
    EXPECT_TRUE(db.executeUpdate("INSERT INTO notes (body) VALUES (?)", {hostile}));
    EXPECT_FALSE(db.executeUpdate("INSERT INTO notes (body) VALUES ('a'); DROP TABLE notes"))
        << "more than one statement is refused";
    EXPECT_FALSE(db.executeUpdate("INSERT INTO notes (body) VALUES (?)", {})) << "a missing value is refused";
    EXPECT_FALSE(db.executeUpdate("INSERT INTO notes (body) VALUES (?)", {"a", "b"})) << "an extra value is refused";
    EXPECT_FALSE(db.executeUpdate("NOT SQL AT ALL"));
    EXPECT_FALSE(db.lastErrorMessage().empty());
    auto rs = db.executeQuery("SELECT body FROM notes WHERE body = ?", {hostile});
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text("body"), hostile);
  });
  // One row proves two things: the table was not dropped, and the refused pair of statements did
  // not run its first INSERT either.
  EXPECT_EQ(countRows(*queue, "notes"), 1);
}

TEST_F(HVBaseDBHelperTest, IdentifiersFromOutsideTextAreQuoted) {
  struct Case {
    std::string name;
    std::optional<std::string> quoted;
  };
  // An inner quote is doubled so that it cannot end the identifier. An empty name and one with a
  // NUL byte are refused; the explicit length 3 is needed to get that NUL into the string.
  const Case cases[] = {
      {"msg_list_12", "\"msg_list_12\""},
      {"msg_list_a\"b; DROP TABLE x", "\"msg_list_a\"\"b; DROP TABLE x\""},
      {"", std::nullopt},
      {std::string("a\0b", 3), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(HVDatabase::quoteIdentifier(c.name), c.quoted) << c.name;

  auto queue = HVBaseDBHelper::helperGetDatabaseQueue();
  const auto table = *HVDatabase::quoteIdentifier(cases[1].name);
  queue->inDatabase([&](HVDatabase& db) {
    ASSERT_TRUE(db.executeUpdate("CREATE TABLE IF NOT EXISTS " + table + " (body TEXT)"));
    ASSERT_TRUE(db.executeUpdate("INSERT INTO " + table + " VALUES (?)", {"hi"}));
  });
  // Passes the raw name because countRows quotes it; the already quoted one would be quoted twice
  // and name another table.
  EXPECT_EQ(countRows(*queue, cases[1].name), 1);
}

TEST_F(HVBaseDBHelperTest, TransactionsCommitOrRollBack) {
  auto queue = HVBaseDBHelper::helperGetDatabaseQueue();
  createNotes(*queue);
  const auto insert = [](HVDatabase& db) { ASSERT_TRUE(db.executeUpdate("INSERT INTO notes (body) VALUES (?)", {"x"})); };
  EXPECT_TRUE(queue->inTransaction([&](HVDatabase& db, bool&) { insert(db); }));
  EXPECT_FALSE(queue->inTransaction([&](HVDatabase& db, bool& rollback) {
    insert(db);
    rollback = true;
  }));
  // The exception must both undo the insert and reach the caller.
  EXPECT_THROW(queue->inTransaction([&](HVDatabase& db, bool&) {
    insert(db);
    throw std::runtime_error("stop");
  }),
               std::runtime_error);
  // Three inserts ran, but only the first was committed.
  EXPECT_EQ(countRows(*queue, "notes"), 1);
  EXPECT_TRUE(queue->inTransaction([&](HVDatabase& db, bool&) { insert(db); })) << "the queue is usable afterwards";
  EXPECT_EQ(countRows(*queue, "notes"), 2);
}

TEST_F(HVBaseDBHelperTest, TwoConnectionsOnOneFileWaitForEachOther) {
  // The table is made before any writer starts, so the threads compete only over inserts.
  createNotes(*HVBaseDBHelper::helperGetDatabaseQueue());
  std::vector<std::thread> writers;
  std::atomic<int> committed{0};
  for (int w = 0; w < 3; ++w) {
    writers.emplace_back([&] {
      auto queue = HVBaseDBHelper::helperGetDatabaseQueue();
      for (int i = 0; i < 10; ++i) {
        // The result is added as 1 or 0. A failed insert asks for a rollback and adds nothing, so
        // 3 writers with 10 inserts each reach 30 only if none was lost.
        committed += queue->inTransaction([i](HVDatabase& db, bool& rollback) {
          rollback = !db.executeUpdate("INSERT INTO notes (n) VALUES (?)", {i});
        });
      }
    });
  }
  for (auto& writer : writers) writer.join();
  EXPECT_EQ(committed, 30);
  EXPECT_EQ(countRows(*HVBaseDBHelper::helperGetDatabaseQueue(), "notes"), 30);
}

TEST_F(HVBaseDBHelperTest, WithoutAFolderEveryStatementFailsQuietly) {
  fs::create_directories(root_.path() / "Library");
  // A plain file at Library/db stops the folder from being created, so the database cannot be
  // opened.
  std::ofstream(root_.path() / "Library" / "db") << "a file where the folder should be";
  auto queue = HVBaseDBHelper::helperGetDatabaseQueue();
  queue->inDatabase([](HVDatabase& db) {
    EXPECT_FALSE(db.executeUpdate("CREATE TABLE t (a)"));
    auto rs = db.executeQuery("SELECT 1");
    EXPECT_FALSE(rs.next());
    EXPECT_EQ(rs.columnCount(), 0);
  });
  // inDatabase still runs its callback without a database, but inTransaction must not: it returns
  // false and skips the block.
  EXPECT_FALSE(queue->inTransaction([](HVDatabase&, bool&) { ADD_FAILURE() << "no transaction without a database"; }));

  HVDatabaseQueue noPath(std::nullopt);
  noPath.inDatabase([](HVDatabase& db) {
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(db.executeUpdate("SELECT 1"));
  });
}

}  // namespace
}  // namespace hv
