#pragma once
// Makes the client in this process one of the site's members without the login screens, as tests and
// benchmarks start.
#include <cstdint>

#include "SiteDb.h"

namespace forumsite {

// Opens a session for the member on the site and stores it as the client's current user, as a login does.
void logInClient(SiteDb& db, std::int64_t uid);

}  // namespace forumsite
