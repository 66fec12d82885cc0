// Publishing: new topics and replies (request code 54, one escaped JSON form field), poll
// topics (103), and the field definitions of classified topics (41).
#include <ranges>

#include "ForumSite.h"
#include "SiteAccounts.h"
#include "SiteReplies.h"
#include "SiteTopics.h"

namespace forumsite {
namespace {

namespace json = boost::json;

// Accepts strings and nothing else: a number such as 1 reads as empty, so flags and ids in the
// composer's JSON must be sent as "1". The unchecked get_string is reached after is_string has
// held.
std::string text(const json::object& fields, std::string_view key) {
  const auto* value = fields.if_contains(key);
  return value && value->is_string() ? std::string(value->get_string()) : std::string();
}

std::string typedText(const json::object& fields, std::string_view key) { return SiteReplies::percentDecoded(text(fields, key)); }

// The composer's items {"type": "0" | "1" | "3", "infor"} as the site stores them.
json::array storedContent(const std::string& contentText) {
  // With an error code the parser does not throw. Malformed text or a non-array gives empty
  // content, and each caller decides whether that is acceptable.
  json::error_code ec;
  const auto items = json::parse(contentText, ec);
  json::array content;
  if (ec || !items.is_array()) return content;
  for (const auto& item : items.get_array()) {
    const auto* object = item.if_object();
    if (!object) continue;
    // The type arrives as a string; a missing or unreadable one becomes 0 through atoll. Other
    // numbers, such as 3, are stored as sent.
    const auto type = std::atoll(text(*object, "type").c_str());
    const auto infor = text(*object, "infor");
    // Type 1 items carry their infor a second time as originalInfo.
    if (type == 1) {
      content.push_back({{"type", 1}, {"infor", infor}, {"originalInfo", infor}});
    } else {
      content.push_back({{"type", type}, {"infor", infor}});
    }
  }
  return content;
}

// Falls back to a name built from the id, for example 会员7, when the account or its username is
// missing, so a post is never stored without a name.
std::string nameOf(SiteDb& db, std::int64_t uid) {
  const auto account = SiteAccounts::account(db, uid);
  const auto* name = account ? account->if_contains("username") : nullptr;
  return name && name->is_string() ? std::string(name->get_string()) : "会员" + std::to_string(uid);
}

// False for an unknown board as well as for one that redirects elsewhere, so callers need one
// check for both.
bool boardTakesPosts(SiteDb& db, std::int64_t boardId) {
  return !db.query("SELECT id FROM boards WHERE id = ? AND redirect = ''", {boardId}).empty();
}

// Builds one field definition. The name is the key under which the client returns the value, and
// the title is what typeOptionBlock prints in the post.
json::value field(std::string_view top, std::string_view title, std::string_view name, std::string_view type,
                  json::object rules, int required) {
  return json::object{{"classifiedTop_id", top},   {"classifiedTitle", title}, {"classifiedName", name},
                      {"classifiedType", type},    {"classifiedRules", std::move(rules)},
                      {"required", required},      {"unchangeable", 0}};
}

// The name is what the member sees and the value what is sent back; chosenTitles turns the second
// into the first again.
json::array choices(std::initializer_list<std::pair<const char*, const char*>> items) {
  json::array list;
  for (const auto& [name, value] : items) list.push_back(json::object{{"name", name}, {"value", value}});
  return list;
}

// Field types: "0", "1", "5" text (number pad or date panel by rule), "2", "4" one choice, "3" several, "6" picture.
// Sort id 1 is the second-hand market, 2 a kind without fields, 3 a form of every type with its rules.
std::optional<json::array> formOf(const std::string& sortid) {
  // Three outcomes matter to callers: a filled form, an empty one for sort id 2, which is still
  // valid, and nullopt for an unknown id, which classification reports as a failure.
  json::array fields;
  if (sortid == "1") {
    // Names, titles and choices are read again when a topic is published, so a change here also
    // alters how submitted values are matched and printed.
    fields = {field("1", "物品名称", "goods", "0", {{"maxlength", 30}}, 1),
              field("1", "价格", "price", "1", {{"isnumber", true}, {"maxnum", 100000}, {"minnum", 0}}, 1),
              field("1", "成色", "state", "2", {{"choices", choices({{"全新", "1"}, {"九成新", "2"}, {"七成新", "3"}})}}, 0),
              field("1", "实物图", "photo", "6", {}, 0)};
  } else if (sortid == "3") {
    fields = {field("3", "职位", "job", "0", {{"defaultvalue", "工程师"}, {"maxlength", 12}}, 1),
              field("3", "月薪", "salary", "1", {{"isnumber", true}, {"minnum", 1000}, {"maxnum", 50000}}, 1),
              field("3", "学历", "degree", "2", {{"choices", choices({{"本科", "1"}, {"硕士", "2"}, {"博士", "3"}})}}, 0),
              field("3", "福利", "welfare", "3",
                    {{"choices", choices({{"五险", "1"}, {"双休", "2"}, {"年假", "3"}, {"班车", "4"}, {"餐补", "5"}})}}, 0),
              field("3", "城市", "city", "4", {{"choices", choices({{"北京", "bj"}, {"上海", "sh"}})}}, 0),
              field("3", "到岗日期", "start", "5", {{"isdate", true}}, 0),
              field("3", "公司照片", "photo", "6", {}, 0),
              field("3", "联系电话", "mobile", "0", {{"isnumber", true}}, 0),
              field("3", "邮箱", "email", "0", {}, 0),
              field("3", "备注", "note", "2", {{"choices", json::array{}}}, 0)};
  } else if (sortid != "2") {
    return std::nullopt;
  }
  return fields;
}

json::value classification(const RecordedRequest& request) {
  const auto sortid = SiteReplies::fieldOr(request, "sortid");
  auto fields = formOf(sortid);
  if (!fields) return SiteReplies::failure("分类信息不存在");
  return SiteReplies::success({{"classificationTopId", sortid}, {"body", {{"classified", std::move(*fields)}}}});
}

// What a member chose, by the titles the form offered ("1,3" of 福利 reads "五险,年假"); a value the form does
// not offer stays as sent.
std::string chosenTitles(const json::object& definition, std::string_view value) {
  const auto* rules = definition.if_contains("classifiedRules");
  const auto* offered = rules && rules->is_object() ? rules->get_object().if_contains("choices") : nullptr;
  // Fields without choices, or with an empty list like 备注 in form 3, return the value unchanged,
  // commas included.
  if (!offered || !offered->is_array() || offered->get_array().empty()) return std::string(value);
  std::string titles;
  // For 福利 the value "1,9" is split into "1" and "9": the first becomes 五险, the second matches no
  // choice and stays, giving "五险,9".
  for (const auto part : std::views::split(value, ',')) {
    const std::string_view chosen(part.begin(), part.end());
    std::string title(chosen);
    for (const auto& choice : offered->get_array()) {
      if (choice.is_object() && text(choice.get_object(), "value") == chosen) title = text(choice.get_object(), "name");
    }
    titles += (titles.empty() ? "" : ",") + title;
  }
  return titles;
}

// The classified values as the text block heading the post: one "title：value" line per field of the form, in
// the form's order, a choice by its title; values of fields the form does not have are left out.
std::string typeOptionBlock(const std::string& sortid, const std::string& typeOption) {
  // Expects an object keyed by field name. For sort id 1, {"goods":"相机","state":"2"} gives the
  // lines 物品名称：相机 and 成色：九成新. Malformed JSON or an unknown sort id gives an empty block, which
  // publish takes as nothing to add.
  json::error_code ec;
  const auto values = json::parse(typeOption, ec);
  const auto form = formOf(sortid);
  if (ec || !values.is_object() || !form) return {};
  std::string block;
  for (const auto& definition : *form) {
    const auto& object = definition.as_object();
    const auto* value = values.as_object().if_contains(text(object, "classifiedName"));
    // Absent, empty and non-string values produce no line, so the post shows no titles without a
    // value.
    if (!value || !value->is_string() || value->get_string().empty()) continue;
    block += (block.empty() ? "" : "\n") + text(object, "classifiedTitle") + "：" +
             chosenTitles(object, value->get_string());
  }
  return block;
}

// Handles new topics and replies, which share one request shape. The member's fields lie two
// levels deep, under body and json.
json::value publish(ForumSite& site, const RecordedRequest& request) {
  return SiteAccounts::asMember(site.db(), request, [&](std::int64_t uid) -> json::value {
    auto& db = site.db();
    // The client escapes the whole JSON text once more before the form encoding.
    json::error_code ec;
    // An absent field becomes an empty text, fails to parse and ends in the parameter error below.
    // body, inner and fields all point into wrapper, so it has to live until the function returns.
    const auto wrapper = json::parse(SiteReplies::typedField(request, "json").value_or(""), ec);
    const auto* body = !ec && wrapper.is_object() ? wrapper.get_object().if_contains("body") : nullptr;
    const auto* inner = body && body->is_object() ? body->get_object().if_contains("json") : nullptr;
    if (!inner || !inner->is_object()) return SiteReplies::failure("参数错误");
    const auto& fields = inner->get_object();
    // The content is itself JSON text held in a string, so it is decoded and parsed a second time.
    const auto content = storedContent(typedText(fields, "content"));
    // Stands before the split, so it covers replies too, and before the classified block is added,
    // so filled form fields cannot replace the body of a topic.
    if (content.empty()) return SiteReplies::failure("内容不能为空");
    const auto now = SiteTopics::nowMs();
    // act is a form field of its own beside the JSON. Anything other than "reply" is treated as a
    // new topic.
    if (SiteReplies::fieldOr(request, "act") == "reply") {
      // The values are matched by position, so their order must follow the declaration of
      // NewReply.
      NewReply reply{std::atoll(text(fields, "tid").c_str()), uid, 0, nameOf(db, uid), typedText(fields, "location"), content};
      // replyId counts only when isQuote is "1"; otherwise it is ignored.
      if (text(fields, "isQuote") == "1") reply.quotePostId = std::atoll(text(fields, "replyId").c_str());
      if (!SiteTopics::insertReply(db, reply, now)) return SiteReplies::failure("帖子不存在或已被删除");
      return SiteReplies::success({}, "回复成功");
    }
    NewTopic topic;
    topic.boardId = std::atoll(text(fields, "fid").c_str());
    topic.uid = uid;
    topic.userName = nameOf(db, uid);
    topic.title = typedText(fields, "title");
    topic.content = content;
    topic.sortId = text(fields, "sortId");
    // A missing typeOption or a sort id without a form leaves the content as typed.
    if (const auto block = typeOptionBlock(topic.sortId, typedText(fields, "typeOption")); !block.empty())
      topic.content.insert(topic.content.begin(), json::value(json::object{{"type", 0}, {"infor", block}}));
    topic.typeId = text(fields, "typeId");
    topic.location = typedText(fields, "location");
    topic.hidden = text(fields, "isHidden") == "1";
    topic.anonymous = text(fields, "isAnonymous") == "1";
    topic.onlyAuthor = text(fields, "isOnlyAuthor") == "1";
    // Title and board are checked before insertTopic, so a refused topic stores nothing.
    if (topic.title.empty()) return SiteReplies::failure("标题不能为空");
    if (!boardTakesPosts(db, topic.boardId)) return SiteReplies::failure("请选择版块");
    SiteTopics::insertTopic(db, topic, now);
    return SiteReplies::success({}, "发帖成功");
  });
}

// Takes its values from separate form fields, unlike publish; content and pollItem alone hold JSON
// text. Empty content is accepted here, since a poll can stand on its title and options.
json::value publishPoll(ForumSite& site, const RecordedRequest& request) {
  return SiteAccounts::asMember(site.db(), request, [&](std::int64_t uid) -> json::value {
    auto& db = site.db();
    NewTopic topic;
    topic.boardId = SiteReplies::integerField(request, "boardId", 0);
    topic.uid = uid;
    topic.userName = nameOf(db, uid);
    topic.title = SiteReplies::typedField(request, "title").value_or("");
    topic.type = "vote";
    topic.content = storedContent(SiteReplies::typedField(request, "content").value_or(""));
    topic.location = SiteReplies::typedField(request, "location").value_or("");
    // Zero and negative values are raised to 1, which is also the default.
    topic.pollType = std::max<std::int64_t>(1, SiteReplies::integerField(request, "type", 1));
    topic.sortId = SiteReplies::fieldOr(request, "classificationTopId");
    topic.typeId = SiteReplies::fieldOr(request, "classificationTypeId");
    topic.hidden = SiteReplies::fieldOr(request, "isHidden") == "1";
    topic.anonymous = SiteReplies::fieldOr(request, "isAnonymous") == "1";
    topic.onlyAuthor = SiteReplies::fieldOr(request, "isOnlyAuthor") == "1";
    const auto days = SiteReplies::integerField(request, "expiration", 0);
    const auto now = SiteTopics::nowMs();
    // The upper bound also keeps the product below small: 3650 days are 315360000000 ms.
    if (days < 0 || days > 3650) return SiteReplies::failure("投票期限无效");
    // Three days add 259200000 ms to the present moment. With 0, also the value for a missing
    // field, no deadline is assigned.
    if (days > 0) topic.pollDeadline = now + days * 86400000;
    json::error_code ec;
    const auto items = json::parse(SiteReplies::typedField(request, "pollItem").value_or(""), ec);
    if (!ec && items.is_array()) {
      for (const auto& item : items.get_array()) {
        // Options without a name are skipped before the count, so "A" and an empty one make a
        // single option and the poll is refused. Repeated names are kept.
        if (const auto* object = item.if_object(); object && !text(*object, "itemName").empty()) {
          topic.pollItems.push_back(text(*object, "itemName"));
        }
      }
    }
    if (topic.title.empty()) return SiteReplies::failure("标题不能为空");
    if (topic.pollItems.size() < 2) return SiteReplies::failure("至少需要两个选项");
    if (!boardTakesPosts(db, topic.boardId)) return SiteReplies::failure("请选择版块");
    SiteTopics::insertTopic(db, topic, now);
    return SiteReplies::success({}, "发帖成功");
  });
}

}  // namespace

// Publishing needs the site for its database and the member check inside the handlers. The field
// definitions are constant and open to guests, so that lambda captures nothing.
void registerPostHandlers(ForumSite& site) {
  site.route("URL_SUFFIX_PUBLISH_TOPIC", [&site](const RecordedRequest& r) { return publish(site, r); });
  site.route("URL_SUFFIX_PUBLISHPOLL", [&site](const RecordedRequest& r) { return publishPoll(site, r); });
  site.route("URL_SUFFIX_HOLVAN_SENDPOST_LIST", [](const RecordedRequest& r) { return classification(r); });
}

}  // namespace forumsite
