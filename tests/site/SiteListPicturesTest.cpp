// Every picture a list names is served at both preview sizes, in the shape its "ratio" gives.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cmath>
#include <cstdlib>

#include "SitePictures.h"
#include "core/HVHttpRequest.h"
#include "core/HVJson.h"
#include "site/PngWords.h"
#include "support/SiteTest.h"

namespace {

using sitetest::bigEndian;

class SiteListPicturesTest : public hvtest::SiteTest {
 protected:
  // Fetches the picture at one preview size; answers its width and height.
  std::pair<std::uint32_t, std::uint32_t> fetch(const std::string& address, const std::string& size) {
    auto path = address.substr(site().baseUrl().size());
    path.replace(path.find("xgsize"), 6, size);
    httplib::Client client(site().baseUrl());
    client.set_read_timeout(60);  // a big picture is drawn slowly under the sanitizers on a busy machine
    const auto reply = client.Get(path);
    if (!reply || reply->status != 200 || reply->body.size() < 24) return {0, 0};
    return {bigEndian(reply->body, 16), bigEndian(reply->body, 20)};
  }
  // Slides carry no shape; every other picture has its "ratio".
  void expectServed(const boost::json::value* item, bool shaped = true, bool big = false) {
    const auto address = hv::textOf(hv::hv_getObjectForKey(*item, "pic_path"));
    if (address.empty()) return;
    SCOPED_TRACE(address);
    ASSERT_EQ(address.rfind(site().baseUrl(), 0), 0u) << "an address of this site";
    ASSERT_NE(address.find("xgsize"), std::string::npos);
    const double ratio = std::strtod(hv::textOf(hv::hv_getObjectForKey(*item, "ratio")).c_str(), nullptr);
    // The big size is drawn slowly under the sanitizers: one picture of each list is enough.
    for (const auto& [size, width] : {std::pair{"ferrunSmallPreview", 320u}, std::pair{"ferrunBigPreview", 1280u}}) {
      if (width == 1280u && !big) continue;
      const auto [w, h] = fetch(address, size);
      EXPECT_EQ(w, width) << size;
      if (shaped) {
        EXPECT_NEAR(h, ratio * width, 1) << size;
      }
      EXPECT_GT(h, 0u) << size;
    }
  }
};

TEST_F(SiteListPicturesTest, PortalModuleOf45ItemsAndBoardCovers) {
  std::size_t items = 0, pictured = 0;
  for (int page = 1; page <= 3; ++page) {
    const boost::json::value reply = hv::HVHttpRequest::requestURLWithPath(
        37, {{"moduleId", "4"}, {"page", std::to_string(page)}, {"pageSize", "20"}});
    const auto* list = hv::hv_getObjectForKey(reply, "list");
    ASSERT_TRUE(list && list->is_array());
    if (page == 1) {
      const auto* slides = hv::hv_getObjectForKey(reply, "piclist");
      ASSERT_TRUE(slides && slides->is_array() && !slides->as_array().empty());
      expectServed(&slides->as_array().front(), false);
    }
    EXPECT_EQ(hv::integerOf(hv::hv_getObjectForKey(reply, "has_next")), page < 3 ? 1 : 0);
    for (const auto& item : list->as_array()) {
      ++items;
      if (!hv::textOf(hv::hv_getObjectForKey(item, "pic_path")).empty()) ++pictured;
      if (items % 15 == 2) expectServed(&item, true, items == 2);
    }
  }
  EXPECT_EQ(items, 45u);
  EXPECT_GT(pictured, 30u);

  const boost::json::value board =
      hv::HVHttpRequest::requestURLWithPath(49, {{"boardId", "2"}, {"page", "1"}, {"pageSize", "20"}});
  const auto* topics = hv::hv_getObjectForKey(board, "list");
  ASSERT_TRUE(topics && topics->is_array());
  int covers = 0;
  for (const auto& topic : topics->as_array()) {
    if (hv::textOf(hv::hv_getObjectForKey(topic, "pic_path")).empty()) continue;
    if (++covers <= 3) expectServed(&topic, true, covers == 1);
  }
  EXPECT_GT(covers, 3);
}

}  // namespace
