/*
 * Shows post text in an inner label with picture views laid over its image slots, and measures
 * such text without a label for callers that need only a frame or a height. Font, colour, kerning
 * and leading go straight to the inner label, whereas text and maximum width wait for updateUI.
 * That call converts the text, fits the label, sets its frame and then rebuilds the picture views.
 * Decoded table pictures, emoticon sides and the sizes behind frameWithText are kept in
 * function-local statics, shared by all labels.
 */
#include "widgets/ZLAttributedLabelEx.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ImageView.h"
#include "platform/TextLayout.h"
#include "richtext/FRUIs_EmotionDic.h"
#include "richtext/HVEmojiMarkup.h"
#include "widgets/ZLAttributedLabel.h"

namespace hv {

namespace {
bool isRemoteAddress(const std::string& source) {
  return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

// Emoticons repeat in every post; each table picture is decoded once (labels live on the main thread).
ui::Image tablePicture(const std::string& path) {
  static std::map<std::string, ui::Image> decoded;
  const auto found = decoded.find(path);
  if (found != decoded.end()) return found->second;
  // Whatever fromFile returns is kept, a null image included, so a path is read once even when it
  // gives no picture.
  return decoded.emplace(path, ui::Image::fromFile(path)).first->second;
}
}  // namespace

ZLAttributedLabelEx::ZLAttributedLabelEx() : label_(new ZLAttributedLabel(ui::Rect{0, 0, 300, 0})) {}

// Until the label is added to a view tree it belongs to this object. The QPointer reads null if
// the tree has already destroyed the label, so it is not deleted twice.
ZLAttributedLabelEx::~ZLAttributedLabelEx() {
  if (label_ && label_->superview() == nullptr) delete label_.data();
}

ZLAttributedLabel* ZLAttributedLabelEx::view() const { return label_; }

void ZLAttributedLabelEx::setFrameOrigin(ui::Point origin) {
  // Kept here as well as in the label, because updateUI writes the whole frame anew from
  // frameOrigin_.
  frameOrigin_ = origin;
  label_->setOrigin(origin);
}

const ui::Font& ZLAttributedLabelEx::font() const { return label_->font(); }
// The emoticon slots keep the side of the former font until updateUI converts the text again.
void ZLAttributedLabelEx::setFont(const ui::Font& font) { label_->setFont(font); }
void ZLAttributedLabelEx::setTextColor(const ui::Color& color) { label_->setTextColor(color); }
void ZLAttributedLabelEx::setKerning(double kerning) { label_->setKerning(kerning); }
void ZLAttributedLabelEx::setLeading(double leading) { label_->setLeading(leading); }

double ZLAttributedLabelEx::emojiSide(const ui::Font& font) {
  // Every text measured asks; pages use a handful of fonts, each measured once.
  static std::mutex mutex;
  static std::vector<std::pair<ui::Font, double>> sides;
  std::lock_guard lock(mutex);
  for (const auto& [measured, side] : sides) {
    if (measured == font) return side;
  }
  // The fraction is cut off, so a line height of 20.6 gives pictures 20 points high.
  const double side = std::trunc(ui::TextLayout::sizeOfLine("gH", font).height);
  constexpr std::size_t kFonts = 16;
  // The 17th font pushes out the one added first, however often that one was asked for.
  if (sides.size() == kFonts) sides.erase(sides.begin());
  sides.emplace_back(font, side);
  return side;
}

HVAttributedText ZLAttributedLabelEx::help2GetAttributedStringWithText(const std::string& text, const ui::Font& font) {
  return HVEmojiMarkup::attributedTextWithText(text, emojiSide(font));
}

double ZLAttributedLabelEx::heightWithText(const std::string& text, const ui::Font& font, double maxWidth) {
  return ZLAttributedLabel::fittedSize(help2GetAttributedStringWithText(text, font), font, 0, 0,
                                       {maxWidth, std::numeric_limits<double>::max()})
      .height;
}

namespace {

// A list measures each row for its height and again when the row is shown, and again on every reopening:
// the sizes of recent texts are kept, a bounded number, forgotten all at once when full.
class FittedSizes {
 public:
  template <typename Measure>
  ui::Size sizeOf(const std::string& text, const ui::Font& font, double maxWidth, double kerning, Measure measure) {
    // The lock is held while measure runs, so measure must not call sizeOf on the same object.
    // emojiSide, which it reaches, locks a mutex of its own.
    std::lock_guard lock(mutex_);
    auto& entries = sizes_[text];
    for (const auto& entry : entries) {
      if (entry.maxWidth == maxWidth && entry.kerning == kerning && entry.font == font) return entry.size;
    }
    const ui::Size size = measure();
    // The lookup above has already inserted the new text, so the 513th text brings the count over
    // the limit. Clearing the map destroys what entries refers to, hence the fresh lookup for
    // storing. Only texts are counted, not their entries per font, width and kerning.
    if (sizes_.size() > kTexts) {
      sizes_.clear();
      sizes_[text].push_back({font, maxWidth, kerning, size});
    } else {
      entries.push_back({font, maxWidth, kerning, size});
    }
    return size;
  }

