#include "composer/HVPublishDraft.h"

#include <map>
#include <mutex>

namespace hv {

namespace {

struct Store {
  std::mutex mutex;
  std::map<std::string, std::string> drafts;
};

Store& store() {
  static Store drafts;
  return drafts;
}

}  // namespace

std::optional<HVPublishDraftModel> HVPublishDraft::getDraftInforWithTopicId(const std::string& topicId) {
  auto& s = store();
  std::lock_guard lock(s.mutex);
  const auto found = s.drafts.find(topicId);
  if (found == s.drafts.end()) return std::nullopt;
  return HVPublishDraftModel{topicId, found->second};
}

void HVPublishDraft::removeDraftWith(const HVPublishDraftModel& draft) {
  auto& s = store();
  std::lock_guard lock(s.mutex);
  s.drafts.erase(draft.topicId);
}

void HVPublishDraft::saveReplyDraft(const std::string& topicId, const std::string& content) {
  auto& s = store();
  std::lock_guard lock(s.mutex);
  if (content.empty()) {
    s.drafts.erase(topicId);
  } else {
    s.drafts[topicId] = content;
  }
}

void HVPublishDraft::resetForTesting() {
  auto& s = store();
  std::lock_guard lock(s.mutex);
  s.drafts.clear();
}

}  // namespace hv
