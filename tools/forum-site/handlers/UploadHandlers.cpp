// Uploads: post, message and album attachments (request code 31), avatars (33), filing
// photos into an album (32); and the files themselves, served back with the pictures the
// site draws. Table: attachments.
#include "ForumSite.h"
#include "SiteAccounts.h"
#include "SitePictureCheck.h"
#include "SitePictures.h"
#include "SiteReplies.h"

#include <cstdio>

namespace forumsite {
namespace {

namespace json = boost::json;

// An upload ends as one row of attachments, and its address is this prefix, the row id and an
// extension. storedFile later takes the id back out of that address to serve the bytes, so store,
// fileIntoAlbum and the file route have to agree on the prefix. The three request handlers act
// inside SiteAccounts::asMember, which hands them the uid they file things under.
constexpr std::string_view kAttachmentPath = "/forum-site/attachment/";
constexpr std::string_view kPicturePath = "/forum-site/pic/";

void createUploadTables(SiteDb& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS attachments (id INTEGER PRIMARY KEY, uid INTEGER NOT NULL, module TEXT NOT NULL, "
      "content_type TEXT NOT NULL, extension TEXT NOT NULL, data_hex TEXT NOT NULL)");
}

// Two lowercase digits per byte, so binary content fits the TEXT column data_hex; fromHex reverses
// it.
std::string toHex(std::string_view bytes) {
  std::string hex;
  hex.reserve(bytes.size() * 2);
  // Two digits and the terminating zero that snprintf writes.
  char pair[3];
  // The bytes have to be unsigned: a negative char would widen to an int such as ffffff89, and the
  // two-digit buffer would keep ff instead of 89.
  for (unsigned char byte : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  return hex;
}

std::string fromHex(std::string_view hex) {
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  // Reads pairs, so "ff0a" gives the bytes 255 and 10; a last digit without a partner is dropped.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

struct StoredFile {
  std::int64_t id;
  std::string address;
};

// Goes by the name alone and is case-sensitive: "a.mp3" is audio, while "a.MP3" and a bare ".mp3"
// are handled as pictures.
bool isAudio(const FilePart& file) { return file.filename.size() > 4 && file.filename.ends_with(".mp3"); }

StoredFile store(ForumSite& site, std::int64_t uid, const std::string& module, const FilePart& file) {
  const bool audio = isAudio(file);
  // The extension only shapes the address. A PNG sent with its own content type gets a .jpg
  // address but is still served as image/png, from the content_type column.
  const std::string extension = audio ? "mp3" : "jpg";
  const auto id = site.db().run(
      "INSERT INTO attachments (uid, module, content_type, extension, data_hex) VALUES (?, ?, ?, ?, ?)",
      {uid, module, audio ? "audio/mpeg" : file.contentType.empty() ? "image/jpeg" : file.contentType, extension,
       toHex(file.content)});
  return {id, site.baseUrl() + std::string(kAttachmentPath) + std::to_string(id) + "." + extension};
}

// Multipart uploads carry their parameters, credentials included, in the address.
RecordedRequest withAddressFields(const RecordedRequest& request) {
  // A field already in the body wins over one of the same name in the address, and the address's
  // "r" is left out.
  RecordedRequest merged = request;
  for (const auto& [name, value] : queryParams(request.query)) {
    if (name != "r" && !merged.fields.contains(name)) merged.fields.emplace(name, value);
  }
  return merged;
}

json::value attachments(ForumSite& site, const RecordedRequest& sent) {
  const auto request = withAddressFields(sent);
  return SiteAccounts::asMember(site.db(), request, [&](std::int64_t uid) -> json::value {
    const auto module = SiteReplies::fieldOr(request, "module");
    json::array stored;
    for (const auto& file : request.files) {
      // Parts under another name are skipped, so a request holding only those ends in the "no file
      // received" answer below.
      if (file.name != "uploadFile[]") continue;
      if (!isAudio(file) && !SitePictureCheck::decodes(file.content)) return SiteReplies::failure("图片无法识别");
      const auto saved = store(site, uid, module.empty() ? "forum" : module, file);
      stored.push_back({{"id", saved.id}, {"urlName", saved.address}});
    }
    if (stored.empty()) return SiteReplies::failure("没有收到文件");
    return SiteReplies::success({{"body", {{"attachment", std::move(stored)}}}});
  });
}

json::value avatar(ForumSite& site, const RecordedRequest& sent) {
  const auto request = withAddressFields(sent);
  return SiteAccounts::asMember(site.db(), request, [&](std::int64_t uid) -> json::value {
    for (const auto& file : request.files) {
      if (file.name != "userAvatar") continue;
      if (!SitePictureCheck::decodes(file.content)) return SiteReplies::failure("图片无法识别");
      // Returns on the first userAvatar part, so further ones are not stored.
      return SiteReplies::success({{"pic_path", store(site, uid, "avatar", file).address}}, "头像已更新");
    }
    return SiteReplies::failure("没有收到文件");
  });
}

// Files uploaded photos into an album of the member, when the site keeps albums.
json::value fileIntoAlbum(ForumSite& site, const RecordedRequest& request) {
  return SiteAccounts::asMember(site.db(), request, [&](std::int64_t uid) -> json::value {
    auto& db = site.db();
    const auto albumId = SiteReplies::integerField(request, "albumId", 0);
    const auto description = SiteReplies::fieldOr(request, "picDesc");
    const auto ids = SiteReplies::fieldOr(request, "ids");
    // This file does not create the album tables. Without album_photos the ids are still checked
    // and the answer is still success, but nothing is filed.
    const bool albumsKept = !db.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'album_photos'").empty();
    if (albumsKept) {
      const auto owner = db.query("SELECT uid FROM albums WHERE album_id = ?", {albumId});
      if (!owner.empty() && owner.front().at("uid").as_int64() != uid) return SiteReplies::failure("不能上传到他人的相册");
    }
    std::size_t start = 0;
    while (start <= ids.size()) {
      // For "12,15" the first pass ends at 2 and reads 12; the next starts at 3, finds no comma,
      // ends at the length 5 and reads 15, and start becomes 6, which stops the loop. An empty
      // list still makes one pass, with id 0.
      const auto end = std::min(ids.find(',', start), ids.size());
      const auto id = std::atoll(ids.substr(start, end - start).c_str());
      // The uid condition limits members to their own uploads; another member's id gets the same
      // answer as an unknown one.
      const auto rows = db.query("SELECT extension FROM attachments WHERE id = ? AND uid = ?", {id, uid});
      if (rows.empty()) return SiteReplies::failure("附件不存在");
      const auto address = site.baseUrl() + std::string(kAttachmentPath) + std::to_string(id) + "." +
                           std::string(rows.front().at("extension").as_string());
      if (albumsKept) {
        db.run("INSERT INTO album_photos (album_id, uid, title, thumb_pic, origin_pic, release_date) VALUES (?, ?, ?, ?, ?, ?)",
               {albumId, uid, description, address, address, std::to_string(std::time(nullptr)) + "000"});
      }
      start = end + 1;
    }
    return SiteReplies::success({}, "上传成功");
  });
}

std::optional<std::int64_t> numberAfter(std::string_view path, std::string_view prefix) {
  if (!path.starts_with(prefix)) return std::nullopt;
  const auto rest = path.substr(prefix.size());
  // For "12.jpg" this is 2, so 12 is read; for "12" it is npos and substr takes the whole rest. A
  // path with nothing after the prefix also gives npos, hence the separate empty check.
  const auto digits = rest.find_first_not_of("0123456789");
  if (rest.empty() || digits == 0) return std::nullopt;
  return std::atoll(std::string(rest.substr(0, digits)).c_str());
}

std::optional<RawReply> storedFile(ForumSite& site, const RecordedRequest& request) {
  const auto id = numberAfter(request.path, kAttachmentPath);
  if (!id) return std::nullopt;
  const auto rows = site.db().query("SELECT content_type, data_hex FROM attachments WHERE id = ?", {*id});
  if (rows.empty()) return std::nullopt;
  return RawReply{std::string(rows.front().at("content_type").as_string()),
                  fromHex(rows.front().at("data_hex").as_string())};
}

std::optional<RawReply> drawnPicture(const RecordedRequest& request) {
  const auto seed = numberAfter(request.path, kPicturePath);
  if (!seed) return std::nullopt;
  // The cast keeps the low 32 bits, so 4294967297 draws the same picture as 1.
  return RawReply{"image/png", SitePictures::drawPng(static_cast<std::uint32_t>(*seed))};
}

}  // namespace

void registerUploadHandlers(ForumSite& site) {
  // Runs before the routes are added, since their handlers query attachments; rows already in the
  // database stay.
  createUploadTables(site.db());
  site.route("URL_SUFFIX_SEND_ATTACHMENTEX", [&site](const RecordedRequest& r) { return attachments(site, r); });
  site.route("URL_SUFFIX_UPLOAD_AVATAREX", [&site](const RecordedRequest& r) { return avatar(site, r); });
  site.route("URL_SUFFIX_SAVE_ALBUM", [&site](const RecordedRequest& r) { return fileIntoAlbum(site, r); });
  site.routeFiles(kAttachmentPath, [&site](const RecordedRequest& r) { return storedFile(site, r); });
  site.routeFiles(kPicturePath, [](const RecordedRequest& r) { return drawnPicture(r); });
}

}  // namespace forumsite
