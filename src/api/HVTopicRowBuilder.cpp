/*
 * Turns the JSON of a topic page into a flat list of typed rows. The main post can give a title,
 * content items, an activity or poll block, a bottom bar and a rating table; a reply gives a
 * header, content items, an optional quote and a bottom bar. Both send their content through
 * contentItem and their actions through walkPanels, with layouts chosen by the kind of post.
 * Lookups return pointers into the reply, so values that rows keep are copied out. The main post
 * also fills the caller's model and the share data, which its bottom bar copies once the content
 * has been read.
 */
#include "api/HVTopicRowBuilder.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>

#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVUserData.h"

namespace hv {

namespace {

// Callers chain lookups without checking the container, as walkPanels does with extParams, so a
// null container has to be acceptable here.
const json::value* key(const json::value* container, std::string_view name) {
  return hv_getObjectForKey(container, name);
}

const json::value* key(const json::value& container, std::string_view name) {
  return hv_getObjectForKey(container, name);
}

// Absent text matches nothing, not even an empty expected string.
bool textIs(const std::optional<std::string>& text, std::string_view expected) { return text && *text == expected; }

// "Truth value of the value taken as text".
bool booleanOfText(const json::value* value) {
  // The value becomes a JSON string first, so booleanOf judges the number 1 and the text "1" by
  // the same rule.
  const json::value text(textOf(value));
  return booleanOf(&text);
}

// The layout of one kind of block: origin, width limit, font and colour.
struct BlockLayout {
  double x;
  double y;
  // The total taken off the screen width, both sides together: an inset of 30 on a 320 wide screen
  // gives a maxW of 290.
  double widthInset;
  // Left at 0 for pictures and media, which go through applyOriginAndWidth and never read the font
  // or colour.
  double fontSize = 0;
  const char* color = "";
};

template <class Item>
void applyOriginAndWidth(Item& item, const BlockLayout& layout, double screenWidth) {
  item.frameOrigin = {layout.x, layout.y};
  item.maxW = screenWidth - layout.widthInset;
}

// Item must have font and color members besides frameOrigin and maxW, so this fits the text and
// link rows only; the quote and activity rows set their font themselves.
template <class Item>
void applyTextLayout(Item& item, const BlockLayout& layout, double screenWidth) {
  applyOriginAndWidth(item, layout, screenWidth);
  item.font = {layout.fontSize};
  item.color = layout.color;
}

struct PostLayout {
  BlockLayout text, image, media, link;
};

// The braces follow the member order text, image, media, link. Card style only moves text up from
// 7.5 to 0 and pictures from 7.5 to 5; widths stay the same.
PostLayout mainPostLayout(bool card) {
  return {{15, card ? 0.0 : 7.5, 30, 18, kHVTopicTextColor},
          {15, card ? 5.0 : 7.5, 30},
          {15, 2, 20},
          {15, 2, 30, 18, kHVSystemBlueColor}};
}

// Replies start at 42 and give up 61 of the width, so a 320 wide screen leaves 259 for each block.
const PostLayout kReplyLayout{
    {42, 0, 61, 16, kHVTopicTextColor}, {42, 7.5, 61}, {42, 2, 61}, {42, 2, 61, 16, kHVSystemBlueColor}};
const BlockLayout kQuoteLayout{42, 2, 61, 14};
// A reply just sent starts 9 further right than a reply from the server, with the same width
// limit.
const BlockLayout kTemporaryTextLayout{51, 0, 61, 16, kHVTopicTextColor};
const BlockLayout kTemporaryMediaLayout{51, 2, 61};

// The extra actions of a post, the like item first, the others in the server's order.
struct PanelWalk {
  std::vector<HVExtraPanel> panels;
  std::optional<HVExtraPanel> support;    // the last like item
  std::optional<json::object> ratePanel;  // the last "rate" item, as received
};

// stopAtMalformed picks what an entry that is no object does: true drops it and everything after
// it, as for the main post; false drops just that entry, as for replies.
PanelWalk walkPanels(const json::value* list, bool stopAtMalformed) {
  PanelWalk walk;
  if (!list || !list->is_array()) return walk;
  // Each like item goes before everything walked so far: the like items end up last one
  // first, ahead of the others.
  std::vector<HVExtraPanel> likes;
  for (const auto& element : list->get_array()) {
    if (!element.is_object()) {
      if (stopAtMalformed) break;
      continue;
    }
    HVExtraPanel panel;
    panel.action = textIfPresent(key(element, "action"));
    panel.type = textIfPresent(key(element, "type"));
    panel.title = textIfPresent(key(element, "title"));
    if (textIs(panel.type, "support")) {
      const auto* extParams = key(element, "extParams");
      panel.recommendAdd = integerOf(key(extParams, "recommendAdd"));
      panel.isHasRecommendAdd = integerOf(key(extParams, "isHasRecommendAdd"));
      // The copy has to be made before the move in the next step, which empties panel.
      walk.support = panel;
      likes.push_back(std::move(panel));
      continue;
    }
    // The copy uses default storage, so it stays valid after the reply's memory is released.
    if (textIs(panel.type, "rate")) walk.ratePanel = json::object(element.get_object(), json::storage_ptr());
    walk.panels.push_back(std::move(panel));
  }
  // Walking likes backwards gives the order described above: like A, rate, like B, share becomes
  // B, A, rate, share, and support holds B.
  walk.panels.insert(walk.panels.begin(), std::make_move_iterator(likes.rbegin()),
                     std::make_move_iterator(likes.rend()));
  return walk;
}

// An absent or null field is an empty cell, not "(null)".
std::vector<std::string> fieldRow(const json::value& row) {
  const auto cell = [&](std::string_view name) { return textIfPresent(key(row, name)).value_or(""); };
  // Body and total rows have exactly three cells, however many columns the head has.
  return {cell("field1"), cell("field2"), cell("field3")};
}

// Text, numbers and null count as 0, so rateModel makes no head cells for them.
std::size_t entryCount(const json::value* value) {
  if (!value) return 0;
  if (value->is_object()) return value->get_object().size();
  if (value->is_array()) return value->get_array().size();
  return 0;
}

// Milliseconds since the epoch as text, so that temporaryRows can pass the present moment through
// relativeTime like a date from the server.
std::string nowInMillisecondsText() {
  const auto now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  return std::to_string(now.count());
}

std::string relativeTime(const json::value* stamp) { return intervalSinceNowWithYYMMDD(stamp).value_or(""); }

// The fields a reply's rows read, found in one walk over its map: a page of replies costs one pass each
// instead of a search per field.
enum ReplyField {
  kIcon,
  kReplyId,
  kReplyName,
  kUserTitle,
  kPosition,
  kReplyContent,
  kIsQuote,
  kQuoteUserName,
  kQuoteContent,
  kReplyPostsId,
  kLocation,
  kPostsDate,
  kManagePanel,
  kExtraPanel,
  kReplyFieldCount
};
// The names must stand in the order of ReplyField, since replyFields uses a name's position here
// as the index. The compiler notices neither a swapped nor a missing name, so change both lists
// together.
constexpr std::array<std::string_view, kReplyFieldCount> kReplyFieldNames{
    "icon",          "reply_id",   "reply_name",      "userTitle",     "position",
    "reply_content", "is_quote",   "quote_user_name", "quote_content", "reply_posts_id",
    "location",      "posts_date", "managePanel",     "extraPanel"};
using ReplyFields = std::array<const json::value*, kReplyFieldCount>;

// A field the reply lacks stays null, and so do all of them when reply is no object. The pointers
// lead into reply and are valid only while it lives unchanged.
ReplyFields replyFields(const json::value& reply) {
  ReplyFields found{};
  if (!reply.is_object()) return found;
  for (const auto& entry : reply.get_object()) {
    const auto name = std::find(kReplyFieldNames.begin(), kReplyFieldNames.end(), entry.key());
    if (name != kReplyFieldNames.end())
      found[static_cast<std::size_t>(name - kReplyFieldNames.begin())] = &entry.value();
  }
  return found;
}

// A value a row keeps, copied out of the reply's memory, which may be an arena that goes first.
std::optional<json::value> owned(const json::value* value) {
  // Only a null pointer gives nothing; a JSON null that is passed in is kept as a value.
  if (!value) return std::nullopt;
  return json::value(*value, json::storage_ptr());
}

}  // namespace

// shareMode is a shared pointer, so the caller sees what the builder writes to it, even though the
// building methods are const.
HVTopicRowBuilder::HVTopicRowBuilder(HVTopicPageContext context) : context_(std::move(context)) {}

// Makes one row from one content item. pictures belongs to the caller and runs through all items
// of the same post, so that its pictures can share one list.
HVTopicRow HVTopicRowBuilder::contentItem(const json::value& element, Post post,
                                          std::shared_ptr<std::vector<std::string>>& pictures) const {
  const PostLayout layout = post == Post::main ? mainPostLayout(context_.cardStyle) : kReplyLayout;
  const double width = context_.screenWidth;
  // Share data comes from the main post alone, and only when the page context carries a shareMode;
  // the dereferences below rely on this check.
  const bool sharing = post == Post::main && context_.shareMode;
  switch (integerOf(key(element, "type"))) {
    case 1: {
      auto image = std::make_shared<HVContentImageInfo>();
      image->infor = textIfPresent(key(element, "infor"));
      image->originalInfo = textIfPresent(key(element, "originalInfo"));
      applyOriginAndWidth(*image, layout.image, width);
      // The first picture with an address becomes the share icon; later ones find shareIcon filled
      // and leave it.
      if (sharing && context_.shareMode->shareIcon.empty() && image->infor)
        context_.shareMode->shareIcon = *image->infor;
      if (!pictures) pictures = std::make_shared<std::vector<std::string>>();
      if (image->originalInfo) pictures->push_back(*image->originalInfo);
      // Rows hold the same list, not a copy, so the first picture also sees addresses added after
      // it: with three pictures, each row ends up with all three. A picture without originalInfo
      // gets a row but no entry, so list positions can differ from row positions.
      image->Images = pictures;
      return image;
    }
    case 2: {
      auto video = std::make_shared<HVContentVideoInfo>();
      video->infor = textIfPresent(key(element, "infor"));
      applyOriginAndWidth(*video, layout.media, width);
      return video;
    }
    case 3: {
      auto audio = std::make_shared<HVContentAudioInfo>();
      audio->infor = textIfPresent(key(element, "infor"));
      applyOriginAndWidth(*audio, layout.media, width);
      return audio;
    }
    case 4: {
      auto link = std::make_shared<HVContentUrlInfo>();
      link->infor = textIfPresent(key(element, "infor"));
      link->url = textIfPresent(key(element, "url"));
      applyTextLayout(*link, layout.link, width);
      return link;
    }
    // A type other than 1 to 4 is shown as text, so an item of a new kind still gives a row.
    default: {
      auto text = std::make_shared<HVContentTextInfo>();
      text->infor = textOf(key(element, "infor"));
      applyTextLayout(*text, layout.text, width);
      if (sharing && context_.shareMode->shareContent.empty()) {
        // Read through textIfPresent, so an absent infor leaves shareContent empty and the next
        // text item can fill it.
        context_.shareMode->shareContent = textIfPresent(key(element, "infor")).value_or("");
      }
      return text;
    }
  }
}

// Each call starts with no picture list, which keeps the pictures of one post out of another's.
void HVTopicRowBuilder::appendContentItems(const json::value* items, Post post, std::vector<HVTopicRow>& rows) const {
  if (!items || !items->is_array()) return;
  std::shared_ptr<std::vector<std::string>> pictures;  // made at the post's first picture
  for (const auto& element : items->get_array()) {
    if (!element.is_object()) {
      // The main post's walk ends at the first malformed item; a reply skips it.
      if (post == Post::main) break;
      continue;
    }
    rows.push_back(contentItem(element, post, pictures));
  }
}

void HVTopicRowBuilder::appendMainTopic(const json::value* topic, std::vector<HVTopicRow>& rows,
                                        HVTopicContentModel& model) const {
  // On later pages, or without a topic object, rows, model and share data are left untouched.
  if (context_.page != 1 || !topic || !topic->is_object()) return;
  const double width = context_.screenWidth;

  auto title = std::make_shared<HVMainTopicTitleModel>();
  title->topicId = context_.topicId;
  title->title = textIfPresent(key(topic, "title"));
  title->topicType = textIfPresent(key(topic, "type"));
  title->type = title->topicType;
  title->sortId = textIfPresent(key(topic, "sortId"));
  title->userId = textIfPresent(key(topic, "user_id"));
  title->userNickName = textIfPresent(key(topic, "user_nick_name"));
  title->replies = textOf(key(topic, "replies"));
  title->hits = textOf(key(topic, "hits"));
  title->isTop = booleanOfText(key(topic, "top"));
  title->essence = booleanOfText(key(topic, "essence"));
  title->isFavourites = booleanOf(key(topic, "is_favor"));
  title->userIconUrl = textIfPresent(key(topic, "icon"));
  title->userTitle = textIfPresent(key(topic, "userTitle"));
  title->createDate = textIfPresent(key(topic, "create_date"));
  title->status = textIfPresent(key(topic, "status"));
  title->showAll = context_.authorFilter;
  // The title is overwritten on every build, while the icon and content are filled only when
  // empty.
  if (context_.shareMode) context_.shareMode->shareTitle = title->title.value_or("");
  model.replies = title->replies;
  // The pointer is copied, not moved, because topicType and userId are read from title further
  // down.
  rows.push_back(title);

  appendContentItems(key(topic, "content"), Post::main, rows);

  // On a 320 wide screen the activity or poll block gets 290 in card style and 300 otherwise.
  const BlockLayout blockLayout{15, 0, context_.cardStyle ? 30.0 : 20.0, 16};
  if (textIs(title->topicType, "activity")) {
    const auto* info = key(topic, "activityInfo");
    if (!info || !info->is_object()) return;  // the main post ends after its content
    auto activity = std::make_shared<HVMainTopicActivityInfo>();
    activity->topicId = context_.topicId;
    applyOriginAndWidth(*activity, blockLayout, width);
    activity->font = {blockLayout.fontSize};
    activity->image = textIfPresent(key(info, "image"));
    activity->summary = textIfPresent(key(info, "summary"));
    activity->action = owned(key(info, "action"));
    if (const auto* verified = key(info, "applyListVerified"); verified && verified->is_object()) {
      activity->subTitle = textIfPresent(key(verified, "title"));
      activity->subSummary = textIfPresent(key(verified, "subSummary"));
    }
    rows.push_back(activity);
  } else if (textIs(title->topicType, "vote")) {
    const auto* info = key(topic, "poll_info");
    // As with an activity, a missing block ends the post here: no bottom bar or rating row
    // follows, and the like fields of model are not set.
    if (!info || !info->is_object()) return;
    auto poll = std::make_shared<HVMainTopicVoteInfo>();
    poll->topicId = context_.topicId;
    applyOriginAndWidth(*poll, blockLayout, width);
    // These fields keep whatever JSON kind the server sent, as copies that outlive the reply.
    poll->isVisible = owned(key(info, "is_visible"));
    poll->pollStatus = owned(key(info, "poll_status"));
    poll->type = owned(key(info, "type"));
    poll->voters = owned(key(info, "voters"));
    poll->dateLine = textIfPresent(key(info, "deadline"));
    if (const auto* items = key(info, "poll_item_list"); items && items->is_array() && !items->get_array().empty()) {
      for (const auto& item : items->get_array()) {
        poll->pollItemList.push_back({textIfPresent(key(item, "name")), owned(key(item, "poll_item_id")),
                                      owned(key(item, "total_num")), textIfPresent(key(item, "percent"))});
      }
      poll->totalNum = poll->type;
    }
    rows.push_back(poll);
  }

  auto bottom = std::make_shared<HVMainTopicBottomModel>();
  bottom->boardId = context_.boardId;
  bottom->topicId = context_.topicId;
  bottom->userId = title->userId;
  bottom->replyPostsId = textIfPresent(key(topic, "reply_posts_id"));
  bottom->mobileSign = textIfPresent(key(topic, "mobileSign"));
  bottom->location = textIfPresent(key(topic, "location"));
  bottom->managePanel = owned(key(topic, "managePanel"));
  bottom->isWeixin = context_.weixinAvailable;
  applyOriginAndWidth(*bottom, {15, 0, 30}, width);
  auto walk = walkPanels(key(topic, "extraPanel"), true);
  // The like state goes to the bottom row as a flag and to model with its count. With several like
  // items the last one received counts.
  if (walk.support) {
    bottom->hasSupport = true;
    model.hasSupport = true;
    model.recommendAdd = walk.support->recommendAdd;
    model.isHasRecommendAdd = walk.support->isHasRecommendAdd != 0;
  }
  bottom->extraPanel = std::move(walk.panels);
  // This copies the share data as they stand now, so the title and content items must have been
  // handled first.
  if (context_.shareMode) bottom->shareMode = *context_.shareMode;
  rows.push_back(bottom);

  // Without a rate item this is a JSON null, which rateModel takes as no rating action.
  const json::value ratePanel = walk.ratePanel ? json::value(std::move(*walk.ratePanel)) : json::value();
  auto rate = std::make_shared<HVMainTopicRateModel>(rateModel(key(topic, "rateList"), &ratePanel));
  // The rating row comes after the bottom bar and is left out when there is neither a table nor an
  // action.
  if (rate->hasData || rate->hasMyRate) rows.push_back(rate);
}

// The two halves are independent: the table needs a "head" in rateList, the user's own rating
// needs an "action" in ratePanel. Either argument may be null.
HVMainTopicRateModel HVTopicRowBuilder::rateModel(const json::value* rateList, const json::value* ratePanel) {
  HVMainTopicRateModel rate;
  if (rateList && rateList->is_object() && rateList->get_object().contains("head")) {
    rate.hasData = true;
    rate.showAllUrl = textOf(key(rateList, "showAllUrl"));
    const auto* head = key(rateList, "head");
    const std::size_t columns = entryCount(head);
    // Columns are named from field1 up to the number of entries, so three entries read field1,
    // field2 and field3. The names must run without gaps for every column to be found.
    for (std::size_t n = 1; n <= columns; ++n)
      rate.headtArray.push_back(textIfPresent(key(head, "field" + std::to_string(n))).value_or(""));
    const auto* total = key(rateList, "total");
    if (total && total->is_object() && total->get_object().contains("field1")) {
      // The total goes in before the body rows, so hasTotal means that the first entry of
      // listArray is the total.
      rate.hasTotal = true;
      rate.listArray.push_back(fieldRow(*total));
    }
    if (const auto* body = key(rateList, "body"); body && body->is_array()) {
      for (const auto& row : body->get_array()) {
        if (row.is_object()) rate.listArray.push_back(fieldRow(row));
      }
    }
  }
  if (ratePanel && ratePanel->is_object() && ratePanel->get_object().contains("action")) {
    rate.hasMyRate = true;
    rate.rateDic = json::object(ratePanel->get_object(), json::storage_ptr());
  }
  return rate;
}

void HVTopicRowBuilder::appendReply(const json::value& reply, std::vector<HVTopicRow>& rows) const {
  const ReplyFields field = replyFields(reply);
  auto header = std::make_shared<HVReplyTopModel>();
  header->userIconUrl = textIfPresent(field[kIcon]);
  header->userId = textIfPresent(field[kReplyId]);
  header->userNickName = textIfPresent(field[kReplyName]);
  header->userTitle = textIfPresent(field[kUserTitle]);
  // Position 3 is shown as "3楼".
  header->position = textOf(field[kPosition]) + "楼";
  header->showAll = context_.authorFilter;
  rows.push_back(header);
  // A reply without reply_content gives its header only. Content that is present but no array
  // still gets the quote and bottom bar, just no content rows.
  if (!field[kReplyContent]) return;

  appendContentItems(field[kReplyContent], Post::reply, rows);
  if (integerOf(field[kIsQuote]) == 1) {
    auto quote = std::make_shared<HVQuoteModel>();
    applyOriginAndWidth(*quote, kQuoteLayout, context_.screenWidth);
    quote->font = {kQuoteLayout.fontSize};
    const auto name = textIfPresent(field[kQuoteUserName]);
    const auto quoted = textOf(field[kQuoteContent]);
    // Name "abc" and text "hi" give "abc:hi"; without a name the text stands alone, with no
    // leading colon.
    quote->quoteContent = name && !name->empty() ? *name + ":" + quoted : quoted;
    rows.push_back(std::move(quote));
  }

  auto bottom = std::make_shared<HVReplyBottomModel>();
  bottom->boardId = context_.boardId;
  bottom->topicId = context_.topicId;
  bottom->userId = header->userId;
  bottom->replyPostsId = textIfPresent(field[kReplyPostsId]);
  bottom->location = textIfPresent(field[kLocation]);
  bottom->postDate = relativeTime(field[kPostsDate]);
  bottom->managePanel = owned(field[kManagePanel]);
  auto walk = walkPanels(field[kExtraPanel], false);
  // Unlike the main post, a reply passes on only whether it has a like item; the count stays
  // inside its panel.
  bottom->hasSupport = walk.support.has_value();
  bottom->extraPanel = std::move(walk.panels);
  rows.push_back(std::move(bottom));
}

void HVTopicRowBuilder::appendReplies(const json::value* list, std::vector<HVTopicRow>& rows) const {
  if (!list || !list->is_array()) return;
  constexpr std::size_t kRowsPerReply = 4;  // header, text, quote or picture, bottom
  // An estimate that saves regrowing: 20 replies reserve room for 80 more rows, and longer replies
  // still fit because the vector grows.
  rows.reserve(rows.size() + kRowsPerReply * list->get_array().size());
  for (const auto& reply : list->get_array()) {
    if (reply.is_object()) appendReply(reply, rows);
  }
}

std::vector<HVTopicRow> HVTopicRowBuilder::temporaryRows(const std::string& content,
                                                         const std::vector<std::any>& photos,
                                                         const std::optional<std::string>& mp3, double screenWidth) {
  std::vector<HVTopicRow> rows;
  const auto& user = HVUserData::sharedInstance();
  auto header = std::make_shared<HVReplyTopModel>();
  header->userIconUrl = user.currentUserValue("avator");
  header->userId = user.currentUserValue("uid");
  header->userNickName = user.currentUserValue("userName");
  header->userTitle = "";
  rows.push_back(header);

  // A clip that is set wins even if content or photos were passed too.
  if (mp3) {
    auto audio = std::make_shared<HVContentAudioInfo>();
    audio->infor = mp3;
    audio->isLocalClip = true;
    applyOriginAndWidth(*audio, kTemporaryMediaLayout, screenWidth);
    rows.push_back(audio);
  } else {
    // The text row is added even when content is empty, so photos follow a text row in every case.
    auto text = std::make_shared<HVContentTextInfo>();
    text->infor = content;
    applyTextLayout(*text, kTemporaryTextLayout, screenWidth);
    rows.push_back(text);
    for (const auto& photo : photos) {
      auto image = std::make_shared<HVContentImageInfo>();
      // The picked photo itself is stored; infor, originalInfo and Images stay unset because the
      // row has no server address yet.
      image->contentImage = photo;
      applyOriginAndWidth(*image, kTemporaryMediaLayout, screenWidth);
      rows.push_back(image);
    }
  }

  // Only the date is filled in: the row has no post id and no actions until the server's own reply
  // is loaded.
  auto bottom = std::make_shared<HVReplyBottomModel>();
  const json::value now(nowInMillisecondsText());
  bottom->postDate = relativeTime(&now);
  rows.push_back(bottom);
  return rows;
}

}  // namespace hv
