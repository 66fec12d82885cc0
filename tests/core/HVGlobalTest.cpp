/*
 * Runs the general helpers for emptiness, colours, addresses, form entries, device names, counts,
 * dates and credentials mostly as tables of inputs against exact outputs. Tests that need
 * particular resource files put a temporary folder in place through OwnResources and may rewrite
 * its files between calls, while the tests on shipped values read what the build provides. The
 * date tests share a fixture that fixes the clock and the process time zone and restores both
 * afterwards. The connection test points the probe at a real loopback socket and then closes that
 * socket.
 */
#include "core/HVGlobal.h"

#include "core/HVClock.h"
#include "core/HVJson.h"
#include "core/HVResources.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

namespace hv {
namespace {

namespace json = boost::json;

// A text that does not parse is reported here, and the caller carries on with a JSON null, so one
// bad case does not end the whole table.
json::value parsed(const char* text) {
  auto value = parseJson(text);
  EXPECT_TRUE(value) << text;
  return value.value_or(nullptr);
}

// A resource folder of the test's own, with the given files.
class OwnResources {
 public:
  // The folder setting is static and shared by the process. folder_ exists before this body runs,
  // and the destructor body lifts the setting before folder_ is destroyed, so lookups are never
  // left pointing at a dead folder by this class.
  OwnResources() { HVResources::setDirectoryForTesting(folder_.path()); }
  ~OwnResources() { HVResources::setDirectoryForTesting(std::nullopt); }
  // Opening the stream replaces earlier content, and the temporary stream closes at the end of the
  // statement, so the new text is on disk before the next lookup.
  void write(const char* name, const char* content) { std::ofstream(folder_.path() / name) << content; }

