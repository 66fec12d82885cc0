/*
 * Checks that the string table and the colour table hold the entries the shared views look up by
 * name. Each test walks a list of keys, collects the missing ones and fails once with all of them
 * named, so a single run shows the whole gap.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/HVGlobal.h"
#include "core/HVResources.h"

namespace {

// Every text key the shared views show; a key missing from the table would show as itself.
TEST(WidgetTextsTest, EveryKeyTheSharedViewsShowIsInTheStringTable) {
  // The list is written by hand: a key that a view starts to use is checked only after it has been
  // added here.
  static const char* const kKeys[] = {"HV_AlertCancelButtonTitle",
                                      "HV_AlertSureButtonTitle",
                                      "HV_AlertViewTitle",
                                      "HV_AlertClickCancel",
                                      "HV_AlertLoading",
                                      "HV_Topic_Details_addSave",
                                      "HV_Topic_Details_delSave",
                                      "hvUILabel_test",
                                      "login_complete_secret",
                                      "login_complete_man",
                                      "login_complete_woman",
                                      "webView_loading",
                                      "webView_load_fail",
                                      "pull_refresh_normal",
                                      "pull_refresh_release",
                                      "pull_refresh_loading",
                                      "pull_more_normal",
                                      "pull_more_release",
                                      "pull_more_loading",
                                      "pull_more_finish",
                                      "pull_more_nodata",
                                      "pull_more_noperm",
                                      "save_insave",
                                      "save_success",
                                      "save_fail",
                                      "request_error_normal"};
  std::ostringstream absent;
  for (const char* key : kKeys) {
    // A missing key comes back as itself, so equality is the sign of absence. An entry whose text
    // is the same as its key would therefore be reported as well.
    if (hv::HVLocalizedString(key) == key) absent << "\n  " << key;
  }
  EXPECT_TRUE(absent.str().empty()) << "keys with no text:" << absent.str();
}

// Every skin colour the shared views ask for; a missing one would draw black.
TEST(WidgetTextsTest, EverySkinColourTheSharedViewsUseIsInTheColourTable) {
  static const char* const kKeys[] = {"fr_forum_board_ohter_normal_color", "fr_forum_portal_picture_button_h",
                                      "fr_forum_portal_picture_button_n",  "fr_forum_tabbar_normal_color",
                                      "fr_forum_tabbar_press_color",       "fr_forum_text4_normal_color"};
  // The colours are looked up in the raw file, not through the colour class, because a lookup
  // there would not tell a missing entry from a real black.
  const auto table = hv::HVResources::readJson("TSL_Colors.json");
  // This has to stop the test, since the loop below dereferences the table and treats it as an
  // object.
  ASSERT_TRUE(table && table->is_object());
  std::ostringstream absent;
  for (const char* key : kKeys) {
    // Only the presence of the key is checked; its value may be of any form.
    if (!table->as_object().contains(key)) absent << "\n  " << key;
  }
  EXPECT_TRUE(absent.str().empty()) << "colours not in the table:" << absent.str();
}

}  // namespace
