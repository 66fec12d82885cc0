/*
 * Builds whole HTML pages as replies: page() escapes each line into a paragraph and passes the
 * markup to pageWithBody(), which escapes the title and heading but inserts the body as it stands.
 */
#include "SitePages.h"

namespace forumsite {

// Quotes pass through unchanged, so the result belongs between tags, not inside an attribute
// value.
std::string SitePages::htmlText(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '&':
        escaped += "&amp;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

RawReply SitePages::page(std::string_view title, const std::vector<std::string>& lines) {
  std::string body;
  for (const auto& line : lines) body += "<p>" + htmlText(line) + "</p>";
  return pageWithBody(title, body);
}

// Callers must escape any plain text in the body themselves.
RawReply SitePages::pageWithBody(std::string_view title, std::string_view body, std::string_view heading) {
  return {"text/html; charset=utf-8",
          "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + htmlText(title) +
              "</title><meta name=\"viewport\" content=\"width=device-width\"></head><body><h2>" +
              htmlText(heading.empty() ? title : heading) + "</h2>" + std::string(body) + "</body></html>"};
}

}  // namespace forumsite
