// Classified-topic field definitions from the local forum site.
#include "api/HVClassificationService.h"
#include "core/HVJson.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

namespace {

class HVClassificationServiceTest : public hvtest::SiteTest {};

// A form is fetched by sort id and comes back as a model that owns the list of field records. The
// id goes out as text, and the reply's own top id is checked against it.
TEST_F(HVClassificationServiceTest, ReadsTheFormOfASortId) {
  const auto model = hv::HVClassificationService().getClasificationWithSortid("1");
  ASSERT_TRUE(model->rs);
  const auto sent = site().requestsTo("URL_SUFFIX_HOLVAN_SENDPOST_LIST").back();
  EXPECT_EQ(sent.fields.find("sortid")->second, "1");
  EXPECT_EQ(model->classifiedTopId, "1");
  ASSERT_EQ(model->classifiedList.size(), 4u);
  const auto price = model->objectAtIndex(1);
  EXPECT_EQ(price.Name, "price");
  EXPECT_EQ(price.Required, boost::json::value(1));  // a number stays a number
  EXPECT_EQ(price.RuleDic.at("maxnum"), 100000);

  // Index 9 lies past the four fields and -1 lies before them. objectAtIndex answers both with an
  // empty record, so its result can be read without a bounds check.
  const auto past = model->objectAtIndex(9);
  EXPECT_EQ(past.Title, "");
  EXPECT_TRUE(past.RuleDic.empty());
  EXPECT_EQ(model->objectAtIndex(-1).Name, "");

  // A refused sort id still gives a model that can be dereferenced, with rs false and no fields.
  const auto unknown = hv::HVClassificationService().getClasificationWithSortid("8");
  EXPECT_FALSE(unknown->rs);
  EXPECT_TRUE(unknown->classifiedList.empty());
}

TEST_F(HVClassificationServiceTest, MissingAndNullValuesBecomeEmpty) {
  const auto reply = hv::parseJson(R"({"rs": 1, "classificationTopId": 3, "body": {"classified": [
      {"classifiedTitle": "颜色", "classifiedRules": null, "required": null}, "x"]}})");
  const auto model = hv::HVClassificationService::parseDataWithDic(&*reply);
  EXPECT_EQ(model->classifiedTopId, "3");
  const auto record = model->objectAtIndex(0);
  EXPECT_EQ(record.Title, "颜色");
  EXPECT_TRUE(record.RuleDic.empty());
  // Here null turns into an empty string, while a number such as 1 keeps its JSON type.
  EXPECT_EQ(record.Required, "");
  EXPECT_EQ(model->objectAtIndex(1).Title, "");
}

}  // namespace
