// The local site holds what a forum server holds: any page number, and form bodies of a
// few MiB, with an answer rather than a crash or a refusal at 8 KiB.
#include <gtest/gtest.h>

#include <string>

#include "api/HVTopicListService.h"
#include "core/HVHTTPDictionary.h"
#include "core/HVHttpRequest.h"
#include "core/HVJson.h"
#include "core/HVResources.h"
#include "support/SiteMember.h"
#include "support/SiteTest.h"

namespace {

namespace json = boost::json;

class SiteLimitsTest : public hvtest::SiteTest {};

TEST_F(SiteLimitsTest, PagesFarPastTheEndAreEmpty) {
  // The member is logged in before the loop, so all the routes below are asked within the same
  // session.
  hvtest::logInDemoMember(site(), 2);
  struct Route {
    const char* name;
    std::int32_t code;
    json::object fields;
  };
  const auto station = hv::HVResources::readJson("Station-Setting.json");
  const std::string forumKey = hv::textOf(hv::hv_getObjectForKey(*station, "ForumKey"));
  const Route routes[] = {
      {"topic list", 49, {{"boardId", "2"}}},
      {"member's topics", 79, {{"uid", "2"}, {"type", "topic"}}},
      {"topic page", 52, {{"boardId", "2"}, {"topicId", "1"}}},
      {"search", 76, {{"keyword", "相机"}, {"forumKey", forumKey}, {"baseUrl", site().baseUrl()}}},
      {"albums", 18, {{"uid", "2"}}},
      {"album photos", 19, {{"uid", "2"}, {"albumId", "1"}}},
      {"notices", 57, {{"type", "post"}}},
      {"user list", 80, {{"uid", "2"}, {"type", "all"}}},
      {"portal list", 37, {{"moduleId", "3"}}},
  };
  // These are 2^62, the largest signed 64-bit number, and that number divided by 100. With a page
  // size of 100 the first two overflow 64 bits when multiplied, while the third gives
  // 9223372036854775800, just 7 below the limit, so adding a little more can still overflow.
  for (const char* page : {"4611686018427387904", "9223372036854775807", "92233720368547758"}) {
    for (const auto& route : routes) {
      auto body = hv::HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody();
      for (const auto& field : route.fields) body[field.key()] = field.value();
      // Set after the route's own fields, so page and pageSize hold for each route whatever its
      // fields contain.
      body["page"] = page;
      body["pageSize"] = "100";
      const json::value reply = hv::HVHttpRequest::requestURLWithPath(route.code, body);
      // Some replies wrap their result in phpResult and others carry it at the top level. The
      // pointer leads into reply, which must outlive it.
      const auto* envelope = reply.as_object().contains("phpResult") ? &reply.at("phpResult") : &reply;
      EXPECT_TRUE(hv::booleanOf(hv::hv_getObjectForKey(envelope, "rs"))) << route.name << " " << page;
      EXPECT_FALSE(hv::booleanOf(hv::hv_getObjectForKey(envelope, "has_next"))) << route.name << " " << page;
    }
  }
  // This route takes its arguments as JSON text in a single field, so it can't share the loop
  // above.
  const auto comments =
      hv::HVHttpRequest::requestURLWithPath(24, {{"json", R"({"id":"1","page":"4611686018427387904"})"}});
  EXPECT_EQ(comments.at("rs"), 1);
  EXPECT_TRUE(comments.at("body").at("list").as_array().empty());
}

TEST_F(SiteLimitsTest, TheTopicListServiceAsksForPageTwoToTheSixtySecond) {
  hv::HVTopicListService list("2", 20);
  // 2^62 doesn't fit in 32 bits, so a narrowing anywhere between the service and the form would
  // change the number compared below.
  const auto model = list.getTopicListModelWithPage(std::uint64_t{1} << 62, false);
  EXPECT_TRUE(model->rs);
  EXPECT_TRUE(model->topicList.empty());
  EXPECT_FALSE(model->hasNext);
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_TOPICLIST").back().fields.find("page")->second, "4611686018427387904");
}

TEST_F(SiteLimitsTest, FormsOfAFewMebibytesArriveAndLargerOnesAreRefused) {
  // 6 << 20 is 6291456 bytes, which the site takes whole; the 9437184 bytes further down are
  // refused, so the limit lies between the two.
  const std::string text(6 << 20, 'x');
  const json::value accepted = hv::HVHttpRequest::requestURLWithPath(27, {{"note", text}});
  ASSERT_TRUE(hv::booleanOf(hv::hv_getObjectForKey(accepted, "rs")));
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_APP_INIT_CONFIG").back().fields.find("note")->second, text);

  const auto refused = hv::HVHttpRequest::requestURLWithPath(27, {{"note", std::string(9 << 20, 'x')}});
  EXPECT_FALSE(hv::booleanOf(hv::hv_getObjectForKey(json::value(refused), "rs")));
  // Still 1, the accepted form: the refused one was not recorded as a request to this route.
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_APP_INIT_CONFIG").size(), 1u);
  EXPECT_EQ(hv::HVHttpRequest::requestURLWithPath(27, {}).at("rs"), 1) << "the site serves on after a refusal";
}

}  // namespace
