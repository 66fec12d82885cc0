// The photo library over a drawn folder: groups, order, upright decoding off the main thread, hostile
// addresses and broken files.
#include <fstream>
#include <map>

#include "platform/PhotoLibrary.h"
#include "platform/testing/PhotoLibraryGenerator.h"
#include "support/PlatformTest.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ui::PhotoLibrary;

// Points the shared photo library at a freshly generated folder for each test. Since the library
// outlives the fixture, TearDown sets an empty folder before the temporary one is removed.
class PhotoLibraryTest : public hvtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    generated_ = ui::testing::generatePhotoLibrary(dir_.path() / "Pictures");
    library().setFolder(generated_.folder);
  }
  void TearDown() override {
    library().setFolder({});
    PlatformTest::TearDown();
  }
  static PhotoLibrary& library() { return PhotoLibrary::shared(); }
  // Finds an asset by file name and gives back an empty one if there is no match, so a wrong name
  // shows up as a failed check on the picture.
  ui::PhotoAsset rollAsset(const std::string& name) {
    for (const auto& asset : library().assets())
      if (asset.fileName() == name) return asset;
    return {};
  }
  // Every asset's thumbnail, loaded the way the grid loads them.
  std::map<std::string, ui::Image> loadThumbnails(const std::vector<ui::PhotoAsset>& assets) {
    // Results are keyed by file name, and the wait ends when there are as many entries as assets.
    // This needs names that are unique within the list. A broken file answers with a null image,
    // which still makes an entry and so doesn't hold up the wait.
    std::map<std::string, ui::Image> loaded;
    for (const auto& asset : assets)
      library().loadThumbnail(asset, [&loaded, name = asset.fileName()](const ui::Image& image) { loaded[name] = image; });
    EXPECT_TRUE(ui::testing::pumpUntil([&] { return loaded.size() == assets.size(); }, std::chrono::seconds(20)));
    return loaded;
  }
  // Samples the middle column two rows in from either edge. The bottom must not be red as well, or
  // a picture that is red all over would pass as upright.
  static bool redAtTop(const ui::Image& image) {
    const QColor top = image.pixels().pixelColor(image.pixels().width() / 2, 2);
    const QColor bottom = image.pixels().pixelColor(image.pixels().width() / 2, image.pixels().height() - 3);
    return top.red() > 180 && top.green() < 80 && !(bottom.red() > 180 && bottom.green() < 80);
  }
  hvtest::TempDir dir_;
  ui::testing::GeneratedPhotoLibrary generated_;
};

