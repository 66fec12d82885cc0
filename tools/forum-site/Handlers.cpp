/*
 * Fills a site's routing tables by handing the one ForumSite to each service area's register
 * function in turn. ForumSite's constructor runs this before the server can listen, so no request
 * meets a half-filled table. A new area needs both a declaration and a call here.
 */
#include "Handlers.h"

#include "ForumSite.h"

namespace forumsite {

void registerConfigHandlers(ForumSite& site);
void registerHeartHandlers(ForumSite& site);
void registerPlatformHandlers(ForumSite& site);
void registerSettingHandlers(ForumSite& site);
void registerAccountHandlers(ForumSite& site);
void registerPeopleHandlers(ForumSite& site);
void registerMessageHandlers(ForumSite& site);
void registerCommunityHandlers(ForumSite& site);
void registerAlbumHandlers(ForumSite& site);
void registerAppBuilderHandlers(ForumSite& site);
void registerPortalHandlers(ForumSite& site);

void registerBoardHandlers(ForumSite& site);
void registerTopicHandlers(ForumSite& site);
void registerPostHandlers(ForumSite& site);
void registerUploadHandlers(ForumSite& site);
void registerSessionHandlers(ForumSite& site);
void registerKitAdHandlers(ForumSite& site);
void registerKitSquareHandlers(ForumSite& site);
void registerKitLocationHandlers(ForumSite& site);
void registerKitWeatherHandlers(ForumSite& site);
void registerLaunchHandlers(ForumSite& site);
void registerPreviewPictureHandlers(ForumSite& site);
void registerTopicPageHandlers(ForumSite& site);
void registerShareServerHandlers(ForumSite& site);
void registerWebPageHandlers(ForumSite& site);
void registerQQLoginPages(ForumSite& site);
void registerLiveHandlers(ForumSite& site);

// The site's database is already open, but no port is bound yet: baseUrl() would still end in ":0"
// here, so handlers must ask for it per request.
void registerHandlers(ForumSite& site) {
  // One line per service area; each area creates and seeds its own tables.
  registerConfigHandlers(site);
  // Order matters where areas overlap: route() lets the later handler replace an earlier one for
  // the same key, while among routeFiles() entries the earlier match wins, so "/a/" added first
  // also takes "/a/b/c.png" from a later "/a/b/".
  registerLaunchHandlers(site);
  registerBoardHandlers(site);
  registerTopicHandlers(site);
  registerPostHandlers(site);
  registerUploadHandlers(site);
  registerHeartHandlers(site);
  registerPlatformHandlers(site);
  registerSettingHandlers(site);
  registerAccountHandlers(site);
  registerQQLoginPages(site);
  registerPeopleHandlers(site);
  registerMessageHandlers(site);
  registerCommunityHandlers(site);
  registerAlbumHandlers(site);
  registerAppBuilderHandlers(site);
  registerPortalHandlers(site);
  registerSessionHandlers(site);
  registerKitAdHandlers(site);
  registerKitSquareHandlers(site);
  registerKitLocationHandlers(site);
  registerKitWeatherHandlers(site);
  registerPreviewPictureHandlers(site);
  registerTopicPageHandlers(site);
  registerShareServerHandlers(site);
  registerWebPageHandlers(site);
  // A file prefix added this late is reached only by paths that no earlier entry matches.
  registerLiveHandlers(site);
}

}  // namespace forumsite
