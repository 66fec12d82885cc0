/*
 * Fetches a member's albums page by page and turns each reply into album models. The page member
 * is the position: getAlbumListModel asks for it and a reply with rs set moves it on, so repeated
 * calls walk through the list and a failed one asks for the same page again.
 */
#include "api/HVAlbumListService.h"

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"
#include "core/HVPaging.h"

namespace hv {

namespace {
constexpr std::int32_t kAlbumListCode = 18;
using S = HVServiceSupport;
}  // namespace

HVAlbumListService::HVAlbumListService(std::string userId) : userId(std::move(userId)) {}

boost::json::value HVAlbumListService::requestAlbumListWithPage(unsigned requestPage) {
  auto body = S::commonBody();
  S::setText(body, std::to_string(requestPage), "page");
  S::setText(body, "20", "pageSize");
  S::setText(body, userId, "uid");
  return S::request(kAlbumListCode, body);
}

std::shared_ptr<HVAlbumListModel> HVAlbumListService::getAlbumListModelWithPage(unsigned newPage) {
  // Moves the position for later calls too, not just for this one.
  page = newPage;
  return getAlbumListModel();
}

std::shared_ptr<HVAlbumListModel> HVAlbumListService::getAlbumListModel() {
  return albumListparseDataWith(requestAlbumListWithPage(page));
}

std::shared_ptr<HVAlbumListModel> HVAlbumListService::albumListparseDataWith(const boost::json::value& reply) {
  auto model = S::envelope<HVAlbumListModel>(reply);
  if (!model->rs) return model;
  // Advances even when the successful reply holds no albums.
  page = nextPage(page);
  const auto* list = hv_getObjectForKey(reply, "list");
  // A missing, malformed or empty list leaves albumList unset, so a set one has at least one
  // album.
  if (list && list->is_array() && !list->get_array().empty()) model->albumList = parseAlbumListWithArr(list->get_array());
  return model;
}

std::vector<HVAlbumModel> HVAlbumListService::parseAlbumListWithArr(const boost::json::array& list) {
  std::vector<HVAlbumModel> albums;
  // Each element yields one album, even if fields are missing, so the count and order match the
  // reply.
  for (const auto& element : list) {
    const auto key = [&element](std::string_view name) { return hv_getObjectForKey(element, name); };
    HVAlbumModel album;
    album.albumId = textOf(key("album_id"));
    album.info = asSent(key("info"));
    album.lastUpdateDate = asSent(key("last_update_date"));
    album.releaseDate = asSent(key("release_date"));
    album.thumbPic = asSent(key("thumb_pic"));
    album.title = asSent(key("title"));
    album.userId = textOf(key("user_id"));
    album.userNickName = asSent(key("user_nick_name"));
    albums.push_back(std::move(album));
  }
  return albums;
}

}  // namespace hv
