#pragma once
// The request-code table: turns the number of a server operation into its address, from
// the site settings, the URL table and the service addresses of the build's resources.
#include <boost/json.hpp>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace hv {

class VIDAZ_Data {
 public:
  static VIDAZ_Data& sharedVIDAZ_Data();

  // The address of a code, unescaped; nothing for a code without an address or whose base
  // or URL-table entry the resources lack.
  std::optional<std::string> stringWithRequestPath(std::int32_t code) const;

  boost::json::object urlStringDic() const;
  boost::json::object holvanInfoDic() const;
  std::optional<std::string> serverVersionPHP() const;
  // Also handed to the crash reporter, which cannot ask for it when a crash comes.
  void setServerVersionPHP(std::string version);

  // The app-builder's crash-feedback endpoint, on the platform base.
  std::optional<std::string> crashReportAddress() const;
  // The device dictionary and the device id (kept by HVDeviceIdentity).
  boost::json::object data() const;
  std::string getCFUUID() const;

  // The forum site's base address (the splash and other site files hang off it).
  std::optional<std::string> siteBase() const;

  // Test and demo seam: replaces the bases read from the resources.
  void setSiteBase(std::string base);
  void setServiceBase(std::string base);
  void setPlatformBase(std::string base);
  void setWeChatBase(std::string base);
  // Reloads everything from the resources, dropping the replaced bases and the version.
  void resetForTesting();

  VIDAZ_Data(const VIDAZ_Data&) = delete;
  VIDAZ_Data& operator=(const VIDAZ_Data&) = delete;

 private:
  VIDAZ_Data();
  void load();

  struct Bases {
    std::optional<std::string> site, service, platform, weChat;
  };
  std::optional<std::string> joined(const std::optional<std::string>& base, std::optional<std::string> path) const;
  std::optional<std::string> urlEntry(const char* key) const;
  std::optional<std::string> serverAddress(const char* key) const;
  std::optional<std::string> userIconAddress() const;

  mutable std::mutex mutex_;
  Bases bases_;
  boost::json::object urlStringDic_;
  boost::json::object holvanInfoDic_;
  boost::json::object serverAdds_;
  std::optional<std::string> serverVersionPHP_;
};

}  // namespace hv
