/*
 * Checks the pictures, colours and fonts the client relies on. Two tests read the program's
 * sources as text, collect picture names with regular expressions and ask the ImageLibrary for
 * each, so they need the src folder beside the resources folder. Others load pictures and look at
 * their sizes or pixels, or resolve colours and fonts, including the fallback for unknown names.
 * The resources folder is shared state: the test that points it elsewhere puts it back before it
 * ends.
 */
#include <QFontInfo>
#include <QFontMetricsF>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "core/HVResources.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/ImageLibrary.h"
#include "support/PlatformTest.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class ResourcesTest : public hvtest::PlatformTest {};

fs::path sourceRoot() { return hv::HVResources::directory().parent_path(); }

// Cuts each line at its first // and puts the line end back, so a call whose name is wrapped onto
// the next line still matches the patterns' \s*. On a line without // find gives npos, and substr
// then keeps the whole line.
std::string withoutComments(std::istream& in) {
  std::string text, line;
  while (std::getline(in, line)) {
    const auto comment = line.find("//");
    text += line.substr(0, comment) + "\n";
  }
  return text;
}

// Picture names written in the screens' code (core and api name no pictures): literals handed to Image::named,
// or ending in a picture extension.
std::set<std::string> pictureNamesInCode() {
  static const std::regex named(R"re((?:Image::named|imageNamed)\(\s*"([^"]+)")re");
  // The whole literal must be a plain file name: a slash is not among the allowed characters, so a
  // path does not match. A name such as "fr_ad_img6.png" inside Image::named matches both
  // patterns, and the set keeps it once.
  static const std::regex file(R"re("([A-Za-z0-9][A-Za-z0-9_@.\-]*\.(?:png|gif|jpg))")re");
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(sourceRoot() / "src")) {
    const auto ext = entry.path().extension();
    // The layer is the first path component below src, so src/core/HVResources.h gives "core" and
    // is skipped.
    const auto layer = entry.path().lexically_relative(sourceRoot() / "src").begin()->string();
    if ((ext != ".cpp" && ext != ".h") || layer == "core" || layer == "api") continue;
    std::ifstream in(entry.path());
    const std::string text = withoutComments(in);
    for (const auto* pattern : {&named, &file}) {
      for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it) names.insert((*it)[1]);
    }
  }
  return names;
}

TEST_F(ResourcesTest, EveryPictureTheCodeNamesExists) {
  // Missing names are gathered first, so a single failure lists them all.
  std::ostringstream missing;
  for (const auto& name : pictureNamesInCode()) {
    if (!ui::ImageLibrary::shared().hasImageNamed(name)) missing << "\n  " << name;
  }
  EXPECT_TRUE(missing.str().empty()) << "names the code asks for that have no picture in resources/images:"
                                     << missing.str();
}

// A configured top-bar icon is named bare in the code; the bar shows its "_n" and "_h" pictures.
TEST_F(ResourcesTest, EveryTopBarIconTheCodeConfiguresHasBothStates) {
  // The closing quote must follow the digits, so a name already written with "_n" or "_h" is not
  // taken for a bare one.
  static const std::regex bare(R"re((?:icon\s*=\s*|makeItem\("[^"]*",\s*)"(fr_forum_top_bar_button[0-9]+)")re");
  std::set<std::string> icons;
  for (const auto& entry : fs::recursive_directory_iterator(sourceRoot() / "src")) {
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    const std::string text = withoutComments(in);
    for (std::sregex_iterator it(text.begin(), text.end(), bare), end; it != end; ++it) icons.insert((*it)[1]);
  }
  // With no icon found the loop below would check nothing and still pass.
  EXPECT_FALSE(icons.empty());
  for (const auto& icon : icons) {
    for (const char* state : {"_n", "_h"})
      EXPECT_TRUE(ui::ImageLibrary::shared().hasImageNamed(icon + state)) << icon << state;
  }
}

TEST_F(ResourcesTest, EveryShippedPictureRenders) {
  // A library of its own keeps names that were missed through the shared one out of the check at
  // the end.
  ui::ImageLibrary library(ui::ImageLibrary::shared().folder());
  int count = 0;
  for (const auto& entry : fs::directory_iterator(library.folder())) {
    const auto base = ui::ImageLibrary::baseName(entry.path().filename().string());
    const ui::Image image = library.imageNamed(base);
    EXPECT_GT(image.size().width, 0) << base;
    ++count;
  }
  EXPECT_GT(count, 0);
  EXPECT_TRUE(library.missingNames().empty());
}

