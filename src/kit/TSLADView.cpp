/*
 * Shows the ads of one position and acts on touches. A show call stores the style and position,
 * registers with the manager as an observer and then requests; the answer arrives during that
 * request, and the first one for the position is kept and laid out ad by ad. Each layout method
 * places its views below what is there and grows this view's frame, passing positions on through a
 * shared Layout. Click handlers carry only an ad's aid, which is looked up in the kept list and
 * leads to a landing page, the browser or a call. Showing and clicking also send the ad's tracking
 * requests.
 */
#include "kit/TSLADView.h"

#include <algorithm>

#include "api/kit/TSLADStringHelper.h"
#include "api/kit/TSLHttpClientUtil.h"
#include "api/kit/TSLInvocationOperation.h"
#include "core/HVGlobal.h"
#include "kit/TSLADManager.h"
#include "kit/TSLADWebViewController.h"
#include "platform/AlertView.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/DelayedCall.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextLayout.h"

namespace hv {
namespace {

double screenWidth() { return ui::Screen::main().bounds().width(); }
double lineHeight(const std::string& text, double size) {
  return ui::TextLayout::sizeOfLine(text, ui::Font::systemFont(size)).height;
}
double lineWidth(const std::string& text, double size) {
  return ui::TextLayout::sizeOfLine(text, ui::Font::systemFont(size)).width;
}

ui::Color normalColor() { return ui::Color::skin("fr_forum_text4_normal_color"); }
ui::Color descriptionColor() { return ui::Color::skin("fr_forum_text4_desc_normal_color"); }

ui::Label* addLabel(ui::View* parent, const ui::Rect& frame, const std::string& text, double size,
                    const ui::Color& color, int lines) {
  auto* label = new ui::Label(frame);
  label->setText(text);
  label->setFont(ui::Font::systemFont(size));
  label->setTextColor(color);
  label->setNumberOfLines(lines);
  parent->addSubview(label);
  return label;
}

ui::ImageView* addImage(ui::View* parent, const ui::Rect& frame, const std::string& name) {
  auto* image = new ui::ImageView(frame);
  image->setImage(ui::Image::named(name));
  parent->addSubview(image);
  return image;
}

// Aspect fill lets a picture of another ratio run past its frame, so clipping is needed to keep it
// off its neighbours.
ui::ImageView* addPicture(ui::View* parent, const ui::Rect& frame, const TSLADModel& ad) {
  auto* picture = new ui::ImageView(frame);
  picture->setContentMode(ui::ContentMode::ScaleAspectFill);
  picture->setClipsToBounds(true);
  picture->setImageWithURL(TSLADStringHelper::formatImageURLWithPath(ad.pu, ad.dt));
  parent->addSubview(picture);
  return picture;
}

// Only what a dialler takes: digits, "+", "-" and spaces; anything else refuses the number.
std::optional<std::string> dialableNumber(const std::string& tel) {
  // The character is taken as unsigned char because isdigit is undefined for negative values,
  // which non-ASCII bytes can be.
  const bool plain = std::all_of(tel.begin(), tel.end(),
                                 [](unsigned char c) { return std::isdigit(c) || c == '+' || c == '-' || c == ' '; });
  // all_of is true for an empty string, so a missing number needs its own test.
  if (!plain || isEmpty(std::string_view(tel))) return std::nullopt;
  return tel;
}

// The store address of a download ad, which opens in the browser: only an http or https address.
bool isWebAddress(const std::string& address) {
  // The comparison is case-sensitive and looks at the prefix alone, so an address with leading
  // spaces is refused.
  return address.starts_with("http://") || address.starts_with("https://");
}

}  // namespace

// What one answer's layout shares across its ads: the view's width and origin read once, the container
// that text and image ads share, the running bottom and the offset along the row.
struct TSLADView::Layout {
  // b is the edge from which the next block is placed, offset the left edge of the next ad in a
  // shared row, and iw the width of one ad in it.
  double w = 0, x = 0, y = 0, b = 0, offset = 0, iw = 0;
  // Search ads use it too. The other layouts add a container of their own and leave this one
  // without a frame.
  ui::View* c0 = nullptr;
};

// Returning null declines the touch, so it goes on to the page underneath, while the flag
// remembers that it happened. The flag stays set until webViewShouldStartLoad clears it.
ui::View* HVADActionView::hitTest(ui::Point point) {
  if (pointInside(point)) isClick = true;
  return nullptr;
}

// The controller is held weakly, so this view does not keep its own screen alive.
TSLADView::TSLADView(std::weak_ptr<ui::ViewController> target) : parentController_(std::move(target)) {}

// The registered callback captures a bare this, so it must be removed before the view is gone.
TSLADView::~TSLADView() { TSLADManager::sharedInstance().removeObserver(this); }

// The big image layout reads these values while the answer is handled, so they must be set before
// the show call.
void TSLADView::setPaddingHeight(double paddingHeight, double paddingWidth) {
  paddingHeight_ = paddingHeight;
  paddingWidth_ = paddingWidth;
}

void TSLADView::observe() {
  TSLADManager::sharedInstance().addObserver(this, [this](const TSLADAnswer& answer) { observeAdWithAction(answer); });
}

// The style and position must be stored before the request: the answer comes back inside it, and
// would otherwise be compared with the old position and dropped.
void TSLADView::showAdWithPosition(int position, int uiStyle, const std::optional<std::string>& tag) {
  adUIStyle_ = uiStyle;
  adPosition_ = position;
  observe();
  TSLADManager::sharedInstance().getAdWithPosition(position, tag);
}

void TSLADView::showAdGroupWithPosition(int position, int uiStyle) {
  adUIStyle_ = uiStyle;
  adPosition_ = position;
  observe();
  TSLADManager::sharedInstance().getAdGroupWithPosition(position);
}

// Positions that are not given become 0 and those after the third are ignored: {5, 7} asks for 5,
// 7 and 0. The answer is matched against the first one.
void TSLADView::showAdGroupWithPositionArray(const std::vector<int>& positions) {
  const auto at = [&positions](std::size_t i) { return i < positions.size() ? positions[i] : 0; };
  adUIStyle_ = 0;
  adPosition_ = at(0);
  observe();
  TSLADManager::sharedInstance().getAdGroupWithPosition(at(0), at(1), at(2));
}

void TSLADView::observeAdWithAction(const TSLADAnswer& answer) {
  // The manager broadcasts every answer to all observers, so other positions are skipped here.
  // Once an answer is kept, later ones are ignored, which leaves the views and the list the clicks
  // rely on in step.
  if (answer.ADPosition != adPosition_ || adArray_) return;
  // An empty answer is kept as well, so a view hidden for lack of ads stays hidden when a later
  // answer comes.
  adArray_ = answer.ADArray;
  if (adArray_->empty()) {
    setHidden(true);
    return;
  }
  setHidden(false);
  render(*adArray_);
}

// Needs at least one ad, since the first one's type decides whether the row is shared.
void TSLADView::render(const TSLADList& ads) {
  Layout layout;
  // These are read before any layout runs, because the layout methods set this view's frame to the
  // screen width and mostly move its origin to 0.
  layout.w = bounds().width();
  layout.x = x();
  layout.y = y();
  const int firstDt = ads.front()->dt;
  const bool shared = firstDt == kkADDTShortText || firstDt == kkADDTShortImage;
  // Short texts and short images share the row equally: two of them in a width of 320 get 160
  // each.
  layout.iw = shared ? layout.w / static_cast<double>(ads.size()) : layout.w;
  layout.c0 = new ui::View();
  addSubview(layout.c0);
  layout.b = layout.y;
  for (const auto& ad : ads) {
    switch (ad->dt) {
      case kkADDTLongText:
      case kkADDTShortText:
        layoutText(*ad, layout);
        break;
      case kkADDTLongImage:
      case kkADDTShortImage:
        layoutImage(*ad, layout);
        break;
      case kkADDTLinkText:
        layoutLinkText(*ad, layout);
        break;
      case kkADDTImageOrText:
        layoutImageOrText(*ad, layout);
        break;
      case kkADDTSearch:
        adUIStyle_ == 1 ? layoutSearchCard(*ad, layout) : layoutSearch(*ad, layout);
        break;
      case kkADDTWebBanner:
      case kkADDTWebList:
      case kkADDTWebContent:
        layoutWeb(*ad, layout);
        break;
      case kkADDTBigImageList:
        layoutBigImageList(*ad, layout);
        break;
      default:
        break;
    }
    // The show tracks go out at layout time; marks on the tracks stop them from being sent twice.
    exposureWithAdModel(*ad, TSLADTracksModel::kShow);
  }
}

// Makes a view report clicks for one ad and returns the same view, so the call can be nested in
// addSubview. A button gets an action; any other view gets a tap recogniser and has interaction
// switched on.
ui::View* TSLADView::clickable(ui::View* view, std::int64_t aid) {
  if (auto* button = dynamic_cast<ui::Button*>(view)) {
    button->addAction([this, aid](ui::Control&) { onclickAdItem(aid); }, ui::TouchUpInside);
  } else {
    view->setUserInteractionEnabled(true);
    new ui::TapGestureRecognizer(view, [this, aid](ui::GestureRecognizer&) { onclickAdItem(aid); });
  }
  return view;
}

ui::View* TSLADView::addBadge(ui::View* parent, const std::string& image, const ui::Rect& imageFrame,
                              const ui::Rect& labelFrame) {
  // The image is added first so that the text lies on top of it.
  addImage(parent, imageFrame, image);
  auto* label =
      addLabel(parent, labelFrame, HVLocalizedString("ad_view_item_text_pop"), 12, ui::Color::fromWhite(1), 1);
  label->setTextAlignment(ui::TextAlignment::Center);
  return label;
}

void TSLADView::layoutText(const TSLADModel& ad, Layout& layout) {
  // A new row starts at the current height, while later short texts keep the first one's edge.
  // With two in an empty view of width 320, the first sets b to 0 and the height to 35; the second
  // goes to offset 160 with b still 0. Reading the height again would push the row down to 35.
  if (ad.dt == kkADDTLongText || layout.offset == 0) layout.b = h();
  const double b = layout.b;
  setFrame({0, 0, screenWidth(), b + 35});
  layout.c0->setFrame({layout.x, b == 0 ? 0 : b + 5, layout.w, 35});
  layout.c0->setContentsImage(ui::Image::named("fr_ad_line"));
  auto* button = new ui::Button({layout.offset, 0, layout.iw, 35});
  button->setTitle(ad.tx);
  button->setTitleColor(ui::Color::fromWhite(1));
  button->titleLabel()->setFont(ui::Font::systemFont(16));
  layout.c0->addSubview(clickable(button, ad.aid));
  addImage(layout.c0, {layout.c0->width() - 32, 0, 32, 11}, "fr_ad_img");
  layout.offset += layout.iw;
}

void TSLADView::layoutImage(const TSLADModel& ad, Layout& layout) {
  // As with short texts, only the first image of a shared row takes the current height as its top.
  if (ad.dt == kkADDTLongImage || layout.offset == 0) layout.b = h();
  const double b = layout.b;
  // Keeps a banner's ratio of 320 to 50: a width of 384 gives a height of 60.
  const double picture = width() / 320 * 50;
  // The gap of 5 is added only when something lies above. With b at 50 and a picture of 50, the
  // row starts at 55 and the view becomes 105 high.
  setFrame({0, 0, screenWidth(), b + (b == 0 ? 0 : 5) + picture});
  setBackgroundColor(ui::Color());
  layout.c0->setFrame({layout.x, b == 0 ? 0 : b + 5, layout.w, picture});
  addPicture(layout.c0, {layout.offset, 0, layout.iw, picture}, ad);
  // An untitled button laid over the picture takes the touches.
  layout.c0->addSubview(clickable(new ui::Button({layout.offset, 0, layout.iw, picture}), ad.aid));
  addImage(layout.c0, {layout.c0->width() - 32, 0, 32, 11}, "fr_ad_img");
  layout.offset += layout.iw;
}

void TSLADView::layoutLinkText(const TSLADModel& ad, Layout& layout) {
  // The height comes from a sample word, so the box has room for two lines whatever the ad's text
  // is. With a line of 20 in an empty view, the box runs from 5 to 45, and a second link would
  // start at 50.
  const double l = lineHeight("test", 16);
  const double h0 = h();
  setFrame({0, 0, screenWidth(), 2 * l + 5 + h0});
  layout.b = h0;
  auto* container = new ui::View({layout.x, layout.b + 5, layout.w, 2 * l});
  container->addSubview(clickable(new ui::Button({0, 0, container->width(), 2 * l}), ad.aid));
  addBadge(container, "fr_ad_img3", {0, (2 * l - 15) / 2, 28, 15}, {0, (2 * l - 15) / 2, 26, 15});
  addLabel(container, {30, 0, layout.w - 30, 2 * l}, ad.tx, 16, ui::Color::fromHexString("#54a9e3"), 2);
  addSubview(container);
}

void TSLADView::layoutImageOrText(const TSLADModel& ad, Layout& layout) {
  const double h0 = h();
  const double t16 = lineHeight(ad.tx, 16);
  // The 85 is a gap of 5 and a card of 80, so cards stack downwards as each one reads the height
  // left by the last.
  setFrame({0, 0, screenWidth(), h0 + 85});
  layout.b = h0;
  auto* container = new ui::View({layout.x, layout.b + 5, layout.w, 80});
  addSubview(container);
  const double cw = container->width();
  container->addSubview(clickable(new ui::Button({0, 0, cw, 80}), ad.aid));
  auto* card = addImage(container, {0, 0, cw, 80}, "fr_forum_card_bg2");
  card->setImage(ui::Image::named("fr_forum_card_bg2").stretchable(10, 10));
  // The card and the picture lie above the button, so they must not take touches or the button
  // would get none.
  card->setUserInteractionEnabled(false);
  addPicture(container, {10, 10, 60, 60}, ad)->setUserInteractionEnabled(false);
  // The 108 is 80 for the picture side on the left and 28 for the badge on the right. With a title
  // line of 20, the description fills 30 to 70 and ends level with the picture.
  addLabel(container, {80, 10, cw - 108, t16}, ad.tx, 16, normalColor(), 1);
  addLabel(container, {80, 10 + t16, cw - 108, 60 - t16}, ad.tx, 14, descriptionColor(), 2);
  addBadge(container, "fr_ad_img4", {cw - 29, 10, 28, 15}, {cw - 25, 10, 25, 15});
}

void TSLADView::layoutSearch(const TSLADModel& ad, Layout& layout) {
  // The action bar is there for a download ad or one with a phone number. It takes 34 below the
  // upper 70, hence 104 in all; without it the height is 80.
  const bool bar = ad.gt == kkADGTDownload || !isEmpty(std::string_view(ad.tel));
  const double v = bar ? 104 : 80;
  const double b = layout.b;
  setFrame({0, bar ? 0 : layout.y, screenWidth(), b + v});
  ui::View* c0 = layout.c0;
  c0->setFrame({layout.x, b, layout.w, v});
  c0->setBackgroundColor(ui::Color::fromWhite(1));
  const double t16 = lineHeight(ad.tx, 16);
  // The button stops at 70, so it does not cover the download and call buttons that start there.
  c0->addSubview(clickable(new ui::Button({0, 0, c0->width(), 70}), ad.aid));
  addPicture(c0, {layout.w - 70, 10, 60, 60}, ad);
  addLabel(c0, {38, 10, c0->width() - 108, t16}, ad.tx, 16, normalColor(), 1);
  addLabel(c0, {10, 10 + t16, c0->width() - 80, 60 - t16}, ad.tx, 14, descriptionColor(), 2);
  addBadge(c0, "fr_ad_img5", {0, 10, 28, 15}, {0, 10, 26, 15});
  if (bar) addSearchActions(ad, c0, 70, c0->width());
  addImage(c0, {0, v - 0.5, c0->width(), 0.5}, "fr_forum_wire");
}

void TSLADView::layoutSearchCard(const TSLADModel& ad, Layout& layout) {
  const bool bar = ad.gt == kkADGTDownload || !isEmpty(std::string_view(ad.tel));
  const double t2 = 2 * lineHeight(ad.tx, 14);
  // The picture is half as high as it is wide, and takes no height when the ad has none. With a
  // width of 320 and an indent of 10 it is 280 by 140.
  const double ih = isEmpty(std::string_view(ad.pu)) ? 0 : (width() - 2 * layout.x - 20) / 2;
  // The 60 is a header of 40, a gap of 10 below the picture and 10 below the text. With a picture
  // of 140 and text of 34, ch is 234, which is also where the bar is placed: 34 + 150 + 50. The
  // bar brings the total to 268.
  const double ch = ih + 60 + t2;
  const double total = bar ? ch + 34 : ch;
  const double b = layout.b;
  setFrame({0, 0, screenWidth(), b + total});
  ui::View* c0 = layout.c0;
  c0->setFrame({layout.x, b, layout.w, total});
  const double cw = c0->width();
  c0->addSubview(clickable(new ui::Button({0, 0, cw, ch + 34}), ad.aid));
  auto* card = addImage(c0, {0, 0, cw, total}, "fr_forum_card_bg2");
  card->setImage(ui::Image::named("fr_forum_card_bg2").stretchable(10, 10));
  auto* header = new ui::View({0, 0, cw, 40});
  c0->addSubview(header);
  addLabel(header, {10, 0, cw - 38, 40}, ad.tx, 16, normalColor(), 1);
  addBadge(header, "fr_ad_img4", {cw - 29, 10, 28, 15}, {cw - 25, 10, 25, 15});
  auto* holder = new ui::View({0, 40, cw, ih == 0 ? 0 : ih + 10});
  c0->addSubview(holder);
  addPicture(holder, {10, 0, holder->width() - 20, ih}, ad);
  addLabel(c0, {10, holder->height() + 40, cw - 20, t2}, ad.tx, 14, descriptionColor(), 2);
  if (!bar) return;
  auto* barView = new ui::View({0, t2 + holder->height() + 50, cw, 34});
  c0->addSubview(barView);
  addImage(barView, {0, 0, cw, 0.5}, "fr_forum_wire");
  addSearchActions(ad, barView, 0, cw);
}

// The download and call buttons of a search ad, at y in `bar` (icons 8 below, separator 10 below).
void TSLADView::addSearchActions(const TSLADModel& ad, ui::View* bar, double y, double width) {
  // With both actions each gets half the bar, and a single one gets its full width. For a width of
  // 320, half is 159.5: the separator stands there, the call button starts at 160, and the icons
  // are at 30 and 189.5. A lone icon is at 80.
  const bool download = ad.gt == kkADGTDownload;
  const bool phone = !isEmpty(std::string_view(ad.tel));
  const double half = width / 2 - 0.5;
  const auto addAction = [&](const ui::Rect& frame, double iconX, const char* icon, const char* text,
                             void (TSLADView::*action)(std::int64_t)) {
    auto* button = new ui::Button(frame);
    // The click handler runs long after this method has returned, so it takes copies of the aid
    // and the action and no reference to the ad.
    const std::int64_t aid = ad.aid;
    button->addAction([this, aid, action](ui::Control&) { (this->*action)(aid); }, ui::TouchUpInside);
    bar->addSubview(button);
    // The icon and the label lie over the button, so their interaction is off and touches reach
    // it.
    addImage(bar, {iconX, y + 8, 17, 17}, icon)->setUserInteractionEnabled(false);
    auto* label = addLabel(bar, frame, HVLocalizedString(text), 14, normalColor(), 1);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setUserInteractionEnabled(false);
  };
  if (download) {
    addAction(phone ? ui::Rect{0, y, half, 34} : ui::Rect{0, y, width, 34}, phone ? 30 : 80, "fr_ad_button1_h",
              "ad_view_item_text_download", &TSLADView::onclickDownloadAdItem);
    if (phone) addImage(bar, {half, y + 10, 0.5, 13}, "fr_forum_wire");
  }
  if (phone) {
    addAction(download ? ui::Rect{width / 2, y, width / 2, 34} : ui::Rect{0, y, width, 34}, download ? half + 30 : 80,
              "fr_ad_button2_h", "ad_view_item_text_phone", &TSLADView::onclickPhoneAdItem);
  }
}

void TSLADView::layoutBigImageList(const TSLADModel& ad, Layout& layout) {
  const double pw = paddingWidth_, ph = paddingHeight_;
  // The height depends on the measured texts, so view and container start at 0 and get their real
  // height at the end.
  setFrame({0, 0, screenWidth(), 0});
  auto* container = clickable(new ui::View({layout.x, layout.b, layout.w, 0}), ad.aid);
  addSubview(container);
  const double ow = container->width();
  addImage(container, {ow - 24 - pw, ph, 24, 12}, "fr_ad_img6.png");
  // The title's width leaves room for three paddings, at the left, before the mark and at the
  // right, and for the mark's 24.
  auto* title = addLabel(container, {pw, ph, ow - 3 * pw - 24, lineHeight(ad.tx, 16)}, ad.tx, 16, normalColor(), 1);
  const double inner = ow - 2 * pw;
  auto* picture = addPicture(container, {pw, title->bottom() + 5, inner, inner * 0.3}, ad);
  const double one = lineHeight(ad.de, 14);
  // The description gets a second line only when it is too wide for one, and never a third. For an
  // inner width of 300, a text of 250 takes one line, and texts of 450 or 900 take two.
  const double d = lineWidth(ad.de, 14) > inner ? 2 * one : one;
  auto* description = addLabel(container, {pw, picture->bottom() + 5, inner, d}, ad.de, 14, descriptionColor(), 2);
  // Worked through with both paddings 10, a container of 320, a title line of 20 and a description
  // line of 17: the picture runs from 35 to 125, the description from 130 to 147, and the total is
  // 157.
  const double total = description->bottom() + ph;
  setH(total);
  container->setH(total);
}

// A web page in a frame of the ad's ratio, clipped to its top; a clear overlay marks touches on it.
void TSLADView::layoutWeb(const TSLADModel& ad, Layout& layout) {
  // The ratio divides the width, so a missing or negative one is replaced by 1, giving a square. A
  // width of 320 with a ratio of 4 gives a height of 80.
  const double ratio = ad.ratio > 0 ? ad.ratio : 1;
  const double h0 = h();
  setFrame({0, 0, screenWidth(), h0});
  setBackgroundColor(ui::Color());
  const double w = layout.w;
  ui::Rect frame;
  // A list ad is inset by 2 on each side from the starting edge; the other web ads go 5 below the
  // present height.
  if (ad.dt == kkADDTWebList) {
    frame = {layout.x + 2, layout.b + 2, w - 4, w / ratio};
  } else {
    layout.b = h0;
    frame = {layout.x, layout.b + 5, w, w / ratio};
  }
  auto* container = new ui::View(frame);
  addSubview(container);
  auto* scroll = new ui::ScrollView({0, 0, frame.width(), frame.height()});
  scroll->setBounces(false);
  scroll->setClipsToBounds(true);
  container->addSubview(scroll);
  setH(ad.dt == kkADDTWebList ? frame.height() + 5 : frame.maxY() + 1 + h0);
  // The page starts at its container's edge: shifted left by the view's indent, its first letters were cut.
  // The page is made once the ad is on screen, the engine readied then: a row only measured, or never on screen,
  // costs neither.
  auto* web = new ui::WebView({0, 0, scroll->width(), 480}, ui::WebPageStart::WhenShown);
  web->setBounces(false);
  web->setScrollEnabled(false);
  web->setPageBackgroundColor(ui::Color());
  // The delegate is set before loading starts, so the first request passes webViewShouldStartLoad
  // too.
  web->setDelegate(this);
  scroll->addSubview(web);
  // Any other address leaves the frame empty, though its space is still taken.
  if (isWebAddress(ad.adu)) web->loadRequest(ad.adu);
  actionView_ = new HVADActionView(frame);
  actionView_->setAlpha(0.5);
  // Added last and with the same frame, the overlay lies above the page and so sees a touch first.
  addSubview(actionView_);
}

// After a touch on the ad, the page's next navigation opens the landing page instead; only web pages load.
bool TSLADView::webViewShouldStartLoad(ui::WebView&, const std::string& url, ui::WebViewNavigationType) {
  // The copy without spaces is only for the checks; the landing page gets the address as it came.
  std::string compact = url;
  std::erase(compact, ' ');
  // Blank and inline pages may load, and other schemes are refused. This comes before the touch
  // test, so such a load does not use up a touch.
  if (!isWebAddress(compact)) return compact.starts_with("about:") || compact.starts_with("data:");
  // Without a touch, the page's own first load and its redirects go ahead inside the frame.
  if (!actionView_ || !actionView_->isClick) return true;
  // One touch redirects one navigation; left set, the flag would also send later loads to a
  // landing page.
  actionView_->isClick = false;
  TSLADWebViewController::presentFromRoot(url);
  return false;
}

// Gives null before an answer has come or for an unknown aid, and the first match if an aid occurs
// twice.
std::shared_ptr<TSLADModel> TSLADView::adWithAid(std::int64_t aid) const {
  if (!adArray_) return nullptr;
  const auto it = std::find_if(adArray_->begin(), adArray_->end(), [aid](const auto& ad) { return ad->aid == aid; });
  return it == adArray_->end() ? nullptr : *it;
}

void TSLADView::openLandingPage(const std::string& address) {
  TSLADWebViewController::present(parentController_.lock().get(), address);
}

void TSLADView::openInBrowser(const TSLADModel& ad) {
  // An address that is refused returns before the tracking, so no click is reported for a page
  // that did not open.
  if (!isWebAddress(ad.du)) return;
  ui::Application::shared().openURL(ad.du);
  exposureWithAdModel(ad, TSLADTracksModel::kClick);
}

void TSLADView::onclickAdItem(std::int64_t aid) {
  // The manager is told first, whether or not the ad is found in this view's list.
  TSLADManager::sharedInstance().consumedAdWithAid(aid);
  const auto ad = adWithAid(aid);
  if (!ad) return;
  switch (ad->gt) {
    case kkADGTDownload:
      // Outside search, a download ad goes straight to the browser, and openInBrowser reports the
      // click itself; returning here keeps it from being handled twice. A search ad opens its
      // landing page instead, as its bar has a separate download button.
      if (ad->dt != kkADDTSearch) return openInBrowser(*ad);
      openLandingPage(TSLADStringHelper::createAdUrlWithADModel(*ad, ad->adu));
      break;
    case kkADGTWebview:
      openLandingPage(TSLADStringHelper::createAdUrlWithADModel(*ad, ad->du));
      break;
    case kkADGTCall:
      dial(*ad);
      return;
    default:
      break;
  }
  exposureWithAdModel(*ad, TSLADTracksModel::kClick);
}

void TSLADView::onclickDownloadAdItem(std::int64_t aid) {
  TSLADManager::sharedInstance().consumedAdWithAid(aid);
  if (const auto ad = adWithAid(aid)) openInBrowser(*ad);
}

void TSLADView::onclickPhoneAdItem(std::int64_t aid) {
  TSLADManager::sharedInstance().consumedAdWithAid(aid);
  if (const auto ad = adWithAid(aid)) dial(*ad);
}

// A number the server chose is dialled only after the member has seen it and agreed.
void TSLADView::dial(const TSLADModel& ad) {
  const auto number = dialableNumber(ad.tel);
  if (!number) return;
  auto* alert = new ui::AlertView(*number, "", nullptr, HVLocalizedString("tsl_alert_cancel"),
                                  {HVLocalizedString("ad_view_item_text_phone")});
  // The completion holds the number and not this view, so it can still run after the view is gone.
  // Index 1 is the call button; anything else ends without a call.
  alert->showWithCompletion([number = *number](ui::AlertPanel&, int index) {
    if (index != 1) return;
    std::string compact = number;
    // Spaces do not belong in a tel address: "12 34-5" becomes "tel:1234-5".
    std::erase(compact, ' ');
    ui::Application::shared().openURL("tel:" + compact);
  });
  // The click is reported when the question is shown, whatever the member then answers.
  exposureWithAdModel(ad, TSLADTracksModel::kClick);
}

void TSLADView::exposureWithAdModel(const TSLADModel& ad, int type) {
  for (const auto& track : ad.tracksArray) {
    if (track->type != type) continue;
    // Showing and clicking have separate marks. They sit on the track itself, so an ad model that
    // is laid out again does not report again.
    bool& mark = type == TSLADTracksModel::kShow ? track->isShowExposure : track->isClickExposure;
    if (mark) continue;
    // Marked before the delay starts, so a second call while the first is still waiting queues
    // nothing more.
    mark = true;
    // A negative delay counts as 0. The callback holds only a copy of the address and calls a
    // static method, so it does not need the view to be alive.
    ui::DelayedCall::performAfterDelay(std::max(track->delay, 0), [url = track->url] { exposureWithAdUrl(url); });
  }
}

void TSLADView::exposureWithAdUrl(const std::string& url) {
  // The request runs as an operation on the manager's queue. The delegate is empty, so nobody is
  // told how it ended and a failed one is not repeated here.
  TSLADManager::sharedInstance().queue().addOperation(std::make_shared<TSLInvocationOperation>(
      [url](const std::string&) { return std::any(TSLHttpClientUtil::doPostRequestWithUrl(url)); }, "track",
      std::weak_ptr<TSLInvocationOperationDelegate>()));
}

}  // namespace hv
