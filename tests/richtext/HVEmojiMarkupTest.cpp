/*
 * Checks how bracketed emoticon tokens are found in a text, turned into square picture slots and
 * respected when the text is cut short. Most tests run a table of inputs through one HVEmojiMarkup
 * function and name the failing input. Expected pictures are looked up in the shared emoticon
 * table instead of being written out, and the last test ties that table to the files in its
 * folder. Token starts and cut positions are UTF-16 units, while the length asked of a cut counts
 * characters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/HVResources.h"
#include "richtext/FRUIs_EmotionDic.h"
#include "richtext/HVEmojiMarkup.h"

namespace {

using hv::HVEmojiMarkup;

// A token without an entry gives a placeholder instead of an exception, so the gap shows up in the
// comparison of sources.
std::string pictureOf(const std::string& token) {
  return hv::FRUIs_EmotionDic::sharedFRUIs_EmotionDic().imagePathOfToken(token).value_or("<none>");
}

TEST(HVEmojiMarkupTest, TokensBecomeSquareSlotsAndEverythingElseStaysText) {
  struct Case {
    std::string text;
    std::string shown;                  // the text as drawn, slots as "-"
    std::vector<std::string> pictures;  // each slot's source
  };
  // Each expected text ends in one added space, so even an empty input gives " ". For "早[微笑]安" the
  // token shrinks to a single "-", giving "早-安 " and one picture.
  const std::vector<Case> cases = {
      {"", " ", {}},
      {"早[微笑]安", "早-安 ", {pictureOf("[微笑]")}},
      {"[微笑][微笑][大笑]", "--- ", {pictureOf("[微笑]"), pictureOf("[微笑]"), pictureOf("[大笑]")}},
      {"[不存在的词]", "[不存在的词] ", {}},
      {"[微笑", "[微笑 ", {}},
      {"[[微笑]]", "[-] ", {pictureOf("[微笑]")}},
      {"1 < 2 > 0", "1 < 2 > 0 ", {}},
      {"a<b>c</b>", "a<b>c</b> ", {}},
      {"&lt;font&gt; &amp;", "<font> & ", {}},  // the site's entities decode once, whole
      {"&amp;lt; &lt &gt", "&lt; &lt &gt ", {}},
      {"a &quot;b&#39;", "a \"b' ", {}},
      {"[ferrun_phiz=http://127.0.0.1/e/1.gif]", "- ", {"http://127.0.0.1/e/1.gif"}},
      {"[ferrun_phiz=a_phiz=b]", "[ferrun_phiz=a_phiz=b] ", {}},
      {"[ferrun_phiz=x' onload='y]", "- ", {"x"}},
      {"<img src='/etc/passwd' width='9' height='9'>", "<img src='/etc/passwd' width='9' height='9'> ", {}},
  };
  for (const Case& c : cases) {
    // The fractional size shows that slots are cut down to whole numbers: 20.7 gives 20 by 20, not
    // 21.
    const auto t = HVEmojiMarkup::attributedTextWithText(c.text, 20.7);
    EXPECT_EQ(t.utf8(), c.shown) << c.text;
    std::vector<std::string> sources;
    for (const auto& slot : t.images) {
      sources.push_back(slot.fileName);
      EXPECT_EQ(slot.width, 20) << c.text;
      EXPECT_EQ(slot.height, 20) << c.text;
    }
    EXPECT_EQ(sources, c.pictures) << c.text;
  }
}

// A text of thousands of tokens from another member costs a bounded number of pictures and downloads.
TEST(HVEmojiMarkupTest, PicturesStopAtTheBoundAndLaterTokensStayText) {
  std::string text;
  // Even positions hold a web picture with its own address and odd ones a token from the table, so
  // the bound is tested against both kinds mixed.
  for (int i = 0; i < 2000; ++i) text += i % 2 ? "[微笑]" : "[ferrun_phiz=http://127.0.0.1/e/" + std::to_string(i) + ".gif]";
  const auto t = HVEmojiMarkup::attributedTextWithText(text, 20);
  // The substr calls below rely on this count, so the test stops here if it is wrong.
  ASSERT_EQ(t.images.size(), HVEmojiMarkup::kMaxEmoticons);
  const std::string shown = t.utf8();
  EXPECT_EQ(shown.substr(0, HVEmojiMarkup::kMaxEmoticons), std::string(HVEmojiMarkup::kMaxEmoticons, '-'));
  // The tokens adjoin, so the text after the last slot starts with the token at index
  // kMaxEmoticons. It is a web picture, and reads "[ferr", only while the bound is even and below
  // 2000.
  EXPECT_EQ(shown.substr(HVEmojiMarkup::kMaxEmoticons, 5), "[ferr") << "the rest as written";
}

TEST(HVEmojiMarkupTest, TokensAreBracketedRunsWithoutInnerBracketsLeftmostFirst) {
  struct Case {
    std::u16string text;
    // Each pair is the token with its brackets and its start in UTF-16 units. In the last case the
    // emoji takes two units, so its token covers 0 to 3, the plain character sits at 4 and the
    // next token starts at 5.
    std::vector<std::pair<std::u16string, std::size_t>> tokens;
  };
  const std::vector<Case> cases = {
      {u"", {}},
      {u"[]", {}},
      {u"[a]", {{u"[a]", 0}}},
      {u"x[a]y[bc]", {{u"[a]", 1}, {u"[bc]", 5}}},
      {u"[[a]]", {{u"[a]", 1}}},
      {u"[a[b]", {{u"[b]", 2}}},
      {u"]a][b", {}},
      {u"[][a]", {{u"[a]", 2}}},
      {u"[abc", {}},
      {u"[\U0001F600]\u5FAE[\u7B11]", {{u"[\U0001F600]", 0}, {u"[\u7B11]", 5}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::u16string, std::size_t>> found;
    for (const auto& token : HVEmojiMarkup::componentsMatchedEmojiWithString(c.text)) {
      found.emplace_back(token.text, token.start);
    }
    EXPECT_EQ(found, c.tokens) << hv::toUtf8(c.text);
  }
}

TEST(HVEmojiMarkupTest, ACutKeepsItsCharactersAndNeverHalvesAToken) {
  struct Case {
    std::u16string text;
    // The limit asked for, in characters, and the expected cut, in UTF-16 units. In "x[a[bc]" a
    // limit of 4 falls just after the inner bracket at 3, so the cut moves back to 3 and the
    // unmatched "[a" stays.
    std::size_t characters, units;
  };
  const std::vector<Case> cases = {
      {u"abcdef", 4, 4},
      {u"abc", 4, 3},
      {u"ab[\u5FAE\u7B11]cd", 4, 2},     // inside the token: before it
      {u"ab[\u5FAE\u7B11]cd", 6, 6},     // right after it
      {u"ab[\u5FAE\u7B11]cd", 5, 2},     // before its closing bracket
      {u"ab[\u5FAE\u7B11]cd", 3, 2},     // after its opening bracket
      {u"ab[\u5FAE\u7B11]cd", 2, 2},     // before it
      {u"ab[\u5FAE\u7B11", 4, 4},        // never closed: no token
      {u"a[]b", 2, 2},                   // empty brackets: no token
      {u"[a][b]", 4, 3},                 // between two tokens: the first kept
      {u"x[a[bc]", 4, 3},                // the token is the inner one
      {u"\U0001F600\U0001F600x", 1, 2},  // a pair is one character and never split
      {u"ab", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HVEmojiMarkup::cutOutsideTokens(c.text, c.characters), c.units)
        << hv::toUtf8(c.text) << " at " << c.characters;
  }
}

TEST(HVEmojiMarkupTest, TheTableTheFolderAndTheSiteTokensAgree) {
  const auto& table = hv::FRUIs_EmotionDic::sharedFRUIs_EmotionDic().emotionDic();
  EXPECT_EQ(table.size(), 56u);
  // Directory order is unspecified, so names are gathered in sets before they are compared.
  std::set<std::string> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(hv::FRUIs_EmotionDic::sharedFRUIs_EmotionDic().bundlePath())) {
    files.insert(entry.path().filename().string());
  }
  std::set<std::string> named;
  for (const auto& [token, file] : table) {
    named.insert(file);
    // The catalogue's reading of a file name: the part after "_" and before ".".
    const std::string name = file.substr(file.find('_') + 1, file.find('.') - file.find('_') - 1);
    // For a file named "a_b.gif" the underscore is at 1 and the dot at 3, so one character is
    // taken from 2 and the token must be "[b]".
    EXPECT_EQ("[" + name + "]", token);
  }
  // Equality works both ways: a file that no token names fails, and so does a token whose file is
  // absent.
  EXPECT_EQ(files, named);
  for (const char* siteToken : {"[微笑]", "[大笑]", "[偷笑]", "[害羞]", "[流泪]", "[鼓掌]", "[爱心]", "[强]"}) {
    EXPECT_TRUE(table.count(siteToken)) << siteToken;
  }
}

}  // namespace
