/*
 * Turns text into a printable sealed string and back, with a 32-byte key that the secret store
 * keeps as base64. A sealed string is the prefix followed by the base64 of the nonce, the
 * encrypted text and the tag, in that order. seal() writes and open() reads these parts at the
 * same offsets, so a change to the layout has to be made in both, and strings already stored would
 * no longer open.
 */
#include "core/HVSessionCipher.h"

#include "core/HVSecretStore.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <vector>

namespace hv {
namespace {

constexpr std::string_view kKeyName = "session.key";
constexpr std::string_view kPrefix = "hvsealed:1:";
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string toBase64(const std::vector<unsigned char>& bytes) {
  // Four characters for every three bytes, rounded up: a 32-byte key takes 4 * 11 = 44.
  // EVP_EncodeBlock also writes a closing NUL, which falls on the string's own terminator.
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(n));
  return text;
}

std::optional<std::vector<unsigned char>> fromBase64(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::vector<unsigned char> bytes(text.size() / 4 * 3);
  const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as decoded zero bytes, so they are taken off here: a
  // 44-character key with one "=" decodes to 33 bytes, of which 32 are real.
  const std::size_t padding = (text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0);
  bytes.resize(static_cast<std::size_t>(n) - padding);
  return bytes;
}

std::optional<std::array<unsigned char, 32>> keyFromText(std::string_view text) {
  const auto bytes = fromBase64(text);
  if (!bytes || bytes->size() != 32) return std::nullopt;
  std::array<unsigned char, 32> key{};
  std::copy(bytes->begin(), bytes->end(), key.begin());
  return key;
}

}  // namespace

std::optional<HVSessionCipher> HVSessionCipher::withStoredKey(bool create) {
  auto& store = HVSecretStore::instance();
  if (const auto stored = store.load(kKeyName)) {
    // A stored key that does not decode to 32 bytes is treated like a missing one, so with
    // `create` a new key replaces it.
    if (const auto key = keyFromText(*stored)) return HVSessionCipher(*key);
  }
  if (!create) return std::nullopt;
  std::vector<unsigned char> bytes(32);
  // The key is saved before a cipher is handed out, so nothing gets sealed under a key the store
  // refused.
  if (RAND_bytes(bytes.data(), 32) != 1 || !store.save(kKeyName, toBase64(bytes))) return std::nullopt;
  return HVSessionCipher(*keyFromText(toBase64(bytes)));
}

std::optional<HVSessionCipher> HVSessionCipher::withPreviousKey() {
  auto* previous = HVSecretStore::previousStore();
  const auto stored = previous ? previous->load(kKeyName) : std::nullopt;
  const auto key = stored ? keyFromText(*stored) : std::nullopt;
  if (!key) return std::nullopt;
  return HVSessionCipher(*key);
}

void HVSessionCipher::forgetPreviousKey() {
  if (auto* previous = HVSecretStore::previousStore()) previous->remove(kKeyName);
}

bool HVSessionCipher::isSealed(std::string_view text) { return text.starts_with(kPrefix); }

std::string HVSessionCipher::seal(std::string_view plain) const {
  // Encrypted text is as long as the plain text in GCM, so 5 bytes of text need 12 + 5 + 16 = 33.
  std::vector<unsigned char> out(kNonceBytes + plain.size() + kTagBytes);
  RAND_bytes(out.data(), static_cast<int>(kNonceBytes));
  Context ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  int length = 0;
  EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key_.data(), out.data());
  EVP_EncryptUpdate(ctx.get(), out.data() + kNonceBytes, &length, reinterpret_cast<const unsigned char*>(plain.data()),
                    static_cast<int>(plain.size()));
  EVP_EncryptFinal_ex(ctx.get(), out.data() + kNonceBytes + length, &length);
  // The tag exists only once the final step has run.
  EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                      out.data() + kNonceBytes + plain.size());
  return std::string(kPrefix) + toBase64(out);
}

std::optional<std::string> HVSessionCipher::open(std::string_view sealed) const {
  if (!isSealed(sealed)) return std::nullopt;
  auto bytes = fromBase64(sealed.substr(kPrefix.size()));
  // Keeps the subtraction below from wrapping round. Exactly 28 bytes is valid and stands for an
  // empty text.
  if (!bytes || bytes->size() < kNonceBytes + kTagBytes) return std::nullopt;
  const std::size_t textBytes = bytes->size() - kNonceBytes - kTagBytes;
  std::string plain(textBytes, '\0');
  Context ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  int length = 0;
  EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key_.data(), bytes->data());
  EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &length, bytes->data() + kNonceBytes,
                    static_cast<int>(textBytes));
  // The expected tag has to be set before the final step, which compares it.
  EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes),
                      bytes->data() + kNonceBytes + textBytes);
  // Decryption has already filled `plain` by now, but it counts only if the tag matches; otherwise
  // it is dropped.
  if (EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + length, &length) != 1) {
    return std::nullopt;
  }
  return plain;
}

}  // namespace hv
