#include "Handlers.h"

#include "ForumSite.h"

namespace forumsite {

void registerConfigHandlers(ForumSite& site);

void registerHandlers(ForumSite& site) {
  // One line per service area; each area creates and seeds its own tables.
  registerConfigHandlers(site);
}

}  // namespace forumsite
