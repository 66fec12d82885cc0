#pragma once

namespace forumsite {

class ForumSite;

// Installs every service area's handlers and demo tables on a site.
void registerHandlers(ForumSite& site);

}  // namespace forumsite
