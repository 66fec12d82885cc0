/*
 * The tests check where HVPaths puts its folders, first under a root set for testing, then from
 * the environment. That root is shared by the whole process and takes precedence over the
 * environment, so each test clears it when it needs or leaves the normal state.
 */
#include "core/HVPaths.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace hv {
namespace {

TEST(HVPathsTest, TestRootHoldsAllFourFolders) {
  hvtest::TempDir root;
  HVPaths::setRootForTesting(root.path());
  EXPECT_EQ(HVPaths::documentsDirectory(), root.path() / "Documents");
  EXPECT_EQ(HVPaths::libraryDirectory(), root.path() / "Library");
  EXPECT_EQ(HVPaths::cachesDirectory(), root.path() / "Caches");
  EXPECT_EQ(HVPaths::temporaryDirectory(), root.path() / "tmp");
  EXPECT_EQ(HVPaths::keychainDirectory(), root.path() / "Keychain");
  EXPECT_EQ(HVPaths::configDirectory(), root.path() / "Config");
  HVPaths::setRootForTesting(std::nullopt);
}

TEST(HVPathsTest, UserFoldersFollowXdgVariables) {
  HVPaths::setRootForTesting(std::nullopt);
  const char* home = std::getenv("HOME");
  // Copied into a string because the pointer from getenv may not survive the setenv calls below.
  const std::string savedHome = home ? home : "";
  ::setenv("XDG_DATA_HOME", "/data/home", 1);
  ::setenv("XDG_CACHE_HOME", "/cache/home", 1);
  ::setenv("XDG_CONFIG_HOME", "/config/home", 1);
  // Documents, Library and Keychain follow the data variable, Caches and tmp the cache variable.
  // The config folder is the application's folder itself, with nothing below it.
  EXPECT_EQ(HVPaths::documentsDirectory(), "/data/home/hvforum/Documents");
  EXPECT_EQ(HVPaths::libraryDirectory(), "/data/home/hvforum/Library");
  EXPECT_EQ(HVPaths::cachesDirectory(), "/cache/home/hvforum/Caches");
  EXPECT_EQ(HVPaths::temporaryDirectory(), "/cache/home/hvforum/tmp");
  EXPECT_EQ(HVPaths::keychainDirectory(), "/data/home/hvforum/Keychain");
  EXPECT_EQ(HVPaths::configDirectory(), "/config/home/hvforum");
  // A relative value is ignored, as the XDG rules ask.
  ::setenv("XDG_DATA_HOME", "relative", 1);
  ::setenv("HOME", "/home/someone", 1);
  // With the relative value ignored, the path falls back to .local/share under HOME.
  EXPECT_EQ(HVPaths::libraryDirectory(), "/home/someone/.local/share/hvforum/Library");
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_CACHE_HOME");
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace hv
