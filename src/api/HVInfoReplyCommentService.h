#pragma once
// Posts a comment on an article.
#include "api/HVInfoReplyListModel.h"

#include <boost/json.hpp>

#include <memory>
#include <string>

namespace hv {

class HVInfoReplyCommentService {
 public:
  // content: the segments, e.g. [{"type": "0", "infor": the typed text escaped}];
  // quoteCommentId: the comment answered, or "".
  std::shared_ptr<HVInfoReplyListModel> sendInfoReplyCommentWithID(const std::string& id, const std::string& idType,
                                                                   const std::string& action,
                                                                   const boost::json::array& content,
                                                                   const std::string& quoteCommentId);
};

}  // namespace hv
