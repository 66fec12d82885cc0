#pragma once
// Decides whose weather to ask for (the service's default place, the chosen city or the located one), keeps
// the last weather and the chosen city across runs, answers city searches and "locate me", and tells every
// observer each outcome with its result type. Main thread only; requests run on its own queue.
#include <boost/json.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/kit/TSLInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "core/TSLLocationManager.h"

namespace hv {

class TSLWeatherHelper {
 public:
  static constexpr const char* kResultTypeKey = "TSLWeatherResultType";
  enum ResultType { kWeather = 1, kCitySearch = 2, kLocatedCity = 3, kNoPosition = 4 };
  static constexpr const char* kWeatherCacheKey = "TSL_WeatherCacheDate";
  static constexpr const char* kCityCacheKey = "TSL_CityCacheDate";
  using Observer = std::function<void(const boost::json::object&)>;

  static TSLWeatherHelper& sharedInstance();
  // Drops the work in flight and rereads the stored city; observers stay.
  void resetForTesting();

  void addObserver(const void* observer, Observer callback);
  void removeObserver(const void* observer);

  bool isLocationCity() const { return isLocationCity_; }
  void setIsLocationCity(bool locationCity) { isLocationCity_ = locationCity; }
  const std::string& cityName() const { return cityName_; }
  int cityId() const { return cityId_; }

  void getWeatherInfo();
  void getSearchCityInfoWithCity(const std::string& city);
  void getLocationInfo();

  void writeWeatherCache(const boost::json::object& weather);
  std::optional<boost::json::object> readWeatherCache() const;
  void clearWeatherCache();
  void writeCityCache(const boost::json::object& city);
  std::optional<boost::json::object> readCityCache() const;
  void clearCityCache();

  HVOperationQueue& operationQueue() { return operationQueue_; }

 private:
  class Completion;

  TSLWeatherHelper();
  void subscribe();
  void convertCityVarWithDic(const boost::json::object* city);
  void queue(const std::string& type, std::function<std::string()> request);
  void observeLocationInfo(const std::shared_ptr<const TSLLocationModel>& location);
  void completionWithType(const std::string& type, const std::any& data);
  void notificationWithDictionary(const boost::json::object& object);

  HVOperationQueue operationQueue_{5};
  std::shared_ptr<Completion> completion_;
  std::vector<std::pair<const void*, Observer>> observers_;
  TSLLocationManager* subscribedTo_ = nullptr;
  bool isLocationCity_ = false;
  bool isGetLocationInfo_ = false;
  std::string cityName_;
  int cityId_ = 0;
  std::optional<boost::json::object> currentLocationDic_;
};

}  // namespace hv
