// The bare counterpart of a topic list's cold start, nothing of the client in it: a Qt window shown, one libcurl
// POST of the list's request, a Boost.JSON parse of the reply, and its first frame drawn at the screen's scale with
// each topic's title where a row would be until the window is full (rows are text: the first text drawn loads the
// fonts, which a start to drawn rows cannot skip). Arguments: the list's address and its form body. Exits 0 when
// the reply held a list.
#include <curl/curl.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <boost/json.hpp>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

std::size_t collect(char* data, std::size_t size, std::size_t count, void* sink) {
  static_cast<std::string*>(sink)->append(data, size * count);
  return size * count;
}

// The list's topics, or nothing when the reply held none.
std::optional<boost::json::value> fetchAndParse(const char* address, const char* form) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  std::string reply;
  curl_easy_setopt(curl.get(), CURLOPT_URL, address);
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, form);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "127.0.0.1");
  if (curl_easy_perform(curl.get()) != CURLE_OK) return std::nullopt;
  boost::system::error_code error;
  auto value = boost::json::parse(reply, error);
  if (error || !value.is_object() || !value.as_object().contains("list")) return std::nullopt;
  return value;
}

void drawTitles(QImage& frame, const boost::json::value& reply, int width, int height) {
  QPainter painter(&frame);
  painter.setFont(QFont("Sans", 16));
  double y = 0;
  for (const auto& topic : reply.at("list").as_array()) {
    if (y > height) break;
    const auto* title = topic.is_object() ? topic.as_object().if_contains("title") : nullptr;
    if (title && title->is_string()) {
      const auto& text = title->get_string();
      painter.drawText(QRectF(12, y + 12, width - 24, 40), Qt::TextWordWrap,
                       QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    }
    y += 80;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  QApplication app(argc, argv);
  QWidget window;
  window.resize(320, 568);
  window.setAutoFillBackground(true);
  window.show();
  QCoreApplication::processEvents();
  const auto listed = fetchAndParse(argv[1], argv[2]);
  if (!listed) std::_Exit(1);
  QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
  window.render(&frame);
  drawTitles(frame, *listed, window.width(), window.height());
  std::_Exit(0);
}
