// Feeds arbitrary bytes to what reaches the client from outside, picked by the first byte: a push payload, a
// deep link, a social app's callback, or a message from a second start. Each ends as a reading with its
// fallbacks or as nothing, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "api/HVIncomingURL.h"
#include "api/HVInstanceMessage.h"
#include "api/HVPushPayload.h"
#include "api/HVSocialLibraries.h"
#include "core/HVJson.h"

namespace {

volatile std::size_t seen = 0;  // keeps the reads

void push(std::string_view bytes) {
  const auto payload = hv::parseJson(bytes, 100000);
  if (!payload) return;
  const auto read = hv::HVPushPayload::read(*payload);
  seen = seen + read.alert.size() + read.topicId.size() + read.videoId.size() + read.url.value_or("").size();
}

void link(std::string_view bytes) {
  seen = seen + hv::HVIsWebAddress(bytes) + hv::HVPercentDecode(bytes).size();
  const auto parts = hv::HVURLParts::parse(bytes);
  if (!parts) return;
  for (const char* domain : {"localhost", ""}) {
    if (const auto deep = hv::HVDeepLink::read(*parts, "hvforum", domain)) {
      seen = seen + deep->topicId.size() + deep->webUrl.value_or("").size() + deep->userId.value_or("").size();
    }
  }
}

void callback(std::string_view bytes) {
  auto& libraries = hv::HVSocialLibraries::shared();
  if (!libraries.isRegistered(hv::HVSocialLibraries::App::WeChat)) {
    libraries.registerApp(hv::HVSocialLibraries::App::WeChat, "wx5e1d");
    libraries.registerApp(hv::HVSocialLibraries::App::QQ, "1105");
    libraries.registerApp(hv::HVSocialLibraries::App::Weibo, "3310");
  }
  const auto parts = hv::HVURLParts::parse(bytes);
  if (!parts) return;
  for (auto app :
       {hv::HVSocialLibraries::App::WeChat, hv::HVSocialLibraries::App::QQ, hv::HVSocialLibraries::App::Weibo}) {
    if (const auto response = libraries.handleOpenURL(app, *parts)) {
      seen = seen + static_cast<std::size_t>(response->code) + response->authCode.size();
    }
  }
}

void message(std::string_view bytes) {
  if (const auto decoded = hv::HVInstanceMessage::decode(bytes)) seen = seen + decoded->encode().size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      push(rest);
      break;
    case 1:
      link(rest);
      break;
    case 2:
      callback(rest);
      break;
    default:
      message(rest);
  }
  return 0;
}
