#pragma once
// The site's settings switches (sign-up kinds, e-mail, social logins, recovery, about and settings pages),
// which tests turn as a site's administrator would.
#include <boost/json.hpp>

#include <cstdint>
#include <string_view>

namespace forumsite {

class SiteDb;

// Replaces one value of the settings reply's body, in its section ("user", "plugin", ...), until the site stops.
void setSiteSwitch(SiteDb& db, std::string_view section, std::string_view key, const boost::json::value& value);

// The site's clock for phone codes (a code may be sent again after 120 s and lives 600 s) moves only here.
void advanceSiteClock(SiteDb& db, std::int64_t seconds);

// The member's logins ask for a phone check: without a checked number and code the reply says isValidation 1.
void requirePhoneCheck(SiteDb& db, std::int64_t uid);

}  // namespace forumsite
