/*
 * Requests one article and flattens it into a list of display items: the title block first, then
 * the recognised body elements in the order they arrived. The same walk fills the share item,
 * which service and model hold through one shared pointer, so a change through either is seen by
 * both. getInfoContentModel clears that item before asking; parsing a reply directly does not.
 */
#include "api/HVInfoContentService.h"

#include "api/HVServiceSupport.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"

namespace hv {

namespace {
constexpr std::int32_t kArticleCode = 40;
// With the default screen width of 320 this leaves items 300 wide, and the x origin of 10 splits
// the margin evenly.
constexpr double kSideMargins = 20;
constexpr HVPoint kItemOrigin{10, 2};
constexpr double kLinkFontSize = 14;
using S = HVServiceSupport;

std::shared_ptr<HVInfoTitleViewItem> titleItem(const boost::json::value* info) {
  auto item = std::make_shared<HVInfoTitleViewItem>();
  item->title = textIfPresent(hv_getObjectForKey(info, "title"));
  item->author = textIfPresent(hv_getObjectForKey(info, "author"));
  item->from = textIfPresent(hv_getObjectForKey(info, "from"));
  item->dateline = textIfPresent(hv_getObjectForKey(info, "dateline"));
  item->viewNum = textOf(hv_getObjectForKey(info, "viewNum"));
  item->commentNum = textOf(hv_getObjectForKey(info, "commentNum"));
  return item;
}

// Item can be any type with maxW and frameOrigin, which gives the body items the same placement.
template <class Item>
std::shared_ptr<Item> placed(double maxW) {
  auto item = std::make_shared<Item>();
  item->maxW = maxW;
  item->frameOrigin = kItemOrigin;
  return item;
}
}  // namespace

HVInfoContentService::HVInfoContentService(std::string infoId) : aId(std::move(infoId)) {}

std::shared_ptr<HVInfoContentModel> HVInfoContentService::getInfoContentModel() {
  shareMode->clear();
  boost::json::object json{{"page", std::to_string(page)}, {"aid", aId}};
  auto body = S::commonBody();
  body["json"] = prettyJson(json);
  return parseInfoContentDateWith(S::request(kArticleCode, body));
}

// A missing type is treated as "" and, like an unknown one, yields nothing, so the caller leaves
// that element out.
std::optional<HVInfoListItem> HVInfoContentService::contentItem(
    const boost::json::value& element, const std::shared_ptr<std::vector<std::string>>& images) const {
  const auto type = textIfPresent(hv_getObjectForKey(element, "type")).value_or("");
  const auto content = textIfPresent(hv_getObjectForKey(element, "content"));
  const double maxW = screenWidth - kSideMargins;
  if (type == "text") {
    auto item = placed<HVContentTextInfo>(maxW);
    item->infor = content.value_or("");
    return item;
  }
  if (type == "image") {
    auto item = placed<HVContentImageInfo>(maxW);
    item->infor = content;
    item->originalInfo = textIfPresent(hv_getObjectForKey(hv_getObjectForKey(element, "extraInfo"), "source"));
    // The image items share this one list, so a picture created early also sees sources appended
    // later. A picture without a source still becomes an item but adds no entry here.
    if (item->originalInfo) images->push_back(*item->originalInfo);
    item->Images = images;
    return item;
  }
  if (type == "video") {
    auto item = placed<HVContentVideoInfo>(maxW);
    item->infor = content;
    return item;
  }
  if (type == "audio") {
    auto item = placed<HVContentAudioInfo>(maxW);
    item->infor = content;
    return item;
  }
  if (type == "url") {
    auto item = placed<HVContentUrlInfo>(maxW);
    item->infor = content;
    item->url = textIfPresent(hv_getObjectForKey(element, "url"));
    item->font.pointSize = kLinkFontSize;
    item->color = kHVSystemBlueColor;
    return item;
  }
  return std::nullopt;
}

std::shared_ptr<HVInfoContentModel> HVInfoContentService::parseInfoContentDateWith(const boost::json::value& reply) {
  auto model = S::envelope<HVInfoContentModel>(reply);
  // Attached before the early returns, so a failed or empty reply also carries the share item.
  model->shareMode = shareMode;
  if (!model->rs) return model;
  const auto* info = hv_getObjectForKey(hv_getObjectForKey(reply, "body"), "newsInfo");
  if (!info || !info->is_object() || info->get_object().empty()) return model;
  model->summary = textIfPresent(hv_getObjectForKey(info, "summary"));
  // Setting the summary now gives it precedence, because the loop fills shareContent from a text
  // only while it is empty.
  if (!isEmpty(model->summary)) shareMode->shareContent = *model->summary;
  model->allowComment = booleanOf(hv_getObjectForKey(info, "allowComment"));
  model->articleUrl = textIfPresent(hv_getObjectForKey(info, "articleUrl"));
  auto title = titleItem(info);
  // The title must be read before the next statement moves the item into the list and leaves this
  // pointer null.
  if (!isEmpty(title->title)) shareMode->shareTitle = *title->title;
  model->infoListArr.emplace_back(std::move(title));
  auto images = std::make_shared<std::vector<std::string>>();
  if (const auto* content = hv_getObjectForKey(info, "content"); content && content->is_array()) {
    for (const auto& element : content->get_array()) {
      auto item = contentItem(element, images);
      if (!item) continue;
      // The first text stands in for a missing summary, the first picture is the share icon.
      if (const auto* text = std::get_if<std::shared_ptr<HVContentTextInfo>>(&*item);
          text && !isEmpty((*text)->infor) && shareMode->shareContent.empty()) {
        shareMode->shareContent = (*text)->infor;
      }
      if (const auto* image = std::get_if<std::shared_ptr<HVContentImageInfo>>(&*item);
          image && (*image)->infor && shareMode->shareIcon.empty()) {
        // The icon takes the picture's content, not the extraInfo source collected for the image
        // list.
        shareMode->shareIcon = *(*image)->infor;
      }
      // Moved last, because text and image above point into item.
      model->infoListArr.push_back(std::move(*item));
    }
  }
  shareMode->shareUrl = model->articleUrl.value_or("");
  return model;
}

}  // namespace hv
