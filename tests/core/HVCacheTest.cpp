/*
 * Checks the cache that keeps server replies as one JSON file per entry, and the file helpers
 * beneath it. A data type and an optional key give an entry name and an escaped file name; a save
 * writes a map from the entry name to the reply, and a read takes it out again. The tests look at
 * the folder on disk as well as the returned values, to catch stray, misplaced or needlessly
 * rewritten files. Each runs below its own temporary root, which is set before and cleared after
 * it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>
#include <vector>

#include "core/HVAtomicFile.h"
#include "core/HVCache.h"
#include "core/HVFileManagerHelper.h"
#include "core/HVJson.h"
#include "core/HVPaths.h"
#include "support/TempDir.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
namespace json = boost::json;

class HVCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { HVPaths::setRootForTesting(root_.path()); }
  void TearDown() override { HVPaths::setRootForTesting(std::nullopt); }

  fs::path folder() const { return root_.path() / "Library" / "ListCaches"; }

  // Walks the whole root, not just the cache folder, so misplaced files and leftover temporary
  // ones are counted too.
  std::vector<fs::path> filesUnderRoot() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root_.path())) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
  }

  hvtest::TempDir root_;
};

// The number n is what tells one saved reply from another; the shape with its two members stays
// the same.
json::object reply(int n) { return json::object{{"rs", 1}, {"list", json::array{n}}}; }

void saveReply(int n, int dataType, const std::optional<std::string>& dataKey) {
  const auto data = reply(n);
  HVCache::saveCacheWithData(&data, dataType, dataKey);
}

TEST_F(HVCacheTest, EntryAndFileNames) {
  struct Case {
    int type;
    std::optional<std::string> key;
    std::string entry;
    std::string file;
  };
  // The entry name keeps the key as it is, while the file name escapes "/", "%" and NUL. Escaping
  // "%" itself keeps keys apart: "a/b" becomes a%2Fb and "a%2Fb" becomes a%252Fb. Dots stay, since
  // behind the prefix ".." is no longer a path step.
  const Case cases[] = {
      {5, std::nullopt, "5", "data_5.plist"},
      {7, "12", "7_12", "data_7_12.plist"},
      {1, "3_lastpost", "1_3_lastpost", "data_1_3_lastpost.plist"},
      {1, "../../etc/passwd", "1_../../etc/passwd", "data_1_..%2F..%2Fetc%2Fpasswd.plist"},
      {1, "..", "1_..", "data_1_...plist"},
      {1, "a%2Fb", "1_a%2Fb", "data_1_a%252Fb.plist"},
      {1, std::string("a\0b", 3), std::string("1_a\0b", 5), "data_1_a%00b.plist"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HVCache::entryName(c.type, c.key), c.entry);
    EXPECT_EQ(HVCache::fileName(c.type, c.key), c.file);
  }
}

TEST_F(HVCacheTest, KeysTooLongForAFileNameAreCachedUnderTheirDigest) {
  const std::string longKey(300, 'k');
  const std::string slashes(100, '/');  // each written as three characters
  // The three keys have lengths 300, 100 and 301, and each length is stored as its reply's number,
  // so a mix-up between entries would show when they are read.
  for (const auto& key : {longKey, slashes, longKey + "x"}) {
    const auto name = HVCache::fileName(3, key);
    EXPECT_LE(name.size(), 240u) << key;
    EXPECT_TRUE(name.starts_with("data_h_")) << name;
    saveReply(static_cast<int>(key.size()), 3, key);
  }
  // The keys differ only in their last character, so the digest must cover the whole key and not a
  // shortened one.
  EXPECT_NE(HVCache::fileName(3, longKey), HVCache::fileName(3, longKey + "x"));
  EXPECT_EQ(HVCache::getCacheWidthDataType(3, longKey), reply(300));
  EXPECT_EQ(HVCache::getCacheWidthDataType(3, slashes), reply(100));
  EXPECT_EQ(HVCache::getCacheWidthDataType(3, longKey + "x"), reply(301));
  // "data_3_" takes 7 characters and ".plist" 6, so a key of 227 gives exactly 240. The hundred
  // slashes escape to 300 characters and go over.
  EXPECT_EQ(HVCache::fileName(3, std::string(227, 'k')).size(), 240u);  // the longest name kept as it stands
}

TEST_F(HVCacheTest, SavedReplyReadsBackFromItsFileUnderItsEntry) {
  saveReply(1, 7, "12");
  EXPECT_EQ(HVCache::getCacheWidthDataType(7, "12"), reply(1));
  auto stored = parseJson(*HVAtomicFile::read(folder() / "data_7_12.plist"));
  ASSERT_TRUE(stored);
  // The reply is stored below its entry name, not at the top level of the file.
  EXPECT_EQ(*stored, (json::object{{"7_12", reply(1)}}));
  EXPECT_FALSE(HVCache::getCacheWidthDataType(7, std::nullopt));
  EXPECT_FALSE(HVCache::getCacheWidthDataType(7, "13"));
}

TEST_F(HVCacheTest, HostileKeysStayInsideTheCacheFolder) {
  const std::string keys[] = {"../../../outside", "/abs/path", "..", std::string("x\0/../y", 7), "%2F..%2F"};
  for (const auto& key : keys) {
    saveReply(2, 1, key);
    EXPECT_EQ(HVCache::getCacheWidthDataType(1, key), reply(2));
  }
  const auto files = filesUnderRoot();
  // A file written outside the root would not be found by the walk, and two keys sharing one file
  // would also lower the count, so equality rules out both.
  EXPECT_EQ(files.size(), std::size(keys));
  for (const auto& file : files) EXPECT_EQ(file.parent_path(), folder()) << file;
}

TEST_F(HVCacheTest, SecondSaveReplacesAndSavingNothingKeepsTheEntry) {
  saveReply(1, 6, std::nullopt);
  saveReply(2, 6, std::nullopt);
  // A null pointer means there is nothing to save; it must not erase the reply stored before.
  HVCache::saveCacheWithData(nullptr, 6, std::nullopt);
  EXPECT_EQ(HVCache::getCacheWidthDataType(6, std::nullopt), reply(2));
  EXPECT_EQ(filesUnderRoot().size(), 1u) << "no temporary file is left behind";
}

TEST_F(HVCacheTest, AnUnchangedReplyLeavesTheFileAloneAndAChangedOneReplacesIt) {
  const auto file = folder() / "data_6.plist";
  // The inode number shows whether the file was replaced, because a new file moved into place
  // brings its own. It is 0 when there is no file.
  const auto inode = [&file] {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
  };
  saveReply(1, 6, std::nullopt);
  const auto first = inode();
  ASSERT_NE(first, 0u);
  saveReply(1, 6, std::nullopt);
  EXPECT_EQ(inode(), first) << "the same reply again is not written";
  saveReply(2, 6, std::nullopt);
  EXPECT_NE(inode(), first);
  EXPECT_EQ(HVCache::getCacheWidthDataType(6, std::nullopt), reply(2));
}

TEST_F(HVCacheTest, ClearForgetsEverythingAndLaterSavesWork) {
  saveReply(1, 1, "a");
  saveReply(1, 5, std::nullopt);
  HVCache::clearCache();
  EXPECT_FALSE(HVCache::getCacheWidthDataType(1, "a"));
  EXPECT_FALSE(HVCache::getCacheWidthDataType(5, std::nullopt));
  // Saves a different number than before, so a reply left over from before the clearing could not
  // pass for this one.
  saveReply(3, 1, "a");
  EXPECT_EQ(HVCache::getCacheWidthDataType(1, "a"), reply(3));
}

TEST_F(HVCacheTest, UnreadableFilesReadAsNothingAndAreReplacedOnSave) {
  // In turn: cut-off JSON, an array, a bare string, an entry that is not an object, and bytes that
  // are not UTF-8.
  const char* contents[] = {"{\"5\": {\"rs\": 1", "[1, 2]", "\"text\"", "{\"5\": [1]}", "\xff\xfe"};
  for (const char* content : contents) {
    fs::create_directories(folder());
    std::ofstream(folder() / "data_5.plist") << content;
    EXPECT_FALSE(HVCache::getCacheWidthDataType(5, std::nullopt)) << content;
    saveReply(4, 5, std::nullopt);
    EXPECT_EQ(HVCache::getCacheWidthDataType(5, std::nullopt), reply(4)) << content;
  }
}

TEST_F(HVCacheTest, ConcurrentSavesOfOneEntryLeaveOneWholeMap) {
  std::vector<std::thread> writers;
  for (int t = 0; t < 6; ++t) {
    writers.emplace_back([t] {
      // Each save has its own number, such as 305 for thread 3 and step 5. Which one comes last is
      // open, so only the shape of the result is checked: both members present, in a single file.
      for (int i = 0; i < 10; ++i) saveReply(t * 100 + i, 2, "9");
    });
  }
  for (auto& writer : writers) writer.join();
  auto stored = HVCache::getCacheWidthDataType(2, "9");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->size(), 2u);
  EXPECT_EQ(filesUnderRoot().size(), 1u);
}

TEST_F(HVCacheTest, UncreatableFolderMakesSavesAndReadsFindNothing) {
  fs::create_directories(root_.path() / "Library");
  // A plain file takes the cache folder's name, so the save has nowhere to write and must fail
  // without throwing.
  std::ofstream(folder()) << "a file where the folder should be";
  saveReply(1, 5, std::nullopt);
  EXPECT_FALSE(HVCache::getCacheWidthDataType(5, std::nullopt));
}

class HVFileManagerHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { HVPaths::setRootForTesting(root_.path()); }
  void TearDown() override { HVPaths::setRootForTesting(std::nullopt); }
  hvtest::TempDir root_;
};

TEST_F(HVFileManagerHelperTest, FoldersAreMadeWithParentsOrFoundExisting) {
  EXPECT_EQ(HVFileManagerHelper::createDirectoryAtLibraryDirectoryPath("db"), root_.path() / "Library" / "db");
  EXPECT_TRUE(fs::is_directory(root_.path() / "Library" / "db"));
  EXPECT_EQ(HVFileManagerHelper::createDirectoryAtDocumentsDirectoryPath("x"), root_.path() / "Documents" / "x");
  EXPECT_EQ(HVFileManagerHelper::createDirectoryAtTemporaryDirectoryPath("y"), root_.path() / "tmp" / "y");
  const auto file = root_.path() / "plain";
  std::ofstream(file) << "x";
  // A path that already exists is returned as it is, even when it is a plain file; only a path
  // below that file cannot be made and gives nothing.
  EXPECT_EQ(HVFileManagerHelper::createDirectoryAtPath(file), file);
  EXPECT_FALSE(HVFileManagerHelper::createDirectoryAtPath(file / "below"));
  HVFileManagerHelper::removeDirectoryAtPath(root_.path() / "Library");
  // Removing a folder that does not exist passes quietly.
  HVFileManagerHelper::removeDirectoryAtPath(root_.path() / "never-there");
  EXPECT_FALSE(fs::exists(root_.path() / "Library"));
}

TEST_F(HVFileManagerHelperTest, FailedAtomicWriteLeavesNoTemporaryFile) {
  const auto target = root_.path() / "busy";
  // A folder with something in it cannot be replaced by a file, so the write fails at its last
  // step, when the temporary file may already exist. The single entry counted at the end is the
  // folder itself.
  fs::create_directories(target / "inside");
  EXPECT_FALSE(HVAtomicFile::write(target, "new"));
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(root_.path()), fs::directory_iterator{}), 1)
      << "the temporary file is removed";
}

}  // namespace
}  // namespace hv
