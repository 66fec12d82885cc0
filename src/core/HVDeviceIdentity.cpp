/*
 * Keeps one id for the device in a file and in the keychain, and builds a dictionary around it on
 * first use. getCFUUID asks the file, then the keychain, and makes a new id only when neither has
 * one. data and setPosition reach the dictionary under mutex_, and a position set here changes
 * memory only.
 */
#include "core/HVDeviceIdentity.h"

#include "core/HVAtomicFile.h"
#include "core/HVJson.h"
#include "core/HVPaths.h"
#include "core/HVUserData.h"

#include <openssl/rand.h>

#include <array>
#include <cstdio>

namespace hv {
namespace {

std::filesystem::path idFile() { return HVPaths::documentsDirectory() / "CFUUID.dat"; }
std::filesystem::path deviceInfoFile() { return HVPaths::documentsDirectory() / "APIInfo.dat"; }

std::optional<boost::json::object> readStoredMap(const std::filesystem::path& path) {
  const auto bytes = HVAtomicFile::read(path);
  auto parsed = bytes ? parseJson(*bytes) : std::nullopt;
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return std::move(parsed->as_object());
}

// A random (version 4) UUID in upper-case 8-4-4-4-12 form.
std::string newUuid() {
  std::array<unsigned char, 16> bytes{};
  RAND_bytes(bytes.data(), static_cast<int>(bytes.size()));
  // The upper half becomes 4, the version: 0xAB turns into 0x4B.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  // The top two bits become 10, the variant: 0xFF turns into 0xBF.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    // Two digits and the closing NUL.
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
    text += hex;
  }
  return text;
}

// Six decimals: 12.5 becomes "12.500000".
std::string coordinate(double degrees) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", degrees);
  return text;
}

}  // namespace

HVDeviceIdentity& HVDeviceIdentity::sharedInstance() {
  static HVDeviceIdentity instance;
  return instance;
}

std::string HVDeviceIdentity::getCFUUID() {
  // Concurrent first calls must agree: one id per installation.
  std::lock_guard lock(idMutex_);
  if (const auto stored = readStoredMap(idFile())) {
    // An empty id or one that is not text counts as missing.
    if (const auto* id = stored->if_contains("CFUUID"); id && id->is_string() && !id->as_string().empty()) {
      return std::string(id->as_string());
    }
  }
  std::string id = newUuid();
  // An id from the keychain replaces the fresh one, and the file is written in both cases so the
  // next call can end there.
  if (auto kept = HVUserData::readKeyChainPassWord()) {
    id = std::move(*kept);
  } else {
    HVUserData::saveKeyChainPassWord(id);
  }
  HVAtomicFile::write(idFile(), boost::json::serialize(boost::json::object{{"CFUUID", id}}));
  return id;
}

// Call with mutex_ held, and use the reference only while it is.
boost::json::object& HVDeviceIdentity::dictionary() {
  if (!data_) {
    data_ = readStoredMap(deviceInfoFile());
    // These defaults serve only when no stored map was read; a stored one is taken as it is,
    // without filling in missing keys.
    if (!data_) data_ = boost::json::object{{"FORUMID", 0}, {"IMSI", getCFUUID()}, {"FORUMKEY", ""}};
  }
  return *data_;
}

boost::json::object HVDeviceIdentity::data() {
  std::lock_guard lock(mutex_);
  return dictionary();
}

void HVDeviceIdentity::setPosition(double longitude, double latitude) {
  std::lock_guard lock(mutex_);
  auto& dic = dictionary();
  dic["longitude"] = coordinate(longitude);
  dic["latitude"] = coordinate(latitude);
}

void HVDeviceIdentity::resetForTesting() {
  std::lock_guard lock(mutex_);
  data_.reset();
}

}  // namespace hv
