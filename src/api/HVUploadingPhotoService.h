#pragma once
#include "api/HVBaseModel.h"

#include <boost/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace hv {

// Files uploaded photos into an album with a description (request code 32).
class HVUploadingPhotoService {
 public:
  // ids: attachment ids joined by ",".
  static std::shared_ptr<HVBaseModel> getUploadingPhotoWithIds(const std::optional<std::string>& ids,
                                                               const std::optional<std::string>& picDesc,
                                                               const std::optional<std::string>& albumId);
  static boost::json::object requestUploadingPhotoWithIds(const std::optional<std::string>& ids,
                                                          const std::optional<std::string>& picDesc,
                                                          const std::optional<std::string>& albumId);
  static std::shared_ptr<HVBaseModel> parseDateWith(const boost::json::value* reply);
};

}  // namespace hv
