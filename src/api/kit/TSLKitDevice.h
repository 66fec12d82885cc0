#pragma once
// The device facts the kit's requests carry, in one place. The screen layer fills in what only it
// knows (screen size, system version, language) at start; the rest comes from the core.
#include <mutex>
#include <string>

namespace hv {

class TSLKitDevice {
 public:
  static TSLKitDevice& shared();

  std::string deviceId() const;  // the app's own device id
  // An id common to every app on this machine: a keyed hash of the machine id, never the raw one;
  // empty when the machine has none.
  std::string openId() const;
  std::string systemVersion() const;
  double screenWidth() const;
  double screenHeight() const;
  std::string language() const;
  std::string model() const;

  void setScreenSize(double width, double height);
  void setSystemVersion(std::string version);
  void setLanguage(std::string language);
  void setMachineIdPathForTesting(std::string path);
  void resetForTesting();

  // A number as the C locale writes it with "%f", whatever the process locale.
  static std::string fixed(double value);

 private:
  TSLKitDevice() = default;

  mutable std::mutex mutex_;
  std::string systemVersion_ = "7.1";
  double width_ = 375, height_ = 667;
  std::string language_ = "zh-Hans";
  std::string machineIdPath_ = "/etc/machine-id";
};

}  // namespace hv
