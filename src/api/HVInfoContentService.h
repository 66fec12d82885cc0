#pragma once
// One portal article: its title block and body items, and the share data of the page.
#include "api/HVInfoContentModel.h"

#include <boost/json.hpp>

#include <memory>
#include <string>

namespace hv {

class HVInfoContentService {
 public:
  explicit HVInfoContentService(std::string infoId);

  unsigned page = 1;
  std::string aId;
  std::shared_ptr<HVShareMode> shareMode = std::make_shared<HVShareMode>();
  double screenWidth = 320;  // the screen sets its own

  // Starts the share data afresh, asks for the article and parses it.
  std::shared_ptr<HVInfoContentModel> getInfoContentModel();
  std::shared_ptr<HVInfoContentModel> parseInfoContentDateWith(const boost::json::value& reply);

 private:
  std::optional<HVInfoListItem> contentItem(const boost::json::value& element,
                                            const std::shared_ptr<std::vector<std::string>>& images) const;
};

}  // namespace hv
