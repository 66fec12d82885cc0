/*
 * Checks how the device gets one lasting id and how positions reach the dictionary that describes
 * it. The id lives both in a file and in the keychain: the file is used first, the keychain
 * restores it when the file is lost or broken, and a new id is made when neither has one. The
 * location tests send positions from a fake kit through the location helper and read them back
 * from the same shared identity object. As that object outlives each test, the fixture resets it
 * on both sides of a test.
 */
#include "core/HVDeviceIdentity.h"

#include "core/HVAtomicFile.h"
#include "core/HVJson.h"
#include "core/HVLocationHelper.h"
#include "core/HVPaths.h"
#include "core/HVUserData.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <thread>

namespace hv {
namespace {

class HVDeviceIdentityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HVPaths::setRootForTesting(root_.path());
    HVDeviceIdentity::sharedInstance().resetForTesting();
  }
  void TearDown() override {
    HVDeviceIdentity::sharedInstance().resetForTesting();
    HVPaths::setRootForTesting(std::nullopt);
  }
  std::filesystem::path idFile() const { return root_.path() / "Documents" / "CFUUID.dat"; }

  hvtest::TempDir root_;
};

TEST_F(HVDeviceIdentityTest, ThreadsAskingAtOnceOnAFreshInstallGetOneId) {
  // Repeats the race, since one round could pass by luck. Every round gets an empty root but no
  // reset, so the id must follow the change of root.
  for (int round = 0; round < 20; ++round) {
    hvtest::TempDir fresh;
    HVPaths::setRootForTesting(fresh.path());
    std::vector<std::string> ids(8);
    std::vector<std::thread> threads;
    // Each thread writes only its own element, and the vector is sized beforehand so the
    // references stay valid.
    for (auto& id : ids) threads.emplace_back([&id] { id = HVDeviceIdentity::sharedInstance().getCFUUID(); });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 1u) << "round " << round;
    EXPECT_EQ(HVUserData::readKeyChainPassWord(), ids.front());
  }
}

TEST_F(HVDeviceIdentityTest, FirstStartMakesAnIdKeptInTheFileAndTheKeychain) {
  auto& device = HVDeviceIdentity::sharedInstance();
  const auto id = device.getCFUUID();
  // The pattern is a random (version 4) UUID in capitals: the third group starts with 4, the
  // fourth with 8, 9, A or B.
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}"))) << id;
  EXPECT_EQ(HVUserData::readKeyChainPassWord(), id);
  EXPECT_EQ(device.getCFUUID(), id);
  const auto data = device.data();
  EXPECT_EQ(textOf(data.if_contains("IMSI")), id);
  EXPECT_EQ(textOf(data.if_contains("FORUMID")), "0");
  EXPECT_EQ(textOf(data.if_contains("FORUMKEY")), "");
  EXPECT_FALSE(data.contains("longitude"));
  EXPECT_FALSE(data.contains("latitude"));
}

TEST_F(HVDeviceIdentityTest, ALostOrBrokenFileGivesBackTheKeychainId) {
  const auto id = HVDeviceIdentity::sharedInstance().getCFUUID();
  // Covers an empty file, a missing key, cut-off JSON, the wrong type and an empty id. None may
  // lead to a new id.
  for (const std::string_view broken : {"", "{\"other\":\"x\"}", "{\"CFUUID\":", "[1]", "{\"CFUUID\":\"\"}"}) {
    HVAtomicFile::write(idFile(), broken);
    EXPECT_EQ(HVDeviceIdentity::sharedInstance().getCFUUID(), id) << broken;
    // The id is also written back, so the file is whole again after the read.
    EXPECT_NE(HVAtomicFile::read(idFile())->find(id), std::string::npos);
  }
  std::filesystem::remove(idFile());
  EXPECT_EQ(HVDeviceIdentity::sharedInstance().getCFUUID(), id);
}

TEST_F(HVDeviceIdentityTest, TheFileWinsOverTheKeychainAndAStoredDictionaryIsUsedAsIs) {
  HVUserData::saveKeyChainPassWord("FROM-KEYCHAIN");
  HVAtomicFile::write(idFile(), R"({"CFUUID":"FROM-FILE"})");
  EXPECT_EQ(HVDeviceIdentity::sharedInstance().getCFUUID(), "FROM-FILE");
  // A stored dictionary is not rebuilt from the id, so IMSI stays STORED although the id is
  // FROM-FILE.
  HVAtomicFile::write(root_.path() / "Documents" / "APIInfo.dat", R"({"IMSI":"STORED","FORUMID":3})");
  EXPECT_EQ(textOf(HVDeviceIdentity::sharedInstance().data().if_contains("IMSI")), "STORED");
}

// Stands in for the location kit: it counts requests and lets the test decide when a position, or
// null for none, is reported.
class FakeLocationKit : public TSLLocationManager {
 public:
  void requestLocation() override { ++requests; }
  void report(std::shared_ptr<const TSLLocationModel> location) { postLocation(location); }
  int requests = 0;
};

TEST_F(HVDeviceIdentityTest, PositionsReachTheDeviceDictionaryAndOnlyTheLatestCallback) {
  FakeLocationKit kit;
  HVLocationHelper helper(kit);
  kit.report(nullptr);
  EXPECT_EQ(HVDeviceIdentity::sharedInstance().data().if_contains("latitude"), nullptr)
      << "no position yet: none is stored";
  int first = 0, second = 0;
  std::shared_ptr<const TSLLocationModel> seen;
  helper.requestLocationWith([&](auto) { ++first; });
  // The second request replaces the first callback, yet both requests still go to the kit.
  helper.requestLocationWith([&](auto location) {
    ++second;
    seen = location;
  });
  EXPECT_EQ(kit.requests, 2);

  kit.report(std::make_shared<TSLLocationModel>(TSLLocationModel{116.4074, 39.9042, "北京", "东城区"}));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->city, "北京");
  auto data = HVDeviceIdentity::sharedInstance().data();
  // Coordinates are kept as text with six decimals, so 116.4074 becomes 116.407400.
  EXPECT_EQ(textOf(data.if_contains("longitude")), "116.407400");
  EXPECT_EQ(textOf(data.if_contains("latitude")), "39.904200");

  kit.report(nullptr);
  // The callback stays registered after its first answer and is also told of a failed position,
  // with null.
  EXPECT_EQ(second, 2);
  EXPECT_FALSE(seen);
  data = HVDeviceIdentity::sharedInstance().data();
  EXPECT_EQ(textOf(data.if_contains("longitude")), "116.407400") << "the last position known stays, never 0,0";
  EXPECT_EQ(textOf(data.if_contains("latitude")), "39.904200");
}

}  // namespace
}  // namespace hv
