// Feeds arbitrary bytes to the layout and component parsers: whatever the site sends, the
// parse ends with a model (possibly empty), never a crash.
#include "api/HVConfigService.h"
#include "core/HVJson.h"
#include "core/HVPaths.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace {

// The layout parser falls back to the cached layout; keep that cache in a folder of our own.
bool useScratchFolders() {
  const auto root = std::filesystem::temp_directory_path() / "hv_config_fuzz";
  std::filesystem::create_directories(root);
  hv::HVPaths::setRootForTesting(root);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = useScratchFolders();
  (void)ready;
  const auto reply = hv::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!reply) return 0;
  hv::HVConfigService service;
  const auto model = service.parseDateWith(&*reply, false);
  if (model->navigationModel) {
    for (const auto& item : model->navigationModel->navigationItemList)
      model->getComponentArrayWithId(item.moduleId, "discover");
    model->navigationHaveMessageModule(*model->navigationModel);
  }
  service.getComponentListWithLayout(&*reply);
  service.getComponentListWithLayout(hv::hv_getObjectForKey(hv::hv_getObjectForKey(*reply, "body"), "moduleList"));
  return 0;
}
