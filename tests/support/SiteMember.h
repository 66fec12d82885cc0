#pragma once
// Logs the client in as one of the site's demo members, without the login screens.
#include "ForumSite.h"

#include <cstdint>

namespace hvtest {

// Opens a session for the member on the site and makes it the client's current user.
void logInDemoMember(forumsite::ForumSite& site, std::int64_t uid);

}  // namespace hvtest
