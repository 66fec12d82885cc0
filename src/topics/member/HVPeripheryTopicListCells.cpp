/*
 * Builds and fills the rows of the nearby topics in two looks that share one set of labels. Each
 * cell constructor sets up its own background, then hands a parent view and a content width to
 * HVPeripheryTopicRowParts, which creates the labels and picture there. When a row is filled, the
 * cell passes the topic on to those parts, which measure the texts and place them again. Widths
 * come from the screen when the cell is constructed and are kept for later refills.
 */
#include "topics/member/HVPeripheryTopicListCells.h"

#include <cmath>

#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "platform/Screen.h"
#include "topics/rows/HVRowSettings.h"
#include "topics/rows/HVRowViews.h"

namespace hv {

namespace {

// Rounded to whole points, so the card width taken from it (w - 10) is whole as well.
double peripheryScreenWidth() { return std::round(ui::Screen::main().bounds().width()); }

ui::Label* otherLabel(double points) { return makeRowLabel(points, "fr_forum_text4_other_normal_color"); }

// An absent field, or one that textIfPresent gives no text for, becomes an empty string, so the
// labels of a reused row are overwritten rather than left with old text.
std::string peripheryText(const std::optional<boost::json::value>& value) {
  return value ? textIfPresent(&*value).value_or("") : "";
}

}  // namespace

HVPeripheryTopicRowParts::HVPeripheryTopicRowParts(ui::View& parent, double width) : width_(width) {
  titleLabel = makeRowLabel(16, "fr_forum_text4_normal_color");
  titleLabel->setFrame({7, 7, 0, 0});
  auto* pin = new ui::ImageView(ui::Rect{7, 59, 11, 14});
  pin->setImage(ui::Image::named("fr_forum_ico8_n.png"));
  locationLabel = otherLabel(12);
  locationLabel->setFrame({23, 59, 200, 14});
  countLabel = otherLabel(12);
  countLabel->setFrame({0, 59, 200, 14});
  userNameLabel = otherLabel(12);
  userNameLabel->setFrame({0, 59, width, 14});
  userNameLabel->setTextAlignment(ui::TextAlignment::Center);
  descLabel = otherLabel(14);
  descLabel->setFrame({7, 0, 0, 0});
  descLabel->setNumberOfLines(1);
  imageView = new ui::ImageView(ui::Rect{width - 67, 7, 60, 50});
  imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
  imageView->setClipsToBounds(true);
  for (ui::View* v : std::initializer_list<ui::View*>{titleLabel, pin, locationLabel, countLabel, userNameLabel,
                                                      descLabel, imageView})
    parent.addSubview(v);
}

void HVPeripheryTopicRowParts::setItems(const HVSurroundTopicModel& topic) {
  const std::string picture = peripheryText(topic.picPath);
  // A refilled row forgets the picture of the topic it showed before.
  imageView->setHidden(picture.empty());
  if (picture.empty()) {
    imageView->cancelImageLoad();
    imageView->setImage({});
  } else {
    loadRowPicture(*imageView, HVxgsizeReplacingBySmall(picture));
  }
  // With a picture the text stops 5 pt short of it: at width 320 the title runs from 7 to 248 and
  // the picture starts at 253. Without one, 7 pt stay free on both sides.
  const double titleWidth = width_ - (picture.empty() ? 14 : 79);
  titleLabel->setText(peripheryText(topic.title));
  titleLabel->setNumberOfLines(1);
  // Measured after the text and the single-line limit are set, since the summary's top and height
  // below depend on this value.
  const double titleHeight = titleLabel->sizeThatFits({10000, 10000}).height;
  titleLabel->setFrame({7, 7, titleWidth, titleHeight});
  locationLabel->setText(HVLocalizedString("periphery_loaction_text") + topic.distance.value_or("") +
                         HVLocalizedString("periphery_loaction_text2"));
  countLabel->setText(peripheryText(topic.replies) + "/" + peripheryText(topic.hits));
  // The width must be fitted before x is set, because x is counted back from the right margin
  // using that width.
  countLabel->setW(countLabel->sizeThatFits({200, 14}).width);
  countLabel->setX(width_ - 7 - countLabel->w());
  userNameLabel->setText(peripheryText(topic.userNickName));
  // The summary fills what the title leaves above the bottom row at 59: a title 19 high ends at
  // 26, and 66 - 19 - 14 = 33 brings the summary down to 59.
  descLabel->setFrame({7, titleLabel->bottom(), titleWidth, 66 - titleHeight - 14});
  descLabel->setText(peripheryText(topic.subject));
}

HVPeripheryTopicListCardCell::HVPeripheryTopicListCardCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(reuseIdentifier) {
  const double w = peripheryScreenWidth(), B = w - 10;
  setFrame({0, 0, w, 85});
  setBackgroundColor({});
  // Each call makes a new holder, as the normal and the pressed background are separate views. The
  // image sits 5 pt inside its holder.
  const auto card = [B](const char* image) {
    auto* holder = new ui::View();
    auto* view = new ui::ImageView(ui::Rect{5, 5, B, 80});
    view->setImage(stretchableImage(image));
    holder->addSubview(view);
    return holder;
  };
  setSelectedBackgroundView(card("fr_forum_card_bg2_h.png"));
  setBackgroundView(card("fr_forum_card_bg2.png"));
  // Gets no image here: it places the content at the same offset as the card drawn by the
  // background views. The box inside starts at 0, so the parts are laid out for B, not for the
  // screen width.
  auto* cardBgImage = new ui::ImageView(ui::Rect{5, 5, B, 80});
  auto* contentBox = new ui::View(ui::Rect{0, 0, B, 80});
  cardBgImage->addSubview(contentBox);
  contentView()->addSubview(cardBgImage);
  parts_ = std::make_unique<HVPeripheryTopicRowParts>(*contentBox, B);
}

HVPeripheryTopicListViewCell::HVPeripheryTopicListViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(reuseIdentifier) {
  const double S = peripheryScreenWidth();
  setFrame({0, 0, S, 80});
  setBackgroundView(new ui::ImageView(ui::Image::named("fr_forum_bg3")));
  auto* pressed = new ui::View();
  pressed->setBackgroundColor(ui::Color::skin("fr_forum_card_bg_press_color"));
  setSelectedBackgroundView(pressed);
  parts_ = std::make_unique<HVPeripheryTopicRowParts>(*contentView(), S);
  const double t = hairline(S);
  auto* wire = makeContentsView("fr_forum_wire.png");
  // The divider's lower edge lands on the row's bottom at 80, whatever the hairline's thickness.
  wire->setFrame({0, 80 - t, S, t});
  addSubview(wire);
}

}  // namespace hv
