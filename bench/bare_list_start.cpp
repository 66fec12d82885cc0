// The bare counterpart of a topic list's cold start, nothing of the client in it: a Qt window shown and its
// first frame drawn at scale 2, one libcurl POST of the list's request and a Boost.JSON parse of the reply.
// Arguments: the list's address and its form body. Exits 0 when the reply held a list.
#include <curl/curl.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <boost/json.hpp>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::size_t collect(char* data, std::size_t size, std::size_t count, void* sink) {
  static_cast<std::string*>(sink)->append(data, size * count);
  return size * count;
}

bool fetchAndParse(const char* address, const char* form) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  std::string reply;
  curl_easy_setopt(curl.get(), CURLOPT_URL, address);
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, form);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "127.0.0.1");
  if (curl_easy_perform(curl.get()) != CURLE_OK) return false;
  boost::system::error_code error;
  const auto value = boost::json::parse(reply, error);
  return !error && value.is_object() && value.as_object().contains("list");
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
  QImage frame(window.size() * 2, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2);
  window.render(&frame);
  const bool listed = fetchAndParse(argv[1], argv[2]);
  std::_Exit(listed ? 0 : 1);
}
