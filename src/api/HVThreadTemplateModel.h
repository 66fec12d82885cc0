#pragma once
#include <boost/json/fwd.hpp>

#include <optional>
#include <string>

namespace hv {

// One thread template of the site: topics whose "special" equals its id open its web page
// ("{tid}" replaced by the topic id) instead of the topic page.
struct HVThreadTemplateModel {
  std::optional<std::string> Id;
  std::optional<std::string> url;

  static HVThreadTemplateModel fromDic(const boost::json::value& entry);
};

}  // namespace hv
