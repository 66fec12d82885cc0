#pragma once
#include "api/HVBaseModel.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// The reply of an upload, and one stored attachment of it.
class HVUploadAttachmentModel : public HVBaseModel {
 public:
  std::vector<std::shared_ptr<HVUploadAttachmentModel>> AttachmentModelArray;  // in the order of the reply
  std::optional<std::string> urlName;  // the stored file's address
  std::optional<std::string> ID;       // the attachment id; absent when the reply has none
};

}  // namespace hv
