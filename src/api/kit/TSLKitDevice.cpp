/*
 * Supplies the device facts that the kit's request fields are built from. Screen size, system
 * version, language and the machine id path are members guarded by one mutex, and their getters
 * return copies, so a value stays valid after a setter runs on another thread. The device id and
 * model are fetched from the app's core at each call. The open id is worked out afresh each time
 * from the machine id file and a key in the built-in settings.
 */
#include "api/kit/TSLKitDevice.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <charconv>
#include <fstream>

#include "core/HVDeviceIdentity.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVResources.h"

namespace hv {
namespace {

// Writes two lower-case digits per byte, high half first: 0x2f gives "2f", and a digest of 32
// bytes gives 64 characters.
std::string hexOf(const unsigned char* bytes, unsigned length) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned i = 0; i < length; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

std::string openIdKey() {
  const auto builtin = HVResources::readJson("Builtin-Settings.json");
  const auto* key = builtin ? hv_getObjectForKey(*builtin, "kitOpenIdKey") : nullptr;
  return key && key->is_string() ? std::string(key->get_string()) : std::string();
}

}  // namespace

TSLKitDevice& TSLKitDevice::shared() {
  // A function-local static is built once, on first use, even when several threads arrive
  // together.
  static TSLKitDevice device;
  return device;
}

std::string TSLKitDevice::deviceId() const { return HVDeviceIdentity::sharedInstance().getCFUUID(); }

std::string TSLKitDevice::openId() const {
  std::string path;
  {
    // The lock covers only the copy of the path, so reading the file does not hold up the other
    // getters and setters.
    std::lock_guard lock(mutex_);
    path = machineIdPath_;
  }
  std::ifstream file(path);
  std::string machineId;
  // The >> operator takes the first word and drops white space, so the line break at the end of
  // the file does not enter the digest. A missing or blank file gives "", and addAdParams then
  // leaves out "ouid".
  if (!(file >> machineId) || machineId.empty()) return {};
  const std::string key = openIdKey();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  // The machine id is the message and the settings key is the HMAC key, so the id itself is not
  // part of the result. SHA-256 fills 32 bytes of the buffer.
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
            reinterpret_cast<const unsigned char*>(machineId.data()), machineId.size(), digest, &length)) {
    return {};
  }
  return hexOf(digest, length);
}

std::string TSLKitDevice::systemVersion() const {
  std::lock_guard lock(mutex_);
  return systemVersion_;
}

double TSLKitDevice::screenWidth() const {
  std::lock_guard lock(mutex_);
  return width_;
}

double TSLKitDevice::screenHeight() const {
  std::lock_guard lock(mutex_);
  return height_;
}

std::string TSLKitDevice::language() const {
  std::lock_guard lock(mutex_);
  return language_;
}

std::string TSLKitDevice::model() const { return HVGetCurrentDeviceModel(); }

void TSLKitDevice::setScreenSize(double width, double height) {
  std::lock_guard lock(mutex_);
  width_ = width;
  height_ = height;
}

void TSLKitDevice::setSystemVersion(std::string version) {
  std::lock_guard lock(mutex_);
  systemVersion_ = std::move(version);
}

void TSLKitDevice::setLanguage(std::string language) {
  std::lock_guard lock(mutex_);
  language_ = std::move(language);
}

void TSLKitDevice::setMachineIdPathForTesting(std::string path) {
  std::lock_guard lock(mutex_);
  machineIdPath_ = std::move(path);
}

void TSLKitDevice::resetForTesting() {
  std::lock_guard lock(mutex_);
  systemVersion_ = "7.1";
  width_ = 375;
  height_ = 667;
  language_ = "zh-Hans";
  machineIdPath_ = "/etc/machine-id";
}

std::string TSLKitDevice::fixed(double value) {
  char text[64];
  // to_chars ignores the locale, so the decimal mark is a point everywhere: 375 gives
  // "375.000000". A value too long for the 64 characters, such as 1e100, ends in the fallback
  // "0.000000".
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
  return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0.000000");
}

}  // namespace hv
