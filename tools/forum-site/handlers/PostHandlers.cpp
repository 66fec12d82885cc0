// Publishing: new topics and replies (request code 54, one escaped JSON form field), poll
// topics (103), and the field definitions of classified topics (41).
#include "ForumSite.h"
#include "SiteAccounts.h"
#include "SiteReplies.h"
#include "SiteTopics.h"

namespace forumsite {
namespace {

namespace json = boost::json;

std::string text(const json::object& fields, std::string_view key) {
  const auto* value = fields.if_contains(key);
  return value && value->is_string() ? std::string(value->get_string()) : std::string();
}

std::string typedText(const json::object& fields, std::string_view key) { return SiteReplies::percentDecoded(text(fields, key)); }

// The composer's items {"type": "0" | "1" | "3", "infor"} as the site stores them.
json::array storedContent(const std::string& contentText) {
  json::error_code ec;
  const auto items = json::parse(contentText, ec);
  json::array content;
  if (ec || !items.is_array()) return content;
  for (const auto& item : items.get_array()) {
    const auto* object = item.if_object();
    if (!object) continue;
    const auto type = std::atoll(text(*object, "type").c_str());
    const auto infor = text(*object, "infor");
    if (type == 1) {
      content.push_back({{"type", 1}, {"infor", infor}, {"originalInfo", infor}});
    } else {
      content.push_back({{"type", type}, {"infor", infor}});
    }
  }
  return content;
}

std::string nameOf(SiteDb& db, std::int64_t uid) {
  const auto account = SiteAccounts::account(db, uid);
  const auto* name = account ? account->if_contains("username") : nullptr;
  return name && name->is_string() ? std::string(name->get_string()) : "会员" + std::to_string(uid);
}

bool boardTakesPosts(SiteDb& db, std::int64_t boardId) {
  return !db.query("SELECT id FROM boards WHERE id = ? AND redirect = ''", {boardId}).empty();
}

json::value publish(ForumSite& site, const RecordedRequest& request) {
  return SiteAccounts::asMember(site.db(), request, [&](std::int64_t uid) -> json::value {
    auto& db = site.db();
    // The client escapes the whole JSON text once more before the form encoding.
    json::error_code ec;
    const auto wrapper = json::parse(SiteReplies::typedField(request, "json").value_or(""), ec);
    const auto* body = !ec && wrapper.is_object() ? wrapper.get_object().if_contains("body") : nullptr;
    const auto* inner = body && body->is_object() ? body->get_object().if_contains("json") : nullptr;
    if (!inner || !inner->is_object()) return SiteReplies::failure("参数错误");
    const auto& fields = inner->get_object();
    const auto content = storedContent(typedText(fields, "content"));
    if (content.empty()) return SiteReplies::failure("内容不能为空");
    const auto now = SiteTopics::nowMs();
    if (SiteReplies::fieldOr(request, "act") == "reply") {
      NewReply reply{std::atoll(text(fields, "tid").c_str()), uid, 0, nameOf(db, uid), typedText(fields, "location"), content};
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
    topic.typeId = text(fields, "typeId");
    topic.location = typedText(fields, "location");
    if (topic.title.empty()) return SiteReplies::failure("标题不能为空");
    if (!boardTakesPosts(db, topic.boardId)) return SiteReplies::failure("请选择版块");
    SiteTopics::insertTopic(db, topic, now);
    return SiteReplies::success({}, "发帖成功");
  });
}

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
    topic.pollType = std::max<std::int64_t>(1, SiteReplies::integerField(request, "type", 1));
    json::error_code ec;
    const auto items = json::parse(SiteReplies::typedField(request, "pollItem").value_or(""), ec);
    if (!ec && items.is_array()) {
      for (const auto& item : items.get_array()) {
        if (const auto* object = item.if_object(); object && !text(*object, "itemName").empty()) {
          topic.pollItems.push_back(text(*object, "itemName"));
        }
      }
    }
    if (topic.title.empty()) return SiteReplies::failure("标题不能为空");
    if (topic.pollItems.size() < 2) return SiteReplies::failure("至少需要两个选项");
    if (!boardTakesPosts(db, topic.boardId)) return SiteReplies::failure("请选择版块");
    SiteTopics::insertTopic(db, topic, SiteTopics::nowMs());
    return SiteReplies::success({}, "发帖成功");
  });
}

json::value field(std::string_view top, std::string_view title, std::string_view name, std::string_view type,
                  json::object rules, int required) {
  return json::object{{"classifiedTop_id", top},   {"classifiedTitle", title}, {"classifiedName", name},
                      {"classifiedType", type},    {"classifiedRules", std::move(rules)},
                      {"required", required},      {"unchangeable", 0}};
}

// The second-hand market form (sort id 1); other sort ids have no form.
json::value classification(const RecordedRequest& request) {
  const auto sortid = SiteReplies::fieldOr(request, "sortid");
  if (sortid != "1") return SiteReplies::failure("分类信息不存在");
  const json::array fields{
      field("1", "物品名称", "goods", "text", {{"maxlength", 30}}, 1),
      field("1", "价格", "price", "number", {{"maxnum", 100000}, {"minnum", 0}}, 1),
      field("1", "成色", "state", "select", {{"choices", json::array{"全新", "九成新", "七成新"}}}, 0),
      field("1", "实物图", "photo", "image", {}, 0)};
  return SiteReplies::success({{"classificationTopId", "1"}, {"body", {{"classified", fields}}}});
}

}  // namespace

void registerPostHandlers(ForumSite& site) {
  site.route("URL_SUFFIX_PUBLISH_TOPIC", [&site](const RecordedRequest& r) { return publish(site, r); });
  site.route("URL_SUFFIX_PUBLISHPOLL", [&site](const RecordedRequest& r) { return publishPoll(site, r); });
  site.route("URL_SUFFIX_HOLVAN_SENDPOST_LIST", [](const RecordedRequest& r) { return classification(r); });
}

}  // namespace forumsite
