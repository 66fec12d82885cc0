// The app-builder's crash-feedback endpoint: it takes one form report and says so.
#include "ForumSite.h"

namespace forumsite {

void registerSessionHandlers(ForumSite& site) {
  site.route("/count_query/ferrun/feedback.do", [](const RecordedRequest&) {
    return boost::json::value(boost::json::object{{"rs", 1}, {"errcode", ""}});
  });
}

}  // namespace forumsite
