#pragma once
#include "api/HVUploadAttachmentModel.h"

#include <boost/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// Uploads files as one multipart request: post, message and album attachments (request
// code 31) and the member's avatar (request code 33).
class HVUploadAttachmentService {
 public:
  // type "image" or "audio"; module "forum", "pm" or "album". None when the reply is not a success.
  static std::shared_ptr<HVUploadAttachmentModel> HolvansSendattachmentandData(
      const std::vector<std::string>& data, const std::optional<std::string>& type,
      const std::optional<std::string>& boardID, const std::optional<std::string>& sortId,
      const std::optional<std::string>& module, const std::optional<std::string>& albumId);
  static std::shared_ptr<HVUploadAttachmentModel> HolvansUploadAvatarWithData(const std::string& data);

  static std::shared_ptr<HVUploadAttachmentModel> formParseDateWith(const boost::json::value* reply);
  static std::shared_ptr<HVUploadAttachmentModel> parseUploadAvatarDataWith(const boost::json::value* reply);
};

}  // namespace hv
