/*
 * Reads the two ad replies from JSON text into the kit's models. Both entry points parse the text,
 * stop when the root is not an object, and then read the fields through the kit accessors. The
 * position reply becomes one model with its id lists. The ad reply becomes a list in which a
 * server error is carried as a single entry, so a caller must look at the first entry's rs and
 * errorCode before showing it.
 */
#include "api/kit/TSLADServiceHelper.h"

#include <limits>

#include "api/kit/TSLKitJson.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"

namespace hv {
namespace {

// Clamps instead of casting straight away: 3000000000 becomes 2147483647, where a bare cast would
// wrap to -1294967296.
int int32Of(std::int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

int kitInt(const boost::json::object& map, std::string_view key) { return int32Of(kitInteger(map, key)); }

// "8097,8108" → {"8097", "8108"}; an empty text is one empty element; a missing key no list.
std::vector<std::string> positionList(const boost::json::object& map, std::string_view key) {
  std::vector<std::string> ids;
  if (!map.contains(key)) return ids;
  const std::string text = kitText(map, key);
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // At the last element comma is npos, so the length is larger than what remains and substr
    // takes the rest of the text. For "8097,8108" the first pass cuts at 4 and the second starts
    // at 5.
    ids.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return ids;
    start = comma + 1;
  }
}

std::shared_ptr<TSLADTracksModel> trackOf(const boost::json::object& map) {
  auto track = std::make_shared<TSLADTracksModel>();
  track->delay = kitInt(map, "delay");
  track->type = kitInt(map, "type");
  track->url = kitText(map, "url");
  return track;
}

// The rs given here is that of the whole reply, copied into each ad. The position po is not read
// from the map and stays 0 in the result.
std::shared_ptr<TSLADModel> adOf(const boost::json::object& map, int rs) {
  auto ad = std::make_shared<TSLADModel>();
  ad->rs = rs;
  ad->aid = kitInteger(map, "aid");
  ad->at = kitInt(map, "at");
  ad->dt = kitInt(map, "dt");
  ad->du = kitText(map, "du");
  ad->gid = kitInteger(map, "gid");
  ad->gt = kitInt(map, "gt");
  ad->pu = kitText(map, "pu");
  ad->tel = kitText(map, "tel");
  ad->tx = kitText(map, "tx");
  ad->de = kitText(map, "de");
  ad->adu = kitText(map, "adu");
  ad->ratio = kitDouble(map, "ratio");
  if (const auto* tracks = map.if_contains("tracks"); tracks && tracks->is_array()) {
    for (const auto& element : tracks->get_array()) {
      // Elements that are not objects are skipped, so tracksArray holds no null pointers.
      if (const auto* track = kitObject(&element)) ad->tracksArray.push_back(trackOf(*track));
    }
  }
  return ad;
}

}  // namespace

std::shared_ptr<TSLADPositionModel> TSLADServiceHelper::getAdPositionWithJson(std::string_view json) {
  const auto parsed = parseJson(json);
  const auto* reply = parsed ? kitObject(&*parsed) : nullptr;
  if (!reply) return nullptr;
  auto model = std::make_shared<TSLADPositionModel>();
  model->rs = kitInt(*reply, "rs");
  model->errorCode = kitText(*reply, "errcode");
  model->cycle = kitInt(*reply, "cycle");
  model->dt1 = positionList(*reply, "dt1");
  model->dt2 = positionList(*reply, "dt2");
  model->dt3 = positionList(*reply, "dt3");
  model->dt4 = positionList(*reply, "dt4");
  model->dt5 = positionList(*reply, "dt5");
  model->dt6 = positionList(*reply, "dt6");
  model->dt7 = positionList(*reply, "dt7");
  model->dt8 = positionList(*reply, "dt8");
  return model;
}

std::optional<TSLADList> TSLADServiceHelper::getAdListWithJson(std::string_view json) {
  const auto parsed = parseJson(json);
  const auto* reply = parsed ? kitObject(&*parsed) : nullptr;
  if (!reply) return std::nullopt;
  const int rs = kitInt(*reply, "rs");
  const auto* errcode = reply->if_contains("errcode");
  // Either sign is enough: a reply with rs 1 and a non-empty errcode is still an error, and its
  // ads are not read.
  if (rs == 0 || !isEmpty(errcode)) {
    auto error = std::make_shared<TSLADModel>();
    error->rs = rs;
    error->errorCode = kitText(errcode);
    return TSLADList{error};
  }
  TSLADList ads;
  // Ads are taken from the first group of "polist" only. When that group has no "list" array the
  // result is an empty list, not nullopt, because the server did answer.
  const auto* polist = reply->if_contains("polist");
  const auto* first = polist ? kitObject(hv_objectAtIndex(polist, 0)) : nullptr;
  const auto* list = first ? first->if_contains("list") : nullptr;
  if (!list || !list->is_array()) return ads;
  for (const auto& element : list->get_array()) {
    if (const auto* ad = kitObject(&element)) ads.push_back(adOf(*ad, rs));
  }
  return ads;
}

}  // namespace hv
