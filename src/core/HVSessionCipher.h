#pragma once
// Seals the session's secrets (token, secret, password) for the session file: AES-256-GCM
// under a key that lives only in the secret store, so the file alone reveals nothing.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

class HVSessionCipher {
 public:
  // The stored key; nothing when there is none (and `create` is false) or the store failed.
  static std::optional<HVSessionCipher> withStoredKey(bool create);
  // The key a run without the desktop's secret service kept in the file store, while another
  // store is in use; and its removal once nothing is sealed under it.
  static std::optional<HVSessionCipher> withPreviousKey();
  static void forgetPreviousKey();

  std::string seal(std::string_view plain) const;
  // Nothing when the text was not sealed under this key or was altered.
  std::optional<std::string> open(std::string_view sealed) const;
  static bool isSealed(std::string_view text);

 private:
  explicit HVSessionCipher(const std::array<unsigned char, 32>& key) : key_(key) {}
  std::array<unsigned char, 32> key_;
};

}  // namespace hv
