/*
 * Looks up fields in the requests the site recorded. The lookups build on one another, from a
 * route to its last request to that request's multimap, and a gap on the way gives a marker text
 * instead of an error.
 */
#include "support/SentFields.h"

namespace hvtest {

std::string sentField(const std::multimap<std::string, std::string>& fields, const std::string& name) {
  const auto found = fields.find(name);
  return found == fields.end() ? "<absent>" : found->second;
}

std::string sentField(const forumsite::RecordedRequest& request, const std::string& name) {
  return sentField(request.fields, name);
}

// A field sent twice counts once here: a=1&a=2 gives the set {a}.
std::set<std::string> sentKeys(const forumsite::RecordedRequest& request) {
  std::set<std::string> keys;
  for (const auto& field : request.fields) keys.insert(field.first);
  return keys;
}

std::string lastSentField(const forumsite::ForumSite& site, std::string_view urlKeyOrPath, const std::string& name) {
  const auto sent = site.requestsTo(urlKeyOrPath);
  return sent.empty() ? "<no request>" : sentField(sent.back(), name);
}

}  // namespace hvtest
