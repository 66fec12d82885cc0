// The small file-backed stores: atomic writes, the secret file and the user defaults.
#include "core/HVAtomicFile.h"
#include "core/HVFileManagerHelper.h"
#include "core/HVFileSecretStore.h"
#include "core/HVPaths.h"
#include "core/HVSecretStore.h"
#include "core/HVUserDefaults.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace hv {
namespace {

namespace fs = std::filesystem;

// The mask drops the file type bits. The struct starts zeroed, so a path that cannot be read gives
// 0 and fails the comparisons below.
mode_t modeOf(const fs::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

// Goes round the stores so that a test can plant damaged bytes. The stream is a temporary, closed
// at the end of the statement, so the bytes are in the file before a store reads it.
void writeRaw(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Gives each test a folder of its own as the root. The user defaults are one object for the whole
// process, so they are reset on both sides of a test to keep its values from the next.
class LocalStoresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HVPaths::setRootForTesting(root_.path());
    HVUserDefaults::resetForTesting();
  }
  void TearDown() override {
    HVUserDefaults::resetForTesting();
    HVPaths::setRootForTesting(std::nullopt);
  }
  hvtest::TempDir root_;
};

TEST_F(LocalStoresTest, AtomicWriteReplacesWholeFilesPrivatelyAndLeavesNoTemporaries) {
  // Neither folder exists yet, so the first write has to create both.
  const auto file = root_.path() / "a" / "b" / "data.json";
  ASSERT_TRUE(HVAtomicFile::write(file, "first"));
  ASSERT_TRUE(HVAtomicFile::write(file, "second"));
  EXPECT_EQ(HVAtomicFile::read(file), "second");
  EXPECT_EQ(modeOf(file), 0600u);
  EXPECT_EQ(modeOf(file.parent_path()), 0700u);
  // A single entry after two writes shows that no temporary file was left beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
  EXPECT_EQ(HVAtomicFile::read(root_.path() / "missing"), std::nullopt);
  // The parent here is a regular file, so no folder can be made and the write must report failure.
  EXPECT_FALSE(HVAtomicFile::write(file / "under-a-file", "y"));
}

TEST_F(LocalStoresTest, ANewFileNeverReplacesOneOfTheSameName) {
  const auto folder = root_.path() / "photo";
  fs::create_directories(folder);
  std::vector<std::string> names;
  // The same stem is asked for three times. The first gets the plain name, the later ones a
  // counter before the extension, and each file keeps its own bytes.
  for (const auto* bytes : {"a", "b", "c"}) {
    const auto path = HVFileManagerHelper::writeNewFile(folder, "photo_1", ".jpg", bytes);
    ASSERT_TRUE(path);
    EXPECT_EQ(HVAtomicFile::read(*path), bytes);
    names.push_back(path->filename().string());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"photo_1.jpg", "photo_1_1.jpg", "photo_1_2.jpg"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3) << "no half-made file stays";
  // Unlike the atomic write, this call does not create a missing folder.
  EXPECT_FALSE(HVFileManagerHelper::writeNewFile(folder / "missing", "photo_1", ".jpg", "x"));
}

TEST_F(LocalStoresTest, SecretStoreKeepsSecretsInAPrivateFileAndSurvivesGarbage) {
  HVFileSecretStore store([this] { return root_.path() / "Keychain"; });
  EXPECT_EQ(store.load("k"), std::nullopt);
  ASSERT_TRUE(store.save("k", "v1"));
  ASSERT_TRUE(store.save("other", "v2"));
  ASSERT_TRUE(store.save("k", "v3"));
  EXPECT_EQ(store.load("k"), "v3");
  EXPECT_EQ(modeOf(root_.path() / "Keychain" / "secrets.json"), 0600u);
  EXPECT_TRUE(store.remove("k"));
  EXPECT_EQ(store.load("k"), std::nullopt);
  EXPECT_EQ(store.load("other"), "v2");

  // The text breaks off inside a key, so it does not parse. The store then reads as empty, and the
  // next save must still succeed.
  writeRaw(root_.path() / "Keychain" / "secrets.json", "{\"other\": 12, \"tru");
  EXPECT_EQ(store.load("other"), std::nullopt);
  ASSERT_TRUE(store.save("k", "again"));
  EXPECT_EQ(store.load("k"), "again");
}

TEST_F(LocalStoresTest, UserDefaultsPersistAcrossRunsAndRegisteredDefaultsDoNot) {
  // The reference stays in use across the resets below, so a reset must empty this object and not
  // replace it.
  auto& defaults = HVUserDefaults::standardUserDefaults();
  defaults.registerDefaults({{"UserAgent", "ua"}, {"heart_timeInterval", 1}});
  defaults.setObject(30000, HVUserDefaults::kHeartTimeInterval);
  defaults.setObject("Mozilla/5.0 hvforum", HVUserDefaults::kUserAgentHeader);
  defaults.setObject("[1,2]", HVUserDefaults::msgUserListKey("7"));
  EXPECT_EQ(defaults.stringForKey("UserAgent"), "ua");

  // The reset stands for a new run: what was set comes back from the file, while the registered
  // "UserAgent" is gone until it is registered again.
  HVUserDefaults::resetForTesting();
  EXPECT_EQ(defaults.integerForKey(HVUserDefaults::kHeartTimeInterval), 30000);
  EXPECT_EQ(defaults.stringForKey("User-Agent"), "Mozilla/5.0 hvforum");
  EXPECT_EQ(defaults.stringForKey("7_msg_userlist"), "[1,2]");
  EXPECT_EQ(defaults.objectForKey("UserAgent"), std::nullopt);
  // A missing integer reads as 0, so only objectForKey can tell it from a stored 0.
  EXPECT_EQ(defaults.integerForKey("absent"), 0);

  defaults.removeObjectForKey(HVUserDefaults::kHeartTimeInterval);
  // Reading again after a second reset proves that the removal reached the file, not just memory.
  HVUserDefaults::resetForTesting();
  EXPECT_EQ(defaults.objectForKey(HVUserDefaults::kHeartTimeInterval), std::nullopt);
}

TEST_F(LocalStoresTest, AValueSetAgainUnchangedIsNotWrittenAgain) {
  auto& defaults = HVUserDefaults::standardUserDefaults();
  defaults.setObject("agent", HVUserDefaults::kUserAgentHeader);
  const auto file = HVPaths::configDirectory() / "userdefaults.json";
  // Moving the file's time back an hour makes a rewrite show even where file times are coarse.
  const auto earlier = fs::last_write_time(file) - std::chrono::hours(1);
  fs::last_write_time(file, earlier);
  defaults.setObject("agent", HVUserDefaults::kUserAgentHeader);
  EXPECT_EQ(fs::last_write_time(file), earlier);
  defaults.setObject("other agent", HVUserDefaults::kUserAgentHeader);
  EXPECT_GT(fs::last_write_time(file), earlier);
  HVUserDefaults::resetForTesting();
  EXPECT_EQ(defaults.stringForKey("User-Agent"), "other agent");
}

TEST_F(LocalStoresTest, LiveVideoCredentialsInDefaultsGoToTheSecretStore) {
  auto& defaults = HVUserDefaults::standardUserDefaults();
  defaults.setObject("zv-token-123", HVUserDefaults::kZVUserToken);
  defaults.setObject("zv-secret-456", HVUserDefaults::kZVUserSecret);
  defaults.setObject("88", HVUserDefaults::kZVUserId);
  // Without the reset the values could come from memory, and the test would not show that they
  // were stored.
  HVUserDefaults::resetForTesting();
  EXPECT_EQ(defaults.stringForKey("ZVUserToken"), "zv-token-123");
  EXPECT_EQ(defaults.stringForKey("ZVUserSecret"), "zv-secret-456");
  // The raw text is searched, so a token would be found under whatever key it stood. The user id
  // is no credential and stays in this file.
  const auto file = HVAtomicFile::read(HVPaths::configDirectory() / "userdefaults.json");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->find("zv-token-123"), std::string::npos);
  EXPECT_EQ(file->find("zv-secret-456"), std::string::npos);
  EXPECT_NE(file->find("ZVUserId"), std::string::npos);
}

TEST_F(LocalStoresTest, GarbageDefaultsFileStartsEmpty) {
  // The cases are an empty file, valid JSON that is not an object, an object cut short and bytes
  // that are not UTF-8.
  for (const std::string_view bytes : {"", "[1,2,3]", "{\"heart_timeInterval\": 5", "\xff\xfe"}) {
    writeRaw(HVPaths::configDirectory() / "userdefaults.json", bytes);
    // The reset comes after the write so that the next lookup meets the planted bytes.
    HVUserDefaults::resetForTesting();
    EXPECT_EQ(HVUserDefaults::standardUserDefaults().objectForKey("heart_timeInterval"), std::nullopt) << bytes;
  }
}

}  // namespace
}  // namespace hv
