#pragma once
#include "api/HVMainTopicRateModel.h"
#include "api/HVShareMode.h"
#include "api/HVTopicContentModel.h"
#include "api/HVTopicRow.h"

#include <boost/json/fwd.hpp>

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// What the row builder needs to know about the page being built.
struct HVTopicPageContext {
  std::uint64_t page = 1;
  std::optional<std::string> boardId;
  std::string topicId;
  bool authorFilter = false;  // only one author's posts are listed
  bool cardStyle = false;
  double screenWidth = 320;
  bool weixinAvailable = false;
  std::shared_ptr<HVShareMode> shareMode;
};

// Turns one topic page reply into the page's rows. Every value is type-checked: a wrong
// kind anywhere gives fewer rows or empty fields, never a fault.
class HVTopicRowBuilder {
 public:
  explicit HVTopicRowBuilder(HVTopicPageContext context);

  // The main post's rows (page 1 only, "topic" an object).
  void appendMainTopic(const boost::json::value* topic, std::vector<HVTopicRow>& rows,
                       HVTopicContentModel& model) const;
  // Header, content items, quote and bottom bar of every reply of "list".
  void appendReplies(const boost::json::value* list, std::vector<HVTopicRow>& rows) const;
  // The rating table from the topic's "rateList" and the main post's "rate" action item.
  static HVMainTopicRateModel rateModel(const boost::json::value* rateList, const boost::json::value* ratePanel);

  // The rows that show a reply just sent, before the server has it. `photos` are thumbnails
  // of the picked photos; a voice clip replaces text and photos.
  static std::vector<HVTopicRow> temporaryRows(const std::string& content, const std::vector<std::any>& photos,
                                               const std::optional<std::string>& mp3, double screenWidth);

 private:
  enum class Post { main, reply };
  void appendContentItems(const boost::json::value* items, Post post, std::vector<HVTopicRow>& rows) const;
  HVTopicRow contentItem(const boost::json::value& element, Post post,
                         std::shared_ptr<std::vector<std::string>>& pictures) const;
  void appendReply(const boost::json::value& reply, std::vector<HVTopicRow>& rows) const;

  HVTopicPageContext context_;
};

}  // namespace hv
