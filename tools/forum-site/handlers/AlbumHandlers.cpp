// A member with many albums, one of them with several pages of photos, all drawn at both preview sizes.
#include <string>

#include "ForumSite.h"
#include "SitePictures.h"

namespace forumsite {
namespace {

// Seeds 25 albums for one member and puts 45 photos into the first of them, with picture paths
// made from a seed number per row. createCommunityTables has to run before registerAlbumHandlers:
// it creates both tables, and it leaves out its own demo rows once it finds any album.
constexpr std::int64_t kMember = 5;
constexpr std::int64_t kFirstAlbum = 101, kAlbums = 25, kPhotos = 45;

void seedAlbums(SiteDb& db) {
  // Looks at this member's rows only, so albums of other members do not stop the seeding.
  if (!db.query("SELECT 1 FROM albums WHERE uid = ? LIMIT 1", {kMember}).empty()) return;
  constexpr const char* kNames[] = {"街拍", "猫咪", "日落", "家乡", "花草", "夜景", "旅途", "早餐"};
  db.transaction([&](SiteDb& t) {
    for (std::int64_t i = 0; i < kAlbums; ++i) {
      const auto id = kFirstAlbum + i;
      // Eight names repeat under a running number: i = 8 gives id 109 and the title "街拍 9".
      t.run("INSERT INTO albums VALUES (?, ?, ?, '', ?, ?, ?)",
            {id, kMember, std::string(kNames[i % 8]) + " " + std::to_string(i + 1),
             SitePictures::previewPathOf(static_cast<std::uint32_t>(4000 + id)),
             std::to_string(1690000000000 + i * 86400000), std::to_string(1700000000000 + i * 3600000)});
    }
    for (std::int64_t i = 0; i < kPhotos; ++i) {
      const auto seed = static_cast<std::uint32_t>(5000 + i);
      t.run(
          "INSERT INTO album_photos (album_id, uid, title, thumb_pic, origin_pic, release_date, hot, replies) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
          {kFirstAlbum, kMember, "第" + std::to_string(i + 1) + "张", SitePictures::previewPathOf(seed),
           SitePictures::previewPathOf(seed), std::to_string(1700000000000 + i * 60000), i % 7,
           i == 0 ? 1200 : i * 37 % 1000});
    }
  });
}

}  // namespace

void registerAlbumHandlers(ForumSite& site) { seedAlbums(site.db()); }

}  // namespace forumsite
