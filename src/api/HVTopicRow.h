#pragma once
#include "api/HVContentAudioInfo.h"
#include "api/HVContentImageInfo.h"
#include "api/HVContentTextInfo.h"
#include "api/HVContentUrlInfo.h"
#include "api/HVContentVideoInfo.h"
#include "api/HVMainTopicActivityInfo.h"
#include "api/HVMainTopicBottomModel.h"
#include "api/HVMainTopicRateModel.h"
#include "api/HVMainTopicTitleModel.h"
#include "api/HVMainTopicVoteInfo.h"
#include "api/HVQuoteModel.h"
#include "api/HVReplyBottomModel.h"
#include "api/HVReplyTopModel.h"

#include <memory>
#include <variant>

namespace hv {

// One row of a topic page. Rows are shared so that cells can cache their heights on them.
using HVTopicRow = std::variant<std::shared_ptr<HVMainTopicTitleModel>, std::shared_ptr<HVContentTextInfo>,
                                std::shared_ptr<HVContentImageInfo>, std::shared_ptr<HVContentVideoInfo>,
                                std::shared_ptr<HVContentAudioInfo>, std::shared_ptr<HVContentUrlInfo>,
                                std::shared_ptr<HVMainTopicActivityInfo>, std::shared_ptr<HVMainTopicVoteInfo>,
                                std::shared_ptr<HVMainTopicBottomModel>, std::shared_ptr<HVMainTopicRateModel>,
                                std::shared_ptr<HVReplyTopModel>, std::shared_ptr<HVQuoteModel>,
                                std::shared_ptr<HVReplyBottomModel>>;

}  // namespace hv
