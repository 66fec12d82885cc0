/*
 * Keeps the announcement id for the request, while the static parser works on a reply without an
 * instance.
 */
#pragma once
// One forum announcement by its id.
#include "api/HVAnnouncementModel.h"

#include <boost/json.hpp>

#include <memory>
#include <string>

namespace hv {

class HVAnnouncementService {
 public:
  explicit HVAnnouncementService(std::string annoID);

  std::string annoID;

  std::shared_ptr<HVAnnouncementModel> getAnnouncement();
  static std::shared_ptr<HVAnnouncementModel> parseDateWith(const boost::json::value& reply);
};

}  // namespace hv
