// The kit's weather service: four days for five cities, found by place id, by name or as the default place,
// and city suggestions with their place ids.
#include <algorithm>
#include <ctime>

#include "ForumSite.h"

namespace forumsite {
namespace {

namespace json = boost::json;

struct Day {
  const char *weather, *temperature, *wind;
  // Sent as pictureInfo: as a number for today and as text for the later days.
  int code;
};

struct City {
  int place;
  const char *name, *dress, *uv, *washCar;
  // The first entry is today and the next three are the days after it. The loop in weather counts
  // on exactly four.
  Day days[4];
};

// The order matters for the first entry only: cityFor returns it when the request has no qs.
const City kCities[] = {
    {101020100,
     "上海",
     "较冷，建议着厚外套加毛衣等服装",
     "弱",
     "适宜",
     {{"多云", "12℃/6℃", "东北风3级", 1},
      {"小雨", "10℃/5℃", "北风4级", 7},
      {"阴", "9℃/4℃", "北风3级", 2},
      {"晴", "11℃/3℃", "西北风2级", 0}}},
    {101010100,
     "北京",
     "寒冷",
     "最弱",
     "较适宜",
     {{"晴", "2℃/-7℃", "西北风4级", 0},
      {"晴", "1℃/-8℃", "北风3级", 0},
      {"多云", "3℃/-6℃", "南风2级", 1},
      {"雨夹雪", "0℃/-5℃", "东风2级", 6}}},
    {101210101,
     "杭州",
     "较冷",
     "弱",
     "不宜",
     {{"阵雨", "13℃/7℃", "东风2级", 3},
      {"阴", "11℃/6℃", "北风3级", 2},
      {"多云", "12℃/5℃", "北风2级", 1},
      {"晴", "14℃/4℃", "西风2级", 0}}},
    {101280101,
     "广州",
     "舒适",
     "中等",
     "适宜",
     {{"晴", "24℃/15℃", "北风2级", 0},
      {"多云", "23℃/16℃", "东北风2级", 1},
      {"阵雨", "21℃/16℃", "东风3级", 3},
      {"中雨", "19℃/15℃", "东风3级", 4}}},
    {101270101,
     "成都",
     "较冷",
     "最弱",
     "较适宜",
     {{"阴", "11℃/6℃", "无持续风向", 2},
      {"雾", "10℃/6℃", "无持续风向", 5},
      {"多云", "12℃/7℃", "北风1级", 1},
      {"小雨", "9℃/6℃", "北风1级", 7}}},
};

// Places the suggestion service knows, some without weather.
const std::pair<const char*, int> kSuggestions[] = {{"上海", 101020100}, {"上饶", 101240301}, {"北京", 101010100},
                                                    {"杭州", 101210101}, {"广州", 101280101}, {"成都", 101270101}};

// Indexed by tm_wday, which counts from Sunday as 0, so Sunday has to stay first.
constexpr const char* kWeekNames[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};

// The day `offset` days from today on this machine's calendar.
std::tm dayFromToday(int offset) {
  const std::time_t at = std::time(nullptr) + static_cast<std::time_t>(offset) * 24 * 3600;
  std::tm day{};
  // localtime_r fills the caller's own struct, so requests handled at the same time do not share
  // the static buffer that localtime would use.
  localtime_r(&at, &day);
  return day;
}

std::string field(const RecordedRequest& request, const std::string& name) {
  const auto it = request.fields.find(name);
  return it == request.fields.end() ? std::string() : it->second;
}

std::string withoutCitySuffix(std::string name) {
  const std::string suffix = "市";
  // Sizes are in bytes, and the suffix takes three in UTF-8: "上海市" shrinks from nine bytes to six
  // and becomes "上海". A name that is nothing but the suffix is kept, since cutting it would leave
  // an empty name.
  if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
  return name;
}

const City* cityFor(const RecordedRequest& request) {
  // Without qs the place and city fields are not looked at.
  if (field(request, "qs").empty()) return &kCities[0];  // the default place
  const std::string place = field(request, "place");
  const std::string name = withoutCitySuffix(field(request, "city"));
  for (const auto& city : kCities) {
    // A place that is neither empty nor "0" decides alone, and the name is not tried when the id
    // is unknown. Place "0" with city "杭州市" is therefore found by name, while place 101210101
    // gives 杭州 whatever the city field says.
    if (!place.empty() && place != "0" ? place == std::to_string(city.place) : name == city.name) return &city;
  }
  // A place the suggestions offer but the table lacks, such as 101240301, ends here, and weather
  // answers it with rs 0.
  return nullptr;
}

json::value weather(const RecordedRequest& request) {
  const City* city = cityFor(request);
  if (!city) return json::object{{"rs", 0}};
  const Day& today = city->days[0];
  const std::tm date = dayFromToday(0);
  // The date takes ten characters and a terminator, so sixteen bytes are enough.
  char dateText[16];
  std::strftime(dateText, sizeof dateText, "%Y-%m-%d", &date);
  // Today's entry alone carries the city, the date and the dress, UV and car-wash indexes.
  json::array days{json::object{{"city", city->name},
                                {"date", dateText},
                                {"week", kWeekNames[date.tm_wday]},
                                {"weather", today.weather},
                                {"temperature", today.temperature},
                                {"pictureInfo", today.code},
                                {"dressIndex", city->dress},
                                {"uVIndex", city->uv},
                                {"washCarIndex", city->washCar},
                                {"wind", today.wind}}};
  for (int i = 1; i < 4; ++i) {
    const Day& day = city->days[i];
    // The weekday comes from the calendar date of that day, so the step from Saturday to Sunday
    // needs no wrap-around of the index.
    days.push_back(json::object{{"week", kWeekNames[dayFromToday(i).tm_wday]},
                                {"weather", day.weather},
                                {"temperature", day.temperature},
                                {"wind", day.wind},
                                {"pictureInfo", std::to_string(day.code)}});
  }
  return json::object{{"rs", 1}, {"result", std::move(days)}};
}

json::value citySuggestion(const RecordedRequest& request) {
  const std::string wanted = withoutCitySuffix(field(request, "cityName"));
  json::array data;
  for (const auto& [name, place] : kSuggestions) {
    // Part of a name is enough: "上" gives both 上海 and 上饶. An empty search is ruled out first
    // because find would report it inside every name. A search without a match still answers rs 1,
    // with an empty data list.
    if (!wanted.empty() && std::string_view(name).find(wanted) != std::string_view::npos) {
      data.push_back(json::object{{"city", name}, {"place", std::to_string(place)}});
    }
  }
  return json::object{{"rs", 1}, {"data", std::move(data)}};
}

}  // namespace

void registerKitWeatherHandlers(ForumSite& site) {
  site.route("/dp/weather/getWeatherMsg", weather);
  site.route("/dp/weather/citySuggestion.do", citySuggestion);
}

}  // namespace forumsite
