/*
 * Coordinates weather requests, positions and two stored records, the last weather and the chosen
 * city. A request is queued, its reply parsed on the queue and handed through the completion
 * object to completionWithType(), which updates the stores and tells the observers. Positions come
 * from the location manager into observeLocationInfo(), which either reports them or queues a
 * weather request for them. Only replies with a non-zero "rs" reach the stores and the observers.
 */
#include "api/kit/TSLWeatherHelper.h"

#include <algorithm>
#include <limits>

#include "api/kit/TSLKitDevice.h"
#include "api/kit/TSLKitJson.h"
#include "api/kit/TSLWeatherService.h"
#include "core/HVJson.h"
#include "core/HVUserDefaults.h"

namespace hv {
namespace {

// A stored value of any other kind counts as not stored.
std::optional<boost::json::object> storedObject(const char* key) {
  auto value = HVUserDefaults::standardUserDefaults().objectForKey(key);
  if (!value || !value->is_object()) return std::nullopt;
  return std::move(value->as_object());
}

// Works on its own copy, so the type key does not end up in the weather that is written to the
// store.
boost::json::object withType(boost::json::object object, int type) {
  object[TSLWeatherHelper::kResultTypeKey] = type;
  return object;
}

}  // namespace

// Held by the queued operations, so a reset drops the answers of the work it left behind.
class TSLWeatherHelper::Completion : public TSLInvocationOperationDelegate {
 public:
  explicit Completion(TSLWeatherHelper& helper) : helper_(helper) {}
  void completionWithType(const std::string& type, const std::any& data) override {
    helper_.completionWithType(type, data);
  }

