// The site's QQ web login: its page, the identity it issues through the redirect, and the lookup that accepts
// only issued identities.
#include <gtest/gtest.h>
#include <httplib.h>

#include "core/HVHttpRequest.h"
#include "core/HVJson.h"
#include "support/SiteTest.h"

namespace {

class SiteQQLoginTest : public hvtest::SiteTest {};

TEST_F(SiteQQLoginTest, TheRedirectCarriesAnIdentityOnlyTheSiteIssued) {
  httplib::Client client(site().baseUrl());
  const std::string page = "/ferrun/app/web/index.php?r=user/qqlogin&mod=login&op=init";
  const auto form = client.Get(page);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->status, 200);
  EXPECT_NE(form->body.find("name=\"qq\""), std::string::npos);
  // get_header_value answers "" for an absent header, so this means that no redirect was sent.
  EXPECT_EQ(client.Get("/ferrun/app/web/index.php?r=user/qqlogin&op=authorize&qq=12ab")->get_header_value("Location"),
            "")
      << "a QQ number of digits only";

  // The client doesn't follow redirects unless told to, which leaves the 302 and its Location to
  // be read here.
  const auto redirect = client.Get("/ferrun/app/web/index.php?r=user/qqlogin&op=authorize&qq=10001");
  ASSERT_TRUE(redirect);
  EXPECT_EQ(redirect->status, 302);
  const auto location = redirect->get_header_value("Location");
  const std::string callback = site().baseUrl() + "/ferrun/app/web/index.php?r=user/qqcallback&openid=";
  // rfind from position 0 matches only at the start, so this is a prefix test.
  ASSERT_EQ(location.rfind(callback, 0), 0u) << location;
  // The query starts after the first question mark, the one in front of r=user/qqcallback.
  const auto params = forumsite::queryParams(location.substr(location.find('?') + 1));
  const auto openId = params.find("openid")->second;
  const auto token = params.find("oauth_token")->second;
  EXPECT_EQ(openId.size(), 32u);
  EXPECT_EQ(token.size(), 32u);

  // Takes all three values as arguments so that each refusal below can change just one of them and
  // leave the other two as issued.
  const auto lookup = [](const std::string& id, const std::string& oauth, const std::string& platform) {
    return boost::json::value(
        hv::HVHttpRequest::requestURLWithPath(118, {{"openId", id}, {"oauthToken", oauth}, {"platformId", platform}}));
  };
  const auto issued = lookup(openId, token, "20");
  EXPECT_EQ(hv::integerOf(hv::hv_getObjectForKey(issued, "rs")), 1);
  EXPECT_EQ(hv::integerOf(hv::hv_getObjectForKey(hv::hv_getObjectForKey(issued, "body"), "register")), 1);
  // A known openId with a wrong token is refused, and so is a valid token under another openId:
  // the two must belong together.
  EXPECT_EQ(hv::integerOf(hv::hv_getObjectForKey(lookup(openId, "forged", "20"), "rs")), 0);
  EXPECT_EQ(hv::integerOf(hv::hv_getObjectForKey(lookup("someone", token, "20"), "rs")), 0);
  EXPECT_EQ(hv::integerOf(hv::hv_getObjectForKey(lookup(openId, token, "30"), "rs")), 0) << "a QQ identity is no WeChat one";

  // The same QQ number is the same identity next time, with a new token.
  const auto next =
      client.Get("/ferrun/app/web/index.php?r=user/qqlogin&op=authorize&qq=10001")->get_header_value("Location");
  // Only the number ties the two logins together, as no cookie or earlier token is sent with the
  // second request.
  const auto again = forumsite::queryParams(next.substr(next.find('?') + 1));
  EXPECT_EQ(again.find("openid")->second, openId);
  EXPECT_NE(again.find("oauth_token")->second, token);
}

}  // namespace
