#include "support/SentFields.h"

namespace hvtest {

std::string sentField(const std::multimap<std::string, std::string>& fields, const std::string& name) {
  const auto found = fields.find(name);
  return found == fields.end() ? "<absent>" : found->second;
}

std::string sentField(const forumsite::RecordedRequest& request, const std::string& name) {
  return sentField(request.fields, name);
}

}  // namespace hvtest
