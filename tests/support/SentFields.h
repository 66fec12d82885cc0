#pragma once
// What a request carried, for tests that compare sent fields.
#include "ForumSite.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace hvtest {

// The first value of a field, or "<absent>" so that a missing field reads clearly in a failure.
std::string sentField(const std::multimap<std::string, std::string>& fields, const std::string& name);
std::string sentField(const forumsite::RecordedRequest& request, const std::string& name);
// The field of the latest request to a route, or "<no request>" when none reached it.
std::string lastSentField(const forumsite::ForumSite& site, std::string_view urlKeyOrPath, const std::string& name);

// The names of the fields a request carried, for tests that pin a body's exact key set.
std::set<std::string> sentKeys(const forumsite::RecordedRequest& request);

}  // namespace hvtest