TEST_F(PhotoLibraryTest, TheRollComesFirstThenNonEmptyAlbumsByNameWithCountsAndNewestPoster) {
  const auto groups = library().groups();
  std::vector<std::string> names;
  for (const auto& group : groups) names.push_back(group.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Camera Roll", "Screenshots", "家人 100%", "旅行 #1"}))
      << "the empty album is not listed";
  ASSERT_TRUE(groups[0].isCameraRoll);
  EXPECT_EQ(groups[0].count, static_cast<int>(generated_.roll.size()));
  EXPECT_EQ(groups[2].count, 3);
  // The roll runs from oldest to newest, so its last name is the newest picture and the one
  // expected as poster.
  EXPECT_EQ(groups[0].poster.fileName(), generated_.roll.back());
  std::vector<std::string> roll;
  for (const auto& asset : library().assetsInGroup(groups[0])) roll.push_back(asset.fileName());
  EXPECT_EQ(roll, generated_.roll) << "oldest first by modification time, not by name";
}

TEST_F(PhotoLibraryTest, PicturesDecodeUprightAndScaledOnWorkersBrokenFilesGiveNothing) {
  // The counter is static and may already have counted earlier decodes, so the test checks that it
  // doesn't move rather than that it is zero.
  const int mainThreadBefore = PhotoLibrary::mainThreadDecodeCount();
  const auto thumbnails = loadThumbnails(library().assets());
  EXPECT_EQ(PhotoLibrary::mainThreadDecodeCount(), mainThreadBefore) << "nothing decodes on the main thread";
  for (const auto& name : generated_.broken) EXPECT_TRUE(thumbnails.at(name).isNull()) << name;
  for (const auto& name : {generated_.turned3, generated_.turned6, generated_.turned8, generated_.roll.back()}) {
    const auto& thumbnail = thumbnails.at(name);
    ASSERT_FALSE(thumbnail.isNull()) << name;
    // Thumbnails are square whatever the shape of the picture, whereas the full-screen image below
    // keeps its proportions.
    EXPECT_EQ(thumbnail.pixelSize(), (ui::Size{256, 256})) << name;
    EXPECT_TRUE(redAtTop(rollAsset(name).fullScreenImage())) << name << " is upright";
  }
  const auto turned = rollAsset(generated_.turned6).fullScreenImage();
  EXPECT_EQ(turned.pixelSize(), (ui::Size{480, 640})) << "turned by its orientation, not enlarged";
  EXPECT_TRUE(redAtTop(turned));
  EXPECT_TRUE(library().cachedThumbnail(rollAsset(generated_.turned6))) << "thumbnails are kept";
}

TEST_F(PhotoLibraryTest, ABigPictureDecodesScaledToTheScreen) {
  const fs::path file = generated_.folder / "big.jpg";
  std::ofstream(file, std::ios::binary) << ui::testing::jpegWithOrientation(ui::testing::drawPhoto(7, {4000, 3000}), 6);
  const auto image = ui::PhotoAsset(file, "").fullScreenImage();
  // The drawing is 4000 by 3000, and both sides shrink by the same factor: 4000 / 1280 = 3.125 and
  // 3000 / 3.125 = 960. Swapped sides would mean that the orientation was not applied.
  EXPECT_EQ(image.pixelSize(), (ui::Size{1280, 960})) << "upright as drawn, not as stored";
  EXPECT_TRUE(redAtTop(image));
}

TEST_F(PhotoLibraryTest, EveryAddressResolvesBackAndHostileOnesResolveToNothing) {
  for (const auto& group : library().groups())
    for (const auto& asset : library().assetsInGroup(group)) {
      // An asset's own address must lead back to the same file, including names with spaces, "%"
      // or "#" in their album.
      const auto found = library().assetForURL(asset.url());
      ASSERT_TRUE(found) << asset.url();
      EXPECT_EQ(found->file(), asset.file());
    }
  // The link and the deep file are really created, so those two addresses are refused for what
  // they point at and not because nothing is there.
  fs::create_symlink("/etc/hostname", generated_.folder / "link.jpg");
  fs::create_directories(generated_.folder / "a" / "b");
  std::ofstream(generated_.folder / "a" / "b" / "deep.jpg") << "x";
  // The list mixes parent and current folder steps, plain and percent-encoded, with doubled
  // slashes, a backslash, an encoded zero byte, broken percent codes, an empty path, a file that
  // is no picture, another scheme and a name that doesn't exist.
  for (const char* address :
       {"assets-library://asset/../secret.jpg", "assets-library://asset/%2E%2E/secret.jpg",
        "assets-library://asset//etc/hostname", "assets-library://asset/Screenshots//照片 0.jpg",
        "assets-library://asset/a\\b.jpg", "assets-library://asset/IMG_1000.jpg%00.png",
        "assets-library://asset/%zz.jpg", "assets-library://asset/%4", "assets-library://asset/",
        "assets-library://asset/./IMG_1000.jpg", "assets-library://asset/空相册/notes.txt",
        "assets-library://asset/link.jpg", "assets-library://asset/a/b/deep.jpg", "file:///etc/hostname",
        "assets-library://asset/missing.jpg"}) {
    EXPECT_FALSE(library().assetForURL(address)) << address;
  }
}

TEST_F(PhotoLibraryTest, AMissingOrNonFolderLibraryIsEmpty) {
  // The second folder is a path to an existing picture: a plain file must give an empty library
  // just as a missing folder does.
  for (const auto& folder : {dir_.path() / "nowhere", generated_.folder / "IMG_1000.jpg"}) {
    library().setFolder(folder);
    EXPECT_TRUE(library().groups().empty()) << folder;
    EXPECT_TRUE(library().assets().empty()) << folder;
  }
}

TEST_F(PhotoLibraryTest, ASaveAddsANewestJpegToTheRollAndTwoSavesNeverShareAFile) {
  std::vector<std::optional<ui::PhotoAsset>> saved;
  const ui::Image picture(ui::testing::drawPhoto(3, {300, 200}));
  // The second save starts without waiting for the first to answer, so the two must get different
  // file names even when they overlap.
  for (int i = 0; i < 2; ++i)
    library().writeImageToSavedPhotosAlbum(picture, [&](const auto& asset) { saved.push_back(asset); });
  ASSERT_TRUE(ui::testing::pumpUntil([&] { return saved.size() == 2; }, std::chrono::seconds(10)));
  // Both answers must hold an asset before the checks below dereference them.
  ASSERT_TRUE(saved[0] && saved[1]);
  EXPECT_NE(saved[0]->file(), saved[1]->file());
  EXPECT_EQ(library().assets().size(), generated_.roll.size() + 2);
  EXPECT_EQ(library().assetForURL(saved[1]->url())->file(), saved[1]->file());
  EXPECT_EQ(saved[0]->fullScreenImage().pixelSize(), (ui::Size{300, 200}));

  // A path below a plain file can't be created as a folder, so the write is bound to fail.
  library().setFolder(generated_.folder / "IMG_1000.jpg" / "inside");
  // The outer optional tells whether the callback ran, the inner one whether it brought an asset.
  // A single optional couldn't tell a failed save from one still under way.
  std::optional<std::optional<ui::PhotoAsset>> failed;
  library().writeImageToSavedPhotosAlbum(picture, [&](const auto& asset) { failed = asset; });
  ASSERT_TRUE(ui::testing::pumpUntil([&] { return failed.has_value(); }, std::chrono::seconds(10)));
  EXPECT_FALSE(*failed) << "a failed write answers no asset";
}

TEST_F(PhotoLibraryTest, ACancelledLoadNeverAnswers) {
  // An empty cache means that the thumbnail has to be loaded anew, leaving something to cancel.
  library().clearCache();
  const auto assets = library().assets();
  bool answered = false, other = false;
  const auto ticket = library().loadThumbnail(assets.back(), [&](const ui::Image&) { answered = true; });
  library().cancelLoad(ticket);
  // A second load that isn't cancelled shows that loading still works and gives the test something
  // to wait for.
  library().loadThumbnail(assets.front(), [&](const ui::Image&) { other = true; });
  ASSERT_TRUE(ui::testing::pumpUntil([&] { return other; }, std::chrono::seconds(10)));
  // The first load might finish after the second, so another 100 milliseconds are pumped to let a
  // late answer show itself.
  ui::testing::pumpUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_FALSE(answered);
}

}  // namespace
