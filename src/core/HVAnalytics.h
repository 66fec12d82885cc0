#pragma once
// The analytics client seam: session start, page views and named events. The process-wide
// client is the recording stand-in until the app installs another.
#include <boost/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace hv {

class HVAnalytics {
 public:
  virtual ~HVAnalytics() = default;
  virtual void startSession(std::string_view appId, std::string_view channel) = 0;
  virtual void beginPage(std::string_view page) = 0;
  virtual void endPage(std::string_view page) = 0;
  virtual void event(std::string_view name, const std::optional<std::string>& label,
                     const boost::json::object& parameters) = 0;

  static HVAnalytics& instance();
  // The installed client must outlive its use; nullptr restores the recording stand-in.
  static void setInstance(HVAnalytics* analytics);
};

}  // namespace hv
