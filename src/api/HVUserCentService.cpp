/*
 * Fetches one user's profile and fills the model from two levels of the reply: the lists come from
 * "body", the other values from the top level. getUserCentData chains the request and the parsing.
 * When a successful reply is about the signed-in member, parsing also writes gender, score, gold
 * and icon to the shared HVUserData, so parseDateWith has that side effect even when called alone.
 */
#include "api/HVUserCentService.h"

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"
#include "core/HVUserData.h"

namespace hv {

namespace {
constexpr std::int32_t kUserInfoCode = 6;
using S = HVServiceSupport;

// How an entry's "data" is stored. A number stays a number under AsSent and becomes text under the
// other two; a string is kept as sent under AsSent and Decimal and goes through textOf under Text.
enum class DataRule { AsSent, Decimal, Text };

std::vector<HVUserInfoMode> infoList(const boost::json::value* list, DataRule rule) {
  std::vector<HVUserInfoMode> items;
  if (!list || !list->is_array()) return items;
  // Each entry adds one item, even when it lacks some keys, so the result keeps the order and
  // length of the reply's list.
  for (const auto& entry : list->get_array()) {
    HVUserInfoMode item;
    item.type = asSent(hv_getObjectForKey(entry, "type"));
    item.title = asSent(hv_getObjectForKey(entry, "title"));
    const auto* data = hv_getObjectForKey(entry, "data");
    // Under Decimal, missing data fails this test and takes the text branch, so item.data holds a
    // text there and not none.
    if (rule == DataRule::AsSent || (rule == DataRule::Decimal && data && data->is_string())) {
      item.data = asSent(data);
    } else {
      item.data = boost::json::value(textOf(data));
    }
    items.push_back(std::move(item));
  }
  return items;
}

// Turns a JSON null into none, so users of the model have one kind of "absent" to test for.
std::optional<boost::json::value> present(const boost::json::value* value) {
  return value && !value->is_null() ? asSent(value) : std::nullopt;
}

}  // namespace

HVUserCentService::HVUserCentService(std::string userId) : userId(std::move(userId)) {}

boost::json::value HVUserCentService::getUserCentDataWithUid() {
  auto body = S::commonBody();
  S::setText(body, userId, "userId");
  return S::request(kUserInfoCode, body);
}

std::shared_ptr<HVUserCentModel> HVUserCentService::getUserCentData() { return parseDateWith(getUserCentDataWithUid()); }

std::shared_ptr<HVUserCentModel> HVUserCentService::parseDateWith(const boost::json::value& reply) {
  auto model = S::envelope<HVUserCentModel>(reply);
  // A failed reply ends here with only the envelope filled, and nothing is written to the session.
  if (!model->rs) return model;
  const auto* body = hv_getObjectForKey(reply, "body");
  const auto* repeat = hv_getObjectForKey(body, "repeatList");
  if (repeat && repeat->is_array()) {
    for (const auto& entry : repeat->get_array()) {
      model->HVRepeatList.push_back({asSent(hv_getObjectForKey(entry, "userName"))});
    }
  }
  // Captures the reply by reference and returns pointers into it, so it is for use within this
  // call only.
  const auto top = [&reply](std::string_view key) { return hv_getObjectForKey(reply, key); };
  model->flag = integerOf(top("flag"));
  model->isBlack = integerOf(top("is_black"));
  model->isFriend = integerOf(top("isFriend"));
  model->isFollow = integerOf(top("is_follow"));
  model->icon = present(top("icon"));
  model->name = present(top("name"));
  model->email = present(top("email"));
  model->status = integerOf(top("status"));
  model->gender = integerOf(top("gender"));
  model->profileList = infoList(hv_getObjectForKey(body, "profileList"), DataRule::AsSent);
  model->creditList = infoList(hv_getObjectForKey(body, "creditList"), DataRule::Decimal);
  model->creditShowList = infoList(hv_getObjectForKey(body, "creditShowList"), DataRule::Text);
  model->score = present(top("score"));
  model->goldNum = present(top("gold_num"));
  model->topicNum = present(top("topic_num"));
  model->photoNum = present(top("photo_num"));
  model->replyPostsNum = present(top("reply_posts_num"));
  model->essenceNum = present(top("essence_num"));
  model->followNum = present(top("follow_num"));
  model->friendNum = present(top("friend_num"));
  model->userTitle = present(top("userTitle"));
  // Has to follow the assignments above, because score, gold and icon are taken from the model and
  // not from the reply.
  if (isOwnProfile()) storeOwnFigures(*model, reply);
  return model;
}

bool HVUserCentService::isOwnProfile() const {
  const auto current = HVUserData::sharedInstance().currentUserValue("uid");
  // With no stored uid, or with the uid "-1", no profile counts as the member's own.
  if (!current || HVUserData::sharedInstance().currentUid() == "-1") return false;
  const boost::json::value mine(*current), theirs(userId);
  // Compared as integers because the two ids may be held in different forms, such as a number and
  // a string.
  return integerOf(&mine) == integerOf(&theirs);
}

void HVUserCentService::storeOwnFigures(const HVUserCentModel& model, const boost::json::value& reply) {
  // Done here, before the model goes back, rather than on a detached thread after a pause:
  // the figures are then current when the screen shows the profile.
  auto& session = HVUserData::sharedInstance();
  // Read once, so that both writes below go to the same account.
  const auto uid = session.currentUid();
  // Gender is taken from the reply as text, since the model holds it as an integer. A missing
  // score or gold is passed as the text "(null)", so readers of the stored values must expect it.
  session.setSex(textOf(hv_getObjectForKey(reply, "gender")), S::text(model.score).value_or("(null)"),
                 S::text(model.goldNum).value_or("(null)"), uid);
  session.setUserName(std::nullopt, std::nullopt, uid, S::text(model.icon), std::nullopt, std::nullopt);
}

}  // namespace hv
