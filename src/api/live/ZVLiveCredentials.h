#pragma once
// The live token, secret and user id a bind stored: token and secret in the secret store, the id in
// user defaults. Read and written under one lock, so no request pairs a new token with an old secret.
#include <optional>
#include <string>

namespace hv {

class ZVLiveCredentials {
 public:
  struct Values {
    std::optional<std::string> token, secret, userId;
  };

  static Values load();
  // A bind's answer as one update; without a user id the stored one stays.
  static void store(const std::string& token, const std::string& secret, const std::optional<std::string>& userId);
  // The live user id, empty when none is stored.
  static std::string userId();
};

}  // namespace hv
