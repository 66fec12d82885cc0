#pragma once
// One field of a classified-topic form as its entry works on it, read from the server's definition with each
// rule's default for what is missing or of the wrong kind.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "api/HVClassified.h"
#include "composer/classified/MultipleChoiceView.h"

namespace hv {

struct ClassTopicPublisherItem {
  enum Type { Text = 0, TextAlso = 1, SingleChoice = 2, MultipleChoice = 3, SingleChoiceList = 4, TextLong = 5, Image = 6 };

  std::string classifiedTitle;
  std::string classifiedName;  // the key in the values; "mobile" and "email" also pick the keyboard and check
  int classifiedType = -1;     // -1: a code the form does not know, shown as a label only
  std::string defaultContent;
  std::int64_t maxLengh = -1;  // UTF-16 units; 0 or less: no limit
  bool isNumber = false;
  bool isDate = false;
  std::vector<HVChoice> choices;
  double maxNum = 0, minNum = 0;
  bool required = false;
  std::string classifeidTopId;
  std::string boardId;

  static ClassTopicPublisherItem from(const HVClassified& field, const std::string& sortId, const std::string& boardId);

  bool isText() const { return classifiedType == Text || classifiedType == TextAlso || classifiedType == TextLong; }
  bool isChoice() const {
    return classifiedType == SingleChoice || classifiedType == MultipleChoice || classifiedType == SingleChoiceList;
  }
  // A range applies only when the bounds differ in their whole parts.
  bool hasRange() const { return isNumber && std::trunc(minNum) != std::trunc(maxNum); }
};

}  // namespace hv