 private:
  static constexpr std::size_t kTexts = 512;
  struct Entry {
    ui::Font font;
    double maxWidth;
    double kerning;
    ui::Size size;
  };
  std::mutex mutex_;
  std::unordered_map<std::string, std::vector<Entry>> sizes_;
};

}  // namespace

ui::Rect ZLAttributedLabelEx::frameWithText(const std::string& text, const ui::Font& font, ui::Point origin,
                                            double maxWidth, double kerning) {
  // The origin is left out of the key because it does not change the size. Leading is left out
  // because it is fixed below, so the result matches updateUI only for a label that still has the
  // default leading.
  static FittedSizes sizes;
  return {origin, sizes.sizeOf(text, font, maxWidth, kerning, [&] {
            return ZLAttributedLabel::fittedSize(help2GetAttributedStringWithText(text, font), font,
                                                 ZLAttributedLabel::kDefaultLeading, kerning,
                                                 {maxWidth, std::numeric_limits<double>::max()});
          })};
}

void ZLAttributedLabelEx::updateUI() {
  label_->setAttString(help2GetAttributedStringWithText(text_, label_->font()));
  // The frame must be set before the pictures are placed, since the label's height decides which
  // slots get a rectangle.
  const ui::Size size = label_->fitWithin({maxWidth_, std::numeric_limits<double>::max()});
  label_->setFrame(ui::Rect{frameOrigin_, size});
  placeImageViews();
}

// One picture view per slot: remote pictures (http and https only) through the image cache, local ones only
// from the emoticon table; any other source leaves its slot empty.
void ZLAttributedLabelEx::placeImageViews() {
  // Every subview goes, not just pictures, so a view added to the label by other code would not
  // outlast updateUI.
  for (ui::View* old : label_->subviews()) {
    old->removeFromSuperview();
    old->deleteLater();
  }
  const auto& table = FRUIs_EmotionDic::sharedFRUIs_EmotionDic();
  for (const auto& info : label_->imageInfoArr()) {
    ui::ImageView* view = nullptr;
    if (isRemoteAddress(info.fileName)) {
      view = new ui::ImageView(info.rect);
      view->setImageWithURL(info.fileName);
    } else if (table.isTablePicture(info.fileName)) {
      const ui::Image picture = tablePicture(info.fileName);
      // A table picture that is null leaves view unset, and its slot stays blank like that of an
      // unknown source.
      if (!picture.isNull()) view = new ui::ImageView(picture);
    }
    if (view == nullptr) continue;
    view->setFrame(info.rect);
    view->setContentMode(ui::ContentMode::ScaleToFill);
    label_->addSubview(view);
    label_->bringSubviewToFront(view);
  }
}

}  // namespace hv
