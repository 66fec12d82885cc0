#pragma once
// The site's QQ web login: a page where a visitor authorizes with a QQ number, after which the site issues an
// openid and oauth_token and redirects to its own callback address with them.
#include <string>

namespace forumsite {

class ForumSite;
class SiteDb;

void registerQQLoginPages(ForumSite& site);
// Whether the site issued this openid with this token.
bool qqIdentityIssued(SiteDb& db, const std::string& openId, const std::string& token);

}  // namespace forumsite