 private:
  // A plain reference is enough, because the one helper is never destroyed.
  TSLWeatherHelper& helper_;
};

TSLWeatherHelper& TSLWeatherHelper::sharedInstance() {
  static TSLWeatherHelper* helper = new TSLWeatherHelper();  // lives for the process
  return *helper;
}

TSLWeatherHelper::TSLWeatherHelper() : completion_(std::make_shared<Completion>(*this)) {
  const auto city = readCityCache();
  convertCityVarWithDic(city ? &*city : nullptr);
}

void TSLWeatherHelper::resetForTesting() {
  // Replaced before the wait, so operations that end during it still belong to the old completion.
  // The wait then makes sure no earlier request is running when the state below is cleared.
  completion_ = std::make_shared<Completion>(*this);
  operationQueue_.waitUntilAllOperationsAreFinished();
  isLocationCity_ = false;
  isGetLocationInfo_ = false;
  currentLocationDic_.reset();
  const auto city = readCityCache();
  convertCityVarWithDic(city ? &*city : nullptr);
}

// Positions come from whichever location service is installed now.
void TSLWeatherHelper::subscribe() {
  // Does nothing when the installed manager is the one already subscribed to, so the callback is
  // added once. After a change the old manager is still called to remove the observer, so it must
  // live until then.
  auto& location = TSLLocationManager::sharedInstance();
  if (subscribedTo_ == &location) return;
  if (subscribedTo_) subscribedTo_->removeObserver(this);
  subscribedTo_ = &location;
  location.addObserver(this, [this](std::shared_ptr<const TSLLocationModel> model) { observeLocationInfo(model); });
}

void TSLWeatherHelper::addObserver(const void* observer, Observer callback) {
  // Each observer has one callback: adding the same pointer again replaces the old one and moves
  // it to the end of the order.
  removeObserver(observer);
  observers_.emplace_back(observer, std::move(callback));
}

void TSLWeatherHelper::removeObserver(const void* observer) {
  std::erase_if(observers_, [observer](const auto& entry) { return entry.first == observer; });
}

void TSLWeatherHelper::notificationWithDictionary(const boost::json::object& object) {
  // Walks a copy, since a callback that adds or removes observers would invalidate the iterators
  // of observers_. An observer added during the round is first called in the next one.
  const auto observers = observers_;
  for (const auto& entry : observers) {
    // A callback may remove a later observer; that one is not called.
    const bool still =
        std::any_of(observers_.begin(), observers_.end(), [&](const auto& e) { return e.first == entry.first; });
    if (still) entry.second(object);
  }
}

// One call can notify twice: at once with the stored weather, later with the fresh reply. Without
// isLocationCity_ the service's default place is asked for. With it, a stored city is used; when
// none is stored, a position is requested first and observeLocationInfo() queues the weather
// request.
void TSLWeatherHelper::getWeatherInfo() {
  subscribe();
  if (const auto stored = readWeatherCache()) notificationWithDictionary(withType(*stored, kWeather));
  if (isLocationCity_ && !readCityCache()) {
    TSLLocationManager::sharedInstance().requestLocation();
    return;
  }
  if (isLocationCity_) {
    // The city is copied into the request, which runs on the queue while the main thread may
    // change cityId_ and cityName_.
    queue("weather",
          [place = cityId_, city = cityName_] { return TSLWeatherService::weatherRequestWithPlace(place, city); });
  } else {
    queue("weather", [] { return TSLWeatherService::weatherRequest(); });
  }
}

void TSLWeatherHelper::getSearchCityInfoWithCity(const std::string& city) {
  queue("city", [city] { return TSLWeatherService::cityRequestWithCityName(city); });
}

void TSLWeatherHelper::getLocationInfo() {
  subscribe();
  // Set before the request, because observeLocationInfo() ignores a position that nothing here is
  // waiting for.
  isGetLocationInfo_ = true;
  TSLLocationManager::sharedInstance().requestLocation();
}

void TSLWeatherHelper::queue(const std::string& type, std::function<std::string()> request) {
  operationQueue_.addOperation(std::make_shared<TSLInvocationOperation>(
      [request = std::move(request)](const std::string&) {
        // Runs on the queue, not on the main thread. An empty any stands for an unusable reply;
        // any_cast in completionWithType() then gives null and the reply is dropped.
        auto reply = parseJson(request());
        return reply && reply->is_object() ? std::any(std::move(reply->as_object())) : std::any();
      },
      type, completion_));
}

void TSLWeatherHelper::observeLocationInfo(const std::shared_ptr<const TSLLocationModel>& location) {
  // Goes on only if getLocationInfo() is waiting, or if weather is wanted for the located city and
  // no city is stored. With isLocationCity_ set and a city stored, a position that arrives unasked
  // is ignored.
  if (!isGetLocationInfo_ && !(isLocationCity_ && !readCityCache())) return;
  if (!location) {
    notificationWithDictionary(boost::json::object{{kResultTypeKey, kNoPosition}});
    return;
  }
  // The coordinates are kept as text with six decimals: 39.9 becomes "39.900000".
  boost::json::object record{{"location", location->formattedAddress},
                             {"city", location->city},
                             {"latitude", TSLKitDevice::fixed(location->lat)},
                             {"longitude", TSLKitDevice::fixed(location->lng)}};
  currentLocationDic_ = record;
  // A pending getLocationInfo() takes precedence: the position is then reported as kLocatedCity
  // and no weather request is queued for it.
  if (!isGetLocationInfo_) {
    queue("lnglat",
          [city = location->city, lng = static_cast<float>(location->lng), lat = static_cast<float>(location->lat)] {
            return TSLWeatherService::weatherRequestWithCityName(city, lng, lat);
          });
    return;
  }
  notificationWithDictionary(withType(record, kLocatedCity));
  isGetLocationInfo_ = false;
}

void TSLWeatherHelper::completionWithType(const std::string& type, const std::any& data) {
  const auto* reply = std::any_cast<boost::json::object>(&data);
  if (!reply || kitInteger(*reply, "rs") == 0) return;
  if (type == "weather") {
    // Stored before the notice, so an observer that calls readWeatherCache() finds the new
    // weather.
    writeWeatherCache(*reply);
    notificationWithDictionary(withType(*reply, kWeather));
  } else if (type == "city") {
    notificationWithDictionary(withType(*reply, kCitySearch));
  } else if (type == "lnglat") {
    // Removes a city that was stored while the request ran. With isLocationCity_ set, the next
    // getWeatherInfo() therefore asks for a position again.
    clearCityCache();
    writeWeatherCache(*reply);
    notificationWithDictionary(withType(*reply, kWeather));
  }
}

void TSLWeatherHelper::writeWeatherCache(const boost::json::object& weather) {
  HVUserDefaults::standardUserDefaults().setObject(weather, kWeatherCacheKey);
}

std::optional<boost::json::object> TSLWeatherHelper::readWeatherCache() const { return storedObject(kWeatherCacheKey); }

void TSLWeatherHelper::clearWeatherCache() {
  HVUserDefaults::standardUserDefaults().removeObjectForKey(kWeatherCacheKey);
}

void TSLWeatherHelper::writeCityCache(const boost::json::object& city) {
  HVUserDefaults::standardUserDefaults().setObject(city, kCityCacheKey);
  // Keeps cityName_ and cityId_ in step with the store, since getWeatherInfo() checks the store
  // but builds its request from these two.
  convertCityVarWithDic(&city);
}

std::optional<boost::json::object> TSLWeatherHelper::readCityCache() const { return storedObject(kCityCacheKey); }

void TSLWeatherHelper::clearCityCache() { HVUserDefaults::standardUserDefaults().removeObjectForKey(kCityCacheKey); }

// Null means no city and gives an empty name and id 0. An id beyond the range of int is clamped,
// not wrapped: 3000000000 becomes 2147483647.
void TSLWeatherHelper::convertCityVarWithDic(const boost::json::object* city) {
  cityName_ = city ? kitText(*city, "cityName") : std::string();
  const auto id = city ? kitInteger(*city, "cityId") : 0;
  cityId_ =
      static_cast<int>(std::clamp<std::int64_t>(id, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace hv
