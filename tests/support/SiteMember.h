#pragma once
// Logs the client in as one of the site's demo members, without the login screens.
#include <cstdint>

#include "ClientSession.h"
#include "ForumSite.h"

namespace hvtest {

inline void logInDemoMember(forumsite::ForumSite& site, std::int64_t uid) { forumsite::logInClient(site.db(), uid); }

}  // namespace hvtest