// The user centre's header pictures are the header's size (320 x 230 points) at 2x: at twice that they cost
// four times their memory for nothing the header shows.
TEST_F(ResourcesTest, TheUserCentreHeadersAreDrawnForTheHeadersSize) {
  for (const char* name : {"fr_forum_personal_bg1", "fr_forum_personal_bg2"}) {
    const ui::Image image = ui::Image::named(name);
    EXPECT_EQ(image.size(), (ui::Size{320, 230})) << name;
    EXPECT_EQ(image.pixels().size(), QSize(640, 460)) << name;
  }
}

// Badges drawn with no label over them carry their word in the picture; the others get a label.
TEST_F(ResourcesTest, AdBadgesWithoutALabelCarryTheirWord) {
  for (const char* name : {"fr_ad_img", "fr_ad_img6.png"}) {
    const QImage pixels = ui::Image::named(name).pixels().convertToFormat(QImage::Format_ARGB32);
    int light = 0;
    for (int y = 0; y < pixels.height(); ++y)
      for (int x = 0; x < pixels.width(); ++x)
        if (QColor(pixels.pixel(x, y)).lightness() > 200) ++light;
    // More than one pixel in twenty must be light: a 60 x 30 picture has 1800 pixels and needs
    // over 90.
    EXPECT_GT(light, pixels.width() * pixels.height() / 20) << name << " is an empty mark";
  }
}

// A table rewritten while the app runs shows from the next turn of the event loop; another folder shows at once.
TEST_F(ResourcesTest, ASkinColourFollowsItsTableFromTheNextTurnAndAnotherFolderAtOnce) {
  // The stream is a temporary, so the file is written out and closed when the statement ends,
  // before a colour is read.
  const auto table = [](const std::filesystem::path& folder, const char* colour) {
    std::ofstream(folder / "TSL_Colors.json") << R"({"fr_forum_topbar_title_color": ")" << colour << R"("})";
  };
  hvtest::TempDir first, second;
  table(first.path(), "#FF0000");
  table(second.path(), "#00FF00");
  hv::HVResources::setDirectoryForTesting(first.path());
  EXPECT_EQ(ui::Color::skin("fr_forum_topbar_title_color"), ui::Color::red());
  hv::HVResources::setDirectoryForTesting(second.path());
  // No event is pumped between the two folders, so the change of folder alone must drop the
  // colours read from the first.
  EXPECT_EQ(ui::Color::skin("fr_forum_topbar_title_color"), ui::Color::green());
  table(second.path(), "#0000FF");
  // The same folder's rewritten table is only promised from the next turn, so the loop has to turn
  // before the colour is read.
  ui::testing::pumpEvents();
  EXPECT_EQ(ui::Color::skin("fr_forum_topbar_title_color"), ui::Color::blue());
  // nullopt brings back the usual folder. The colour read next is in neither temporary table, so
  // it proves the return.
  hv::HVResources::setDirectoryForTesting(std::nullopt);
  EXPECT_EQ(ui::Color::skin("fr_forum_board_tab_press_color"), ui::Color::fromRGB255(0x1E, 0x88, 0xE5));
}

TEST_F(ResourcesTest, SkinColoursComeFromTheColourTable) {
  EXPECT_EQ(ui::Color::skin("fr_forum_board_tab_press_color"), ui::Color::fromRGB255(0x1E, 0x88, 0xE5));
  // An unknown skin key gives black, while Color::named reports an unknown name as nullopt.
  EXPECT_EQ(ui::Color::skin("no_such_colour_key"), ui::Color::black());
  EXPECT_EQ(ui::Color::fromHexString("0X00ff00"), ui::Color::green());
  EXPECT_EQ(ui::Color::named("RED"), ui::Color::red());
  EXPECT_EQ(ui::Color::named("notacolour"), std::nullopt);
  EXPECT_TRUE(ui::Color::clear().isClear());
}

TEST_F(ResourcesTest, TheSystemFontDrawsChineseAndHonoursSizeAndWeight) {
  const ui::Font font = ui::Font::systemFont(15);
  EXPECT_TRUE(QFontInfo(font.toQFont()).family().contains("CJK")) << QFontInfo(font.toQFont()).family().toStdString();
  EXPECT_TRUE(QFontMetricsF(font.toQFont()).inFontUcs4(U'测'));
  EXPECT_EQ(QFontInfo(font.toQFont()).pixelSize(), 15);
  EXPECT_TRUE(ui::Font::boldSystemFont(15).isBold());
  EXPECT_GT(ui::Font::systemFont(20).lineHeight(), font.lineHeight());
  // An unknown family falls back to the system font's family.
  EXPECT_EQ(ui::Font::fontWithName("NoSuchFamily", 13).familyName(), font.familyName());
}

}  // namespace
