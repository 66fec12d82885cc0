// Feeds arbitrary bytes to the topic page's row builder: whatever the site sends, the parse
// ends with a page model (possibly without rows), never a crash.
#include "api/HVTopicDetailService.h"
#include "core/HVJson.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto reply = hv::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!reply) return 0;
  // Page 1 builds the main post; a later page, an author filter and the card style take the
  // other branches.
  hv::HVTopicDetailService firstPage("2", "1", "flat", "0");
  firstPage.parseDateWith(&*reply);
  hv::HVTopicDetailService laterPage(std::nullopt, "1", "card", "1");
  laterPage.page = 2;
  laterPage.authorId = "7";
  laterPage.parseDateWith(&*reply);
  const auto* topic = hv::hv_getObjectForKey(*reply, "topic");
  hv::HVTopicDetailService::getRateModelWith(hv::hv_getObjectForKey(topic, "rateList"), topic);
  return 0;
}
