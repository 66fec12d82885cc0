/*
 * Builds the big-photo row once and refills it for each topic it is given.
 * resetBigPhotoCellWithItem() stores the topic and its component, runs layoutBigPhotoRow and
 * spreads the result over the views. The static height function runs the same layout with the same
 * width and settings, so the two agree for the same input. The buttons act on model_, the topic
 * last set, while a like also remembers the topic it began with, so a late answer does not redraw
 * a row that has moved on.
 */
#include "topics/rows/HVTopicListBigPhotoCell.h"

#include <QPointer>

#include "api/HVShareMode.h"
#include "core/HVGlobal.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Screen.h"
#include "topics/HVTopicDetailFunctionHelper.h"
#include "topics/rows/HVBigPhotoRowLayout.h"
#include "topics/rows/HVRowViews.h"
#include "share/HVShareFerrunHelp.h"

namespace hv {

namespace {

constexpr const char* kBarText = "fr_forum_text4_flat_other_normal_color";

// No component and a component without extra parameters both arrive as null, which
// HVRowSettings::from turns into the defaults.
HVRowSettings bigPhotoSettings(const HVComponentModel* componentModel) {
  return HVRowSettings::from(componentModel ? componentModel->extParams.get() : nullptr);
}

// One picture for both states, so being selected does not change the icon.
void setBoth(ui::Button& button, const char* image) {
  const auto picture = ui::Image::named(image);
  button.setImage(picture, ui::StateNormal);
  button.setImage(picture, ui::StateSelected);
}

}  // namespace

HVTopicListBigPhotoCell::HVTopicListBigPhotoCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(reuseIdentifier) {
  const double S = ui::Screen::main().bounds().width();
  setW(S);
  auto* background = new ui::ImageView(ui::Image::named("fr_forum_bg3"));
  setBackgroundView(background);
  auto* pressed = new ui::View();
  pressed->setBackgroundColor(ui::Color::skin("fr_forum_card_bg_press_color"));
  setSelectedBackgroundView(pressed);

  // Refilling does not move the avatar, so the layout has to leave room for 42 by 42 points at 10,
  // 10.
  userIconBtn_ = new ui::Button(ui::Rect{10, 10, 42, 42});
  userIconBtn_->setCornerRadius(5);
  userIconBtn_->setClipsToBounds(true);
  userIconBtn_->addAction([this](ui::Control&) { userIconButtonCall(); }, ui::TouchUpInside);
  userName_ = makeRowLabel(16, "fr_forum_text4_normal_color");
  sexImage_ = new ui::ImageView(ui::Rect{0, 14, 16, 16});
  timeLabel_ = makeRowLabel(12, "fr_forum_text4_flat_other_normal_color");
  titleLabel_ = makeRowLabel(16, "fr_forum_text4_normal_color");
  // The height stays 0 until a topic's layout supplies the real frame.
  photoImage_ = new ui::ImageView(ui::Rect{0, 62, S, 0});
  photoImage_->setContentMode(ui::ContentMode::ScaleAspectFill);
  photoImage_->setClipsToBounds(true);
  btnBox_ = new ui::View(ui::Rect{0, 0, S, 25});
  // btnBox_ must exist by now, since the buttons and labels are added to it.
  loadButtonBox(S);
  line_ = makeContentsView("fr_forum_wire.png");
  boardNameBtn_ = new ui::Button();
  boardNameBtn_->addAction([this](ui::Control&) { boardNamebtnClick(); }, ui::TouchUpInside);
  boardNameLab_ = makeRowLabel(12, "fr_forum_text6_normal_color");
  // Taps on the name have to reach the button underneath.
  boardNameLab_->setUserInteractionEnabled(false);
  boardNameBtn_->addSubview(boardNameLab_);
  fromLab_ = makeRowLabel(12, "fr_forum_text4_other_normal_color");
  fromLab_->setText(HVLocalizedString("HV_TopicList_Cell_from"));
  fromLab_->setTextAlignment(ui::TextAlignment::Right);
  for (ui::View* v : std::initializer_list<ui::View*>{userIconBtn_, userName_, sexImage_, timeLabel_, titleLabel_,
                                                      photoImage_, btnBox_, line_, boardNameBtn_, fromLab_})
    contentView()->addSubview(v);
}

HVTopicListBigPhotoCell::~HVTopicListBigPhotoCell() = default;

// Adds the label on top of what btnBox_ already holds, so it is called after the button it belongs
// to. Touches pass through the label to that button.
ui::Label* HVTopicListBigPhotoCell::getLabelWithRect(const ui::Rect& rect) {
  auto* label = makeRowLabel(12, kBarText);
  label->setFrame(rect);
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setUserInteractionEnabled(false);
  btnBox_->addSubview(label);
  return label;
}

// The order of adding is the drawing order: background, then button, then number. The support and
// reply groups start from the left, the share group from the right edge: on a 375-point screen its
// button spans 315 to 365 and its label 338 to 363.
void HVTopicListBigPhotoCell::loadButtonBox(double S) {
  const auto back = ui::Image::named("fr_forum_ico60_n.png");
  // Keeps the icon in the left part of the 50-point button: 50 - 6 - 28 leaves 16 points for it,
  // and the number's label starts 25 points in.
  const ui::EdgeInsets insets{4, 6, 4, 28};
  supportBtn_ = new ui::Button(ui::Rect{14, 0, 50, 25});
  supportBtn_->setBackgroundImage(back, ui::StateNormal);
  supportBtn_->setBackgroundImage(back, ui::StateSelected);
  supportBtn_->addAction([this](ui::Control&) { doSupporTopic(); }, ui::TouchUpInside);
  // A view of its own rather than the button's image, so doSupporTopic() can pass it on
  // separately.
  support_ = new ui::ImageView(ui::Image::named("fr_forum_ico61_n.png"));
  support_->setFrame({6, 4, 16, 16});
  support_->setUserInteractionEnabled(false);
  supportBtn_->addSubview(support_);
  btnBox_->addSubview(supportBtn_);
  supportLabel_ = getLabelWithRect({39, 4, 25, 16});

  replybg_ = new ui::ImageView(back);
  replybg_->setFrame({74, 0, 50, 25});
  btnBox_->addSubview(replybg_);
  replyBtn_ = new ui::Button(ui::Rect{74, 0, 50, 25});
  setBoth(*replyBtn_, "fr_forum_ico62_n.png");
  replyBtn_->setImageEdgeInsets(insets);
  replyBtn_->addAction([this](ui::Control&) { doRelyTopic(); }, ui::TouchUpInside);
  btnBox_->addSubview(replyBtn_);
  replyLabel_ = getLabelWithRect({99, 4, 25, 16});

  auto* shareBg = new ui::ImageView(back);
  shareBg->setFrame({S - 60, 0, 50, 25});
  btnBox_->addSubview(shareBg);
  shareBtn_ = new ui::Button(ui::Rect{S - 60, 0, 50, 25});
  setBoth(*shareBtn_, "fr_forum_ico63_n.png");
  shareBtn_->setImageEdgeInsets(insets);
  shareBtn_->addAction([this](ui::Control&) { doShareTopic(); }, ui::TouchUpInside);
  btnBox_->addSubview(shareBtn_);
  shareLabel_ = getLabelWithRect({S - 37, 4, 25, 16});
}

// The topic is not const because the height is written into it. A height stored earlier is not
// reused: each call lays the row out again.
double HVTopicListBigPhotoCell::getBigPhotoCellHightWithItem(HVTopicModel& item,
                                                             const HVComponentModel* componentModel) {
  item.cellHight = layoutBigPhotoRow(ui::Screen::main().bounds().width(), item, bigPhotoSettings(componentModel)).height;
  return item.cellHight;
}

void HVTopicListBigPhotoCell::resetBigPhotoCellWithItem(const std::shared_ptr<HVTopicModel>& item,
                                                        const HVComponentModel* componentModel) {
  model_ = item;
  // A borrowed pointer, used again when a like ends, so the component has to outlive that use.
  modelComponent_ = componentModel;
  // Done ahead of the null check, so an avatar still loading for the last topic is dropped even
  // when there is no new one. With a null topic the views otherwise keep what they showed.
  userIconBtn_->cancelImageLoad();
  if (!item) return;
  const double S = ui::Screen::main().bounds().width();
  const auto row = layoutBigPhotoRow(S, *item, bigPhotoSettings(componentModel));
  setH(row.height);

  // An animated avatar shows its first frame.
  QPointer<ui::Button> avatar(userIconBtn_);
  // The QPointer covers a load that finishes after the button is destroyed.
  avatar->setImageWithURL(item->userAvatar.value_or(""), ui::StateNormal, ui::Image::named("fr_forum_head.png"),
                          [avatar](const ui::Image& image) {
                            if (avatar && image.isAnimated()) avatar->setImage(image.frameImage(0), ui::StateNormal);
                          });
  applyRowText(*userName_, row.name);
  sexImage_->setFrame(row.gender);
  const auto gender = genderImage(item->gender);
  sexImage_->setImage(gender ? ui::Image::named(*gender) : ui::Image());
  applyRowText(*timeLabel_, row.time);
  applyRowText(*titleLabel_, row.title);

  photoImage_->setFrame(row.picture);
  photoImage_->setHidden(!row.showsPicture);
  // With no picture to show, the empty address still cancels the last topic's load and resets the
  // view to the placeholder.
  loadRowPicture(*photoImage_, row.showsPicture ? HVxgsizeReplacingByBig(item->picPath) : std::string());
  // The width limit is 28 points less than the screen: 347 on a 375-point one.
  replaceRichLabel(textLabel_, *contentView(), row.summary, 14, "fr_forum_text3_content_normal_color", S - 28,
                   row.summaryOrigin);
  btnBox_->setFrame(row.bar);

  applyRowText(*supportLabel_, row.supports);
  supportBtn_->setHidden(!row.showsSupport);
  // A like begun for an earlier topic may still be running in this reused row. The button stays
  // off meanwhile, because the cell tracks one like at a time.
  supportBtn_->setEnabled(!liking_ || !liking_->isRunning());
  // The background and the button are separate views and must move together. Only x depends on the
  // topic; y and size stay as loadButtonBox() set them.
  replybg_->setX(row.replyButton.x());
  replyBtn_->setX(row.replyButton.x());
  applyRowText(*replyLabel_, row.replies);
  shareLabel_->setText(HVLocalizedString("HV_TopicList_Cell_share"));

  boardNameBtn_->setHidden(!row.board.shown);
  fromLab_->setHidden(!row.board.shown);
  if (row.board.shown) {
    boardNameLab_->setText(row.board.name);
    boardNameBtn_->setFrame(row.board.button);
    boardNameBtn_->setEnlargeEdge(30, 10, 40, 30);
    // Follows the button's setFrame, so the bounds are those of this topic's board name.
    boardNameLab_->setFrame(boardNameBtn_->bounds());
    fromLab_->setFrame(row.board.from);
  }
  line_->setFrame(row.line);
}

void HVTopicListBigPhotoCell::userIconButtonCall() {
  if (model_) HVNavigationHelper::HVNavigationHelperPushToUserCentWithUid(model_->userId);
}

void HVTopicListBigPhotoCell::doSupporTopic() {
  // Ignores a second tap during a running like, which also keeps liking_ from being replaced
  // before it ends.
  if (liking_ && liking_->isRunning()) return;
  // The shared pointer keeps the topic alive until the answer and identifies it: if the row shows
  // B when the like on A ends, the comparison fails and B's row is left alone.
  auto liked = model_;
  liking_ = HVTopicDetailFunctionHelper::likeTopicOfCard(liked, *supportBtn_, *support_, [this, liked] {
    if (model_ == liked) resetBigPhotoCellWithItem(liked, modelComponent_);
  });
}

void HVTopicListBigPhotoCell::doRelyTopic() {
  // A row that has no topic yet, or was reset with null, has nothing to open.
  if (!model_) return;
  HVNavigationHelper::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(
      model_->fId, model_->sourceId, model_->boardName.value_or(""), true, nullptr, nullptr);
}

void HVTopicListBigPhotoCell::doShareTopic() {
  if (!model_) return;
  HVShareMode mode;
  // Fields the topic lacks are passed on as empty text.
  mode.shareTitle = model_->title.value_or("");
  mode.shareContent = model_->subject.value_or("");
  mode.shareIcon = model_->picPath.value_or("");
  mode.shareUrl = model_->forumTopicUrl.value_or("");
  // The callback drops the outcome, as nothing in the row depends on it.
  HVShareFerrunHelp::sharedInstance().shareWebWithHVShareMode(mode, [](int, bool) {});
}

void HVTopicListBigPhotoCell::boardNamebtnClick() {
  if (!model_) return;
  HVBoardListTableItem board;
  board.boardId = model_->boardId;
  board.boardTitle = model_->boardName.value_or("");
  // Fixed values; the topic supplies only the board's id and title.
  board.hasSubBoard = false;
  board.hasContent = true;
  HVNavigationHelper::HVNavigationHelperPushToTopicListComplexWith(board, nullptr, nullptr);
}

}  // namespace hv
