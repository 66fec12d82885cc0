#include "Handlers.h"

#include "ForumSite.h"

namespace forumsite {

void registerConfigHandlers(ForumSite& site);
void registerHeartHandlers(ForumSite& site);
void registerPlatformHandlers(ForumSite& site);
void registerSettingHandlers(ForumSite& site);

void registerHandlers(ForumSite& site) {
  // One line per service area; each area creates and seeds its own tables.
  registerConfigHandlers(site);
  registerHeartHandlers(site);
  registerPlatformHandlers(site);
  registerSettingHandlers(site);
}

}  // namespace forumsite
