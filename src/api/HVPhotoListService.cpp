/*
 * Requests the photos of one album and turns the replies into models, keeping the position between
 * calls. Here page names the page to ask for next, not the last one that arrived. parseDataWith
 * moves it on after success, so repeated calls of getPhotoListModel walk through the album, while
 * a failure leaves it for another try.
 */
#include "api/HVPhotoListService.h"

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"
#include "core/TSLDateHelper.h"
#include "core/HVPaging.h"

namespace hv {

namespace {
constexpr std::int32_t kPhotoListCode = 19;
using S = HVServiceSupport;
}  // namespace

HVPhotoListService::HVPhotoListService(std::string userId, std::string albumId)
    : userId(std::move(userId)), albumId(std::move(albumId)) {}

boost::json::value HVPhotoListService::requestPhotoListWithPage(unsigned requestPage) {
  auto body = S::commonBody();
  S::setText(body, std::to_string(requestPage), "page");
  S::setText(body, "20", "pageSize");
  S::setText(body, userId, "uid");
  S::setText(body, albumId, "albumId");
  return S::request(kPhotoListCode, body);
}

// Starting at page 3 requests page 3; on success page already names the one after it, on failure
// it is still 3.
std::shared_ptr<HVPhotoListModel> HVPhotoListService::getPhotoListModelWithPage(unsigned newPage) {
  page = newPage;
  return getPhotoListModel();
}

std::shared_ptr<HVPhotoListModel> HVPhotoListService::getPhotoListModel() {
  return parseDataWith(requestPhotoListWithPage(page));
}

// Parsing has a side effect: each successful reply given to it advances page, so parsing the same
// reply twice would skip a page.
std::shared_ptr<HVPhotoListModel> HVPhotoListService::parseDataWith(const boost::json::value& reply) {
  auto model = S::envelope<HVPhotoListModel>(reply);
  if (!model->rs) return model;
  page = nextPage(page);
  const auto* list = hv_getObjectForKey(reply, "list");
  // An empty or missing list leaves photoList unset though the page has moved on; callers can take
  // that as a page without photos.
  if (list && list->is_array() && !list->get_array().empty()) model->photoList = parsePhotoListWithArr(list->get_array());
  return model;
}

std::vector<HVPhotoModel> HVPhotoListService::parsePhotoListWithArr(const boost::json::array& list) {
  std::vector<HVPhotoModel> photos;
  for (const auto& element : list) {
    const auto key = [&element](std::string_view name) { return hv_getObjectForKey(element, name); };
    HVPhotoModel photo;
    photo.hot = textOf(key("hot"));
    photo.lastUpdateDate = asSent(key("last_update_date"));
    photo.originPic = asSent(key("origin_pic"));
    photo.picId = asSent(key("pic_id"));
    // The helper needs a pointer to a JSON value, so the date text is wrapped in a local before it
    // becomes relative time.
    const boost::json::value released(textOf(key("release_date")));
    photo.releaseDate = TSLDateHelper::intervalSinceNowWithYYMMDD(&released);
    photo.replies = textOf(key("replies"));
    photo.thumbPic = asSent(key("thumb_pic"));
    photo.title = asSent(key("title"));
    photo.userId = textOf(key("uid"));
    photo.userNickName = asSent(key("user_nick_name"));
    photos.push_back(std::move(photo));
  }
  return photos;
}

}  // namespace hv
