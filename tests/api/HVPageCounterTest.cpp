// A reply that says "there is more" at the largest page number leaves the counter there.
#include "api/HVAlbumListService.h"
#include "api/HVInfoReplyListService.h"
#include "api/HVNoticeService.h"
#include "api/HVPhotoListService.h"
#include "api/HVPortalsListService.h"
#include "api/HVSearchListService.h"
#include "api/HVSurroundListService.h"
#include "api/HVTopicDetailService.h"
#include "api/HVTopicListService.h"
#include "api/HVTopicPhotoListService.h"
#include "api/HVUserCentTopicListService.h"
#include "api/HVUserListService.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Checks that paging services leave their page counter alone when it already holds the largest
// value of its type and the site still promises more. A table pairs the key of a site address with
// a lambda that builds a service, puts the counter at that value, sends one request and compares.
// One loop injects the same reply before it runs each lambda. The limit is worked out per counter
// type, since the services count in int, unsigned or std::uint64_t.
template <class Page>
constexpr Page kLast = std::numeric_limits<Page>::max();

class HVPageCounterTest : public hvtest::SiteTest {};

// Adding one at the limit would wrap an unsigned counter to 0, so the next request would ask for
// page 0, and would overflow a signed int, which is undefined behaviour. The counter is therefore
// expected not to move.
TEST_F(HVPageCounterTest, TheLastPageNumberHasNoNextOne) {
  struct Case {
    const char* urlKey;
    // Gives true when the counter still holds kLast after one request. Each lambda builds its own
    // service, so no counter or flag passes from one case to the next.
    std::function<bool()> stepStaysAtTheLastPage;
  };
  const Case cases[] = {
      {"URL_SUFFIX_FOCUS_LIST",
       [] {
         hv::HVUserListService service("2", "follow", std::nullopt);
         // The constant's type has to match the field: with a 32-bit int the limit is 2147483647,
         // while an unsigned counter goes on to 4294967295.
         service.page = kLast<int>;
         service.getUserListModel();
         return service.page == kLast<int>;
       }},
      {"URL_SUFFIX_POST_NOTICES",
       [] {
         hv::HVNoticeService service("post");
         service.page = kLast<unsigned>;
         service.hasNext = true;
         service.getReplyNoticeListModel();
         return service.page == kLast<unsigned>;
       }},
      {"URL_SUFFIX_TOPICLIST",
       [] {
         hv::HVTopicListService service("2", 20);
         service.page = kLast<std::uint64_t>;
         service.hasNext = true;
         service.getTopicListModel();
         return service.page == kLast<std::uint64_t>;
       }},
      {"URL_SUFFIX_TOPICLIST",
       [] {
         hv::HVTopicPhotoListService service("2", true);
         service.page = kLast<unsigned>;
         service.hasNext = true;
         service.getTopicPhotoListModel();
         return service.page == kLast<unsigned>;
       }},
      {"URL_SUFFIX_TOPIC_AND_REPLY",
       [] {
         hv::HVTopicDetailService service("2", "1", std::nullopt, "0");
         service.page = kLast<std::uint64_t>;
         service.hasNext = true;
         service.getTopicDetail();
         return service.page == kLast<std::uint64_t>;
       }},
      {"URL_SUFFIX_HOLVAN_PORTALS_LIST",
       [] {
         hv::HVPortalsListService service("5");
         service.page = kLast<unsigned>;
         service.getPortalsListModel();
         return service.page == kLast<unsigned>;
       }},
      {"URL_SUFFIX_USER_PHOTOALBUM",
       [] {
         hv::HVAlbumListService service("2");
         service.page = kLast<unsigned>;
         service.getAlbumListModel();
         return service.page == kLast<unsigned>;
       }},
      {"URL_SUFFIX_USER_PHOTOLIST",
       [] {
         hv::HVPhotoListService service("2", "1");
         service.page = kLast<unsigned>;
         service.getPhotoListModel();
         return service.page == kLast<unsigned>;
       }},
      {"URL_SUFFIX_SEARCH_TOPIC",
       [] {
         hv::HVSearchListService service;
         service.page = kLast<unsigned>;
         service.hasNext = true;
         service.getSearchListModelWithKeyWord("x");
         return service.page == kLast<unsigned>;
       }},
      {"URL_SUFFIX_LOOKAROUND",
       [] {
         hv::HVSurroundListService service(2);
         service.page = kLast<unsigned>;
         service.hasNext = true;
         service.getSurroundListModel();
         return service.page == kLast<unsigned>;
       }},
      {"URL_SUFFIX_COMMENT_LIST",
       [] {
         hv::HVInfoReplyListService service("1", "aid");
         service.page = kLast<unsigned>;
         // A fresh comment list returns null from the call below, so without the flag the counter
         // would stay put and the case would prove nothing.
         service.hasNext = true;
         service.getInfoReplyListModel();
         return service.page == kLast<unsigned>;
       }},
      {"URL_SUFFIX_MYTOPIC_LIST",
       [] {
         hv::HVUserCentTopicListService service("2", 0);
         service.page = kLast<std::uint64_t>;
         service.hasNext = true;
         service.getTopicListModel();
         return service.page == kLast<std::uint64_t>;
       }},
  };
  for (const auto& c : cases) {
    // One body serves different services: the promise of more is spelled both has_next and
    // hasNext, and list is a number, so it holds no rows to read.
    site().inject(c.urlKey, {.body = R"({"rs":1,"list":7,"has_next":1,"hasNext":1,"head":{"errCode":""}})"});
    // The key is printed on failure and the loop goes on, so one run shows each service that steps
    // too far.
    EXPECT_TRUE(c.stepStaysAtTheLastPage()) << c.urlKey;
  }
}

}  // namespace
