#pragma once
#include <optional>
#include <string>

namespace hv {

// One unsent topic, poll or reply: a row of the draft table. Topic drafts have act "new", reply drafts
// "reply" (one per member and topic). A missing text is stored as NULL and reads back missing.
struct HVPublishDraftModel {
  int draftId = 0;  // 0: never stored
  std::string draftTime;
  bool newDraft = true;
  int sendType = 0;
  bool isShowTopicTitle = false;
  std::optional<std::string> topId, typeId, classified, boardId, title, content, longitude, latitude, location,
      aid, isHiddent, isAnonymous, isOnlyAuthor, act, tid, replyId, isQuote, r, mp3File;
  // Whose draft it is: the member logged in when it was made.
  std::optional<std::string> member;
  // A poll's options, most choices and days as JSON; only poll drafts have it.
  std::optional<std::string> poll;
  // The board's name as the composer showed it: a board outside the cached board list still comes back named.
  std::optional<std::string> boardName;
  // On its way in this run: only its own send's outcome removes or keeps it. Read, never written from here.
  bool sending = false;
};

}  // namespace hv
