#pragma once
#include "api/HVBaseModel.h"
#include "api/HVMainTopicRateModel.h"
#include "api/HVShareMode.h"
#include "api/HVTopicContentModel.h"
#include "api/HVTopicRow.h"

#include <boost/json.hpp>

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class HVTopicRowBuilder;

// Loads a topic page by page (request code 52), ten posts a page, and adds or removes
// favourites (request code 48). Every method is synchronous; run it off the main thread.
class HVTopicDetailService {
 public:
  HVTopicDetailService(std::optional<std::string> boardId, std::string topicId, std::optional<std::string> style,
                       std::string order);

  bool hasNext = false;
  std::uint64_t pageJump = 0;  // 0: no jump yet
  std::uint64_t page = 1;
  std::uint64_t pageSize = 10;
  std::optional<std::string> BoardId;
  std::string topicId;
  std::optional<std::string> authorId;  // only this author's posts
  std::string order;                    // "1" or "0"
  std::optional<std::string> style;     // the page's component style; "card" changes margins
  std::shared_ptr<HVShareMode> shareMode;
  // Layout inputs of the rows, set by the topic page.
  double screenWidth = 320;
  bool weixinAvailable = false;

  // Page 1, or the page of the last jump.
  std::shared_ptr<HVTopicContentModel> refreshGetTopicDetail();
  // The next page; none once the last reply said there is no next page. The page number
  // moves on only when the reply is a success, so a failed call can be repeated.
  std::shared_ptr<HVTopicContentModel> getTopicDetail();
  // Jumps to a page (its integer value) and remembers it for later refreshes.
  std::shared_ptr<HVTopicContentModel> getTopicDetailWithPage(const boost::json::value& page);
  std::shared_ptr<HVTopicContentModel> resetAuthorId(std::optional<std::string> authorId);
  std::shared_ptr<HVTopicContentModel> resetOrder(std::string order);

  boost::json::object requestDataWithPage(std::uint64_t page, boost::json::storage_ptr storage = {});
  // idType "tid" for a topic, "fid" for a board.
  std::shared_ptr<HVBaseModel> addFavourWithType(const std::string& idType);
  std::shared_ptr<HVBaseModel> deleteFavourWithType(const std::string& idType);

  // The rows copy what they keep of the reply: it may go as soon as this returns.
  std::shared_ptr<HVTopicContentModel> parseDateWith(const boost::json::value* reply);
  void parseMainTopicWithDic(const boost::json::value* topic, std::vector<HVTopicRow>& rows,
                             HVTopicContentModel& model) const;
  void parseListWithDic(const boost::json::value* list, std::vector<HVTopicRow>& rows) const;
  static HVMainTopicRateModel getRateModelWith(const boost::json::value* rateList, const boost::json::value* ratePanel);
  // The rows of a reply just sent, shown at once without a request.
  static std::vector<HVTopicRow> addTempDataWithContent(const std::string& content, const std::vector<std::any>& images,
                                                        const std::optional<std::string>& mp3, double screenWidth);

 private:
  std::shared_ptr<HVTopicContentModel> loadPage();
  std::shared_ptr<HVBaseModel> favourite(const char* action, const std::string& idType);
  HVTopicRowBuilder rowBuilder() const;
};

}  // namespace hv