 private:
  hvtest::TempDir folder_;
};

TEST(HVLocalizedStringTest, GivesTheSimplifiedChineseTextOrTheKey) {
  EXPECT_EQ(HVLocalizedString("hvGlobal_intervalSinceNow_gg"), "刚刚");
  EXPECT_EQ(HVLocalizedString("request_error_normal"), "网络不给力，请稍后再试");
  EXPECT_EQ(HVLocalizedString("no_such_key_anywhere"), "no_such_key_anywhere");
}

TEST(IsEmptyTest, JsonValues) {
  struct Case {
    const char* json;
    bool empty;
  };
  // Zero, false and null are empty, and so are arrays and maps even when they hold something. A
  // text is empty when it has nothing but spaces and tabs; a newline counts as content, and the
  // text "0" is not empty although the number 0 is.
  const Case cases[] = {
      {"0", true},         {"0.0", true},       {"-0.0", true},     {"1", false},     {"0.5", false},
      {"false", true},     {"true", false},     {"null", true},     {"[]", true},     {"[1,2]", true},
      {"{}", true},        {"{\"a\":1}", true}, {"\"\"", true},     {"\" \\t\"", true},
      {"\"\\n\"", false},  {"\" x \"", false},  {"\"0\"", false},
  };
  for (const auto& c : cases) {
    const auto value = parsed(c.json);
    EXPECT_EQ(isEmpty(&value), c.empty) << c.json;
  }
  // The cast picks the JSON pointer overload, since isEmpty also takes texts and optionals.
  EXPECT_TRUE(isEmpty(static_cast<const json::value*>(nullptr)));
}

TEST(IsEmptyTest, Texts) {
  EXPECT_TRUE(isEmpty(""));
  EXPECT_TRUE(isEmpty(" \t "));
  EXPECT_FALSE(isEmpty("\n"));
  EXPECT_FALSE(isEmpty(std::string("a")));
  // An absent optional is empty; a present one is judged by what it holds, so a held number 0 is
  // still empty.
  EXPECT_TRUE(isEmpty(std::optional<std::string>{}));
  EXPECT_FALSE(isEmpty(std::optional<std::string>{"x"}));
  EXPECT_TRUE(isEmpty(std::optional<json::value>{json::value(0)}));
}

TEST(ColorTest, HexTexts) {
  struct Case {
    const char* text;
    HVColor color;
  };
  const HVColor black{};
  // Surrounding white space goes first, then a 0X and a #, both if both are there, and exactly six
  // characters must remain. Each pair is divided by 255, so 88 gives 136 / 255. "#A G0 0" splits
  // into "A ", "G0" and " 0", which read as 10, 0 and 0. Three, five or seven characters give the
  // default colour.
  const Case cases[] = {
      {"  #ff8800  ", {1.0, 136 / 255.0, 0, 1}},
      {"0X00FF00", {0, 1, 0, 1}},
      {"0x00ff00", {0, 1, 0, 1}},
      {"\n#0000FF\t", {0, 0, 1, 1}},
      {"336699", {0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0, 1}},
      {"#A G0 0", {10 / 255.0, 0, 0, 1}},  // a pair counts its leading hex digits only
      {"FFF", black},
      {"#FFFFF", black},
      {"1234567", black},
      {"0X#123456", {0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0, 1}},
      {"", black},
      {"红绿蓝红绿蓝", black},
  };
  for (const auto& c : cases) EXPECT_EQ(colorWithHexString(c.text), c.color) << c.text;
}

TEST(ColorTest, SkinColoursComeFromTheTableEachTime) {
  OwnResources resources;
  resources.write("TSL_Colors.json",
                  R"({"fr_forum_topbar_title_color": "#FF0000", "fr_forum_status_bar_style_content_color": "Dark",
                      "fr_forum_odd": 12})");
  EXPECT_EQ(HVSkinColorWithKeyWord("fr_forum_topbar_title_color"), (HVColor{1, 0, 0, 1}));
  // A missing key and an entry that is not text both fall back to the default colour.
  EXPECT_EQ(HVSkinColorWithKeyWord("fr_forum_missing"), HVColor{});
  EXPECT_EQ(HVSkinColorWithKeyWord("fr_forum_odd"), HVColor{});
  EXPECT_EQ(HVSkinGetStatusBarStyleContentColor(), "Dark");
  // Rewriting the table between calls shows that no earlier one is kept: the title colour turns
  // from red to blue, and the status bar word, now gone, gives no value instead of the old "Dark".
  resources.write("TSL_Colors.json", R"({"fr_forum_topbar_title_color": "#0000FF"})");
  EXPECT_EQ(HVSkinColorWithKeyWord("fr_forum_topbar_title_color"), (HVColor{0, 0, 1, 1}));
  EXPECT_EQ(HVSkinGetStatusBarStyleContentColor(), std::nullopt);
  // A table that cannot be parsed acts like one without the key.
  resources.write("TSL_Colors.json", "not json");
  EXPECT_EQ(HVSkinColorWithKeyWord("fr_forum_topbar_title_color"), HVColor{});
}

// With no OwnResources here, the lookups read the shipped table. The default colour is also the
// answer for a missing key, so a shipped title colour equal to it would fail this test.
TEST(ColorTest, BuildTableHasTheStatusBarWord) {
  EXPECT_EQ(HVSkinGetStatusBarStyleContentColor(), "Light");
  EXPECT_NE(HVSkinColorWithKeyWord("fr_forum_topbar_title_color"), HVColor{});
}

TEST(AddressTest, SchemesAndImageSizes) {
  EXPECT_EQ(CheckHttpURLAddHttp("https://a.b/c"), "https://a.b/c");
  EXPECT_EQ(CheckHttpURLAddHttp("http://a.b"), "http://a.b");
  EXPECT_EQ(CheckHttpURLAddHttp("a.b/c?d=1"), "http://a.b/c?d=1");
  EXPECT_EQ(CheckHttpURLAddHttp("HTTPS://a.b"), "http://HTTPS://a.b");  // the check is case-sensitive
  // An absent address gives an empty text, not a bare scheme.
  EXPECT_EQ(CheckHttpURLAddHttp(std::nullopt), "");
  EXPECT_EQ(CheckHttpURLReplaceHttpBaseWithString(std::nullopt), "");
  EXPECT_EQ(CheckHttpURLReplaceHttpBaseWithString("x"), "x");
  // Each occurrence is replaced, in the folder as well as in the file name.
  EXPECT_EQ(HVxgsizeReplacingBySmall("http://p/xgsize/a_xgsize.jpg"),
            "http://p/ferrunSmallPreview/a_ferrunSmallPreview.jpg");
  EXPECT_EQ(HVxgsizeReplacingByBig("http://p/xgsize.jpg"), "http://p/ferrunBigPreview.jpg");
  EXPECT_EQ(HVxgsizeReplacingByBig(std::nullopt), "");
}

TEST(FormCheckTest, MobileNumbers) {
  struct Case {
    const char* text;
    bool valid;
  };
  // The whole text has to be an eleven-digit number with an accepted prefix: 134 and 150 pass, 154
  // and 170 do not. One digit more or less, a trailing letter or a leading space is enough to
  // refuse it.
  const Case cases[] = {
      {"13812345678", true},  {"18912345678", true},   {"15012345678", true},  {"13412345678", true},
      {"13491234567", true},  {"15412345678", false},  {"17012345678", false}, {"1381234567", false},
      {"138123456789", false}, {"1381234567a", false}, {" 13812345678", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isMobileNumber(c.text), c.valid) << c.text;
}

TEST(FormCheckTest, EmailAddresses) {
  struct Case {
    const char* text;
    bool valid;
  };
  // There must be exactly one @ and at least one dot, on either side of it: "a.b@c" passes and
  // "user@host" does not. A dot may not begin or end either side. Letters of other scripts,
  // underscores and hyphens are accepted, while spaces and plus signs are not.
  const Case cases[] = {
      {"a.b@c.d", true},       {"a_b-c@d-e.f_g", true}, {"a.b@c", true},        {"用户@例子.中国", true},
      {"user@host", false},    {"a b@c.d", false},      {"a@b@c.d", false},     {".a@b.c", false},
      {"a.@b.c", false},       {"a@b.c.", false},       {"a@.c", false},        {"@b.c", false},
      {"a+b@c.d", false},      {"ab.cd", false},        {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(validateEmail(c.text), c.valid) << c.text;
}

TEST(DeviceTest, ModelTable) {
  EXPECT_EQ(deviceModelForIdentifier("iPhone7,2"), "iPhone 6 (A1549/A1586)");
  EXPECT_EQ(deviceModelForIdentifier("iPad2,4"), "iPad 2 (A1395+New Chip)");
  EXPECT_EQ(deviceModelForIdentifier("x86_64"), "iPhone Simulator");
  // An identifier outside the table comes back unchanged.
  EXPECT_EQ(deviceModelForIdentifier("iPhone9,1"), "iPhone9,1");
  EXPECT_EQ(deviceModelForIdentifier("aarch64"), "aarch64");
  // The model depends on the machine running the test, so only its presence can be checked.
  EXPECT_FALSE(HVGetCurrentDeviceModel().empty());
}

TEST(CountTest, CountsForDisplay) {
  struct Case {
    const char* json;
    const char* text;
  };
  // Below 10000 the number is shown as it is. From there it is divided by 10000 and rounded to
  // tenths, so 12345 gives 1.2w and 19999 gives 2.0w; from 100000000 the unit is 亿, so 150000000
  // gives 1.5亿. Non-numbers give "0", and so do values beyond the range of a 32-bit float, about
  // 3.4e38, such as -1e39.
  const Case cases[] = {
      {"9999", "9999"},           {"\"10000\"", "1w"},       {"12345", "1.2w"},   {"19999", "2.0w"},
      {"99999999", "10000w"},     {"150000000", "1.5亿"},    {"-5", "-5"},        {"\"abc\"", "0"},
      {"null", "0"},              {"\"3000000000\"", "30.0亿"}, {"25000.9", "2.5w"},
      {"\"12345e40\"", "0"},      {"\"1e400\"", "0"},         {"-1e39", "0"},
  };
  for (const auto& c : cases) {
    const auto value = parsed(c.json);
    EXPECT_EQ(dealWithNSStringNumberToFloatType(&value), c.text) << c.json;
  }
  EXPECT_EQ(dealWithNSStringNumberToFloatType(nullptr), "0");
}

// A fixed clock and the China time zone for the date texts.
class RelativeTimeTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kNow = 1700000000;  // 2023-11-14 22:13:20 UTC

  // The old zone is copied into a string because the pointer from getenv may not survive setenv.
  // In a POSIX zone text the sign is reversed, so "CST-8" is eight hours ahead of UTC, and tzset
  // makes the C library take it up.
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    savedZone_ = zone ? std::optional<std::string>(zone) : std::nullopt;
    ::setenv("TZ", "CST-8", 1);
    ::tzset();
  }
  void TearDown() override {
    HVClock::setForTesting(nullptr);
    // An unset TZ has to be unset again, because an empty one would select UTC instead of the
    // system's zone.
    if (savedZone_) {
      ::setenv("TZ", savedZone_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

  // The stamp stays at kNow and the clock moves, so a date text is the same for whatever age is
  // asked. The stamp is in milliseconds and the clock in seconds. The age is captured by value
  // because the clock function stays installed after this returns.
  std::optional<std::string> textForAge(double ageSeconds) {
    HVClock::setForTesting([ageSeconds] { return kNow + ageSeconds; });
    const json::value stamp(kNow * 1000);
    return intervalSinceNowWithYYMMDD(&stamp);
  }

  std::optional<std::string> savedZone_;
};

TEST_F(RelativeTimeTest, Boundaries) {
  struct Case {
    double age;
    std::optional<std::string> text;
  };
  constexpr double day = 86400;
  // Units are cut, not rounded: 3599 / 60 is 59.98 and gives 59 minutes. Exactly 30 days is the
  // last relative text; a second more gives the stamp's own date, which is the 15th because 22:13
  // UTC is 06:13 the next morning in China. A stamp in the future, even by half a second, gives no
  // text.
  const Case cases[] = {
      {0, "刚刚"},
      {59, "刚刚"},
      {59.999, "刚刚"},
      {60, "1分钟前"},
      {119.9999999, "2分钟前"},  // rounded to six decimals before the fraction is cut
      {3599, "59分钟前"},
      {3600, "1小时前"},
      {7199, "1小时前"},
      {day - 1, "23小时前"},
      {day, "1天前"},
      {30 * day, "30天前"},
      {30 * day + 1, "2023-11-15"},
      {31 * day, "2023-11-15"},
      {-60, std::nullopt},
      {-0.5, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(textForAge(c.age), c.text) << c.age;
}

TEST_F(RelativeTimeTest, StampsAsTextAndNonNumbers) {
  HVClock::setForTesting([] { return kNow + 120.0; });
  // The stamp's 999 milliseconds are dropped. Kept, they would make the age 119.001 seconds and
  // the text one minute instead of two.
  const auto text = parsed("\"1700000000999\"");
  EXPECT_EQ(intervalSinceNowWithYYMMDD(&text), "2分钟前");
  for (const char* odd : {"\"abc\"", "null", "[]", "\"\""}) {
    const auto value = parsed(odd);
    EXPECT_EQ(intervalSinceNowWithYYMMDD(&value), std::nullopt) << odd;
  }
  EXPECT_EQ(intervalSinceNowWithYYMMDD(nullptr), std::nullopt);
}

TEST_F(RelativeTimeTest, ShortDateInLocalTime) {
  // This clock is about 1110 days past the stamp, so the date form is chosen. That form pads month
  // and day to two digits, while intervalYYMMDD does not.
  HVClock::setForTesting([] { return 1800000000.0; });
  const json::value newYear(1704100000000);
  EXPECT_EQ(intervalSinceNowWithYYMMDD(&newYear), "2024-01-01");
  EXPECT_EQ(intervalYYMMDD(1704100000000), "2024-1-1");  // 2024-01-01 09:06 UTC
  EXPECT_EQ(intervalYYMMDD(1704040000000), "2024-1-1");  // 2023-12-31 16:26 UTC, after midnight in China
}

TEST(InfoDicTest, CredentialsFromUrlTypes) {
  OwnResources resources;
  // An entry is found by its name and only its first scheme is used; of two entries with one name,
  // the first wins. The wx of an app id stays, while the ws, tencent and wb prefixes are dropped.
  // Template words, braces, missing schemes and schemes that are not text give an empty
  // credential.
  resources.write("Info.json", R"({"CFBundleURLTypes": [
      {"CFBundleURLName": "fr_wechat_appid", "CFBundleURLSchemes": ["wx0123abcd"]},
      {"CFBundleURLName": "fr_wechat_secret", "CFBundleURLSchemes": ["ws5ecret"]},
      {"CFBundleURLName": "fr_tencent_appid", "CFBundleURLSchemes": ["tencent100200"]},
      {"CFBundleURLName": "fr_weibo_appid", "CFBundleURLSchemes": ["wb998877", "other"]},
      {"CFBundleURLName": "fr_weibo_appid", "CFBundleURLSchemes": ["wbsecond"]},
      {"CFBundleURLName": "only_tencent", "CFBundleURLSchemes": ["tencent"]},
      {"CFBundleURLName": "template", "CFBundleURLSchemes": ["wxTessalyAppId"]},
      {"CFBundleURLName": "brace", "CFBundleURLSchemes": ["{appid}"]},
      {"CFBundleURLName": "no_schemes"},
      {"CFBundleURLName": "number", "CFBundleURLSchemes": [5]}
  ]})");
  struct Case {
    const char* name;
    const char* credential;
  };
  const Case cases[] = {
      {"fr_wechat_appid", "wx0123abcd"}, {"fr_wechat_secret", "5ecret"}, {"fr_tencent_appid", "100200"},
      {"fr_weibo_appid", "998877"},      {"only_tencent", "tencent"},    {"template", ""},
      {"brace", ""},                     {"no_schemes", ""},             {"number", ""},
      {"absent", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HVGetInfoDicKeyWithStr(c.name), c.credential) << c.name;

  // Under this name a scheme that is nothing but the prefix leaves an empty credential, while the
  // entry only_tencent above kept the same word.
  resources.write("Info.json", R"({"CFBundleURLTypes": [
      {"CFBundleURLName": "fr_tencent_appid", "CFBundleURLSchemes": ["tencent"]}]})");
  EXPECT_EQ(HVGetInfoDicKeyWithStr("fr_tencent_appid"), "");
  resources.write("Info.json", "{}");
  EXPECT_EQ(HVGetInfoDicKeyWithStr("fr_wechat_appid"), "");
}

// These lookups read the build's own info file, so the test fails as soon as a real credential is
// put into it.
TEST(InfoDicTest, BuildShipsOnlyTemplateValues) {
  for (const char* name : {"fr_wechat_appid", "fr_wechat_secret", "fr_tencent_appid", "fr_weibo_appid"}) {
    EXPECT_EQ(HVGetInfoDicKeyWithStr(name), "") << name;
  }
}

// A listening socket on an ephemeral local port.
class LocalListener {
 public:
  // The port is left at 0 so that the kernel picks a free one, and getsockname reads it back. No
  // accept call is needed, because the kernel completes connections for a listening socket by
  // itself. A constructor cannot use ASSERT macros, hence ADD_FAILURE.
  LocalListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "no local socket";
    }
    port_ = ntohs(address.sin_port);
  }
  ~LocalListener() { close(); }
  // Resetting fd_ makes a second call harmless: the test closes early and the destructor closes
  // again, by when the number could belong to another descriptor.
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST(ConnectionTest, ReachableOnlyWhileTheProbeHostAccepts) {
  LocalListener listener;
  setConnectionProbeForTesting("127.0.0.1", listener.port());
  EXPECT_TRUE(isConnectionAvailable());
  // With nobody listening on the port any more, the same probe is refused.
  listener.close();
  EXPECT_FALSE(isConnectionAvailable());
  setConnectionProbeForTesting("", 0);
}

}  // namespace
}  // namespace hv
