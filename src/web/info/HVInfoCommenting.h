#pragma once
// What the article page and its comment list share: the login question, and a comment sent from the bar.
#include <QPointer>
#include <functional>
#include <string>

#include "core/HVOwner.h"
#include "web/info/HVInfoFastReplyView.h"

namespace hv {

class HVInfoCommenting {
 public:
  // True when no member is logged in: the question is then up, its first button opening the login page.
  static bool buttonClickUserToLoginIfNeeded();

  // Sends `text` as a comment on the article, answering `quoteId` when it is not empty. The bar is cleared
  // at once; a failed send gives it the text back. The result shows as a toast for `toastSeconds`; `sent`
  // hears whether the site took the comment.
  static void send(const HVOwner& owner, HVInfoFastReplyView& bar, const std::string& articleId,
                   const std::string& quoteId, const std::string& text, double toastSeconds,
                   std::function<void(bool sent)> sent = {});
};

}  // namespace hv
