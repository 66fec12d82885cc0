/*
 * Checks that sealed texts open again only with the stored key and only when unaltered. The
 * fixture points the path root at a temporary folder, and the key lives in the secret store under
 * "session.key".
 */
#include "core/HVSessionCipher.h"

#include "core/HVPaths.h"
#include "core/HVSecretStore.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

class HVSessionCipherTest : public ::testing::Test {
 protected:
  void SetUp() override { HVPaths::setRootForTesting(root_.path()); }
  void TearDown() override { HVPaths::setRootForTesting(std::nullopt); }
  hvtest::TempDir root_;
};

TEST_F(HVSessionCipherTest, SealedTextsOpenOnlyUnderTheirKeyAndUnaltered) {
  // Must come first: no key exists until withStoredKey(true) has made one.
  EXPECT_FALSE(HVSessionCipher::withStoredKey(false));
  const auto cipher = HVSessionCipher::withStoredKey(true);
  ASSERT_TRUE(cipher);
  for (const std::string plain : {"", "tok-123", "密码 with spaces & symbols=%"}) {
    const auto sealed = cipher->seal(plain);
    EXPECT_TRUE(HVSessionCipher::isSealed(sealed));
    // An empty text is found in every string, so a byte that cannot occur in the sealed form
    // replaces it.
    EXPECT_EQ(sealed.find(plain.empty() ? "\x01" : plain), std::string::npos);
    EXPECT_EQ(HVSessionCipher::withStoredKey(false)->open(sealed), plain);
  }
  EXPECT_NE(cipher->seal("same"), cipher->seal("same"));

  std::string altered = cipher->seal("token");
  // The sixth character from the end lies before the last base64 group, clear of any padding.
  altered[altered.size() - 6] = altered[altered.size() - 6] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(cipher->open(altered));
  EXPECT_FALSE(cipher->open("plain text"));
  EXPECT_FALSE(cipher->open("hvsealed:1:not base64!"));

  HVSecretStore::instance().remove("session.key");
  const auto other = HVSessionCipher::withStoredKey(true);
  EXPECT_FALSE(other->open(cipher->seal("token")));
}

}  // namespace
}  // namespace hv
