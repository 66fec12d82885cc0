#pragma once

namespace hv {

// The posting options of one board, for a new topic or for a reply.
struct TopicPropertyItems {
  bool topicIsHidden = false;
  bool topicIsisAnonymous = false;
  bool topicIsOnlyAuthor = false;
  bool topicAllowPostAttachment = false;
};

}  // namespace hv
