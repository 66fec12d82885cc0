// Feeds arbitrary bytes to the kit's reply parsers: ad positions, ad lists, square modules and both
// geocoders' places end as a model, an empty one, or nothing, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "api/kit/TSLADServiceHelper.h"
#include "api/kit/TSLLocationService.h"
#include "api/kit/TSLSquareService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  const auto position = hv::TSLADServiceHelper::getAdPositionWithJson(reply);
  const auto ads = hv::TSLADServiceHelper::getAdListWithJson(reply);
  const auto modules = hv::TSLSquareServiceHelper::getSquareListWithJson(reply);
  const auto places = {hv::TSLLocationServiceHelper::getBaiduLocationWithJson(reply),
                       hv::TSLLocationServiceHelper::getGoogleLocationWithJson(reply)};
  static volatile std::size_t seen = 0;  // keeps the reads
  seen = seen + (position ? position->dt1.size() : 0);
  if (ads) {
    for (const auto& ad : *ads) seen = seen + ad->tracksArray.size() + ad->tx.size();
  }
  if (modules) seen = seen + modules->size();
  for (const auto& place : places) {
    if (place) seen = seen + place->formattedAddress.size() + place->city.size();
  }
  return 0;
}
