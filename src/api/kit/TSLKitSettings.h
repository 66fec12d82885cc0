#pragma once
// The kit's configuration of the build: its service bases, the geocoders, the demo position and the
// location time-out, read from the built-in settings; tests and the demo point them elsewhere.
#include <optional>
#include <string>

namespace hv {

class TSLKitSettings {
 public:
  static TSLKitSettings& shared();

  std::string adBaseUrl() const;       // the ad and square server, ending in "/"
  std::string weatherBaseUrl() const;  // the weather service, ending in "/"
  std::string baiduGeocoderUrl() const;
  std::string googleGeocoderUrl() const;
  std::string geocoderKey() const;  // never logged
  double demoLongitude() const;
  double demoLatitude() const;
  double locationTimeOut() const;  // seconds
  // Time-outs of a kit request without its own (30 s and 120 s).
  double requestTimeOut() const;
  double idleTimeOut() const;

  // Test and demo seams.
  void setAdBaseUrl(std::string base);
  void setWeatherBaseUrl(std::string base);
  void setGeocoderUrls(std::string baidu, std::string google);
  void setGeocoderKey(std::string key);
  void setTimeOutsForTesting(double request, double idle);
  void setLocationTimeOutForTesting(double seconds);
  // Rereads the built-in settings, dropping what the seams set.
  void resetForTesting();

 private:
  TSLKitSettings();
  void load();

  std::string adBase_, weatherBase_, baidu_, google_, key_;
  double longitude_ = 0, latitude_ = 0, locationTimeOut_ = 30;
  double requestTimeOut_ = 30, idleTimeOut_ = 120;
};

}  // namespace hv
