/*
 * Registers tour stops that bring shared views up in real screens and take pictures of several of
 * them. A stop pushes or presents a screen, lets time pass, and then takes pictures or changes the
 * state for the next one. Two screens fetch their texts from the running site through the
 * operation queue and raise a loaded flag, which their stops poll before going on. The gallery
 * pages become one stop each, matched by index. The site's address is looked up when a stop or
 * screen runs, not at registration.
 */
#include "widgets/WidgetsTourStops.h"

#include <QPointer>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "api/HVContentTextInfo.h"
#include "api/HVTopicDetailService.h"
#include "api/HVTopicListService.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "core/VIDAZ_Data.h"
#include "platform/AlertPanel.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/LoadingOverlay.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/TableViewCell.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"
#include "platform/testing/TourStops.h"
#include "widgets/HVAlertLoadingView.h"
#include "widgets/HVAlertView.h"
#include "widgets/HVCoolTableView.h"
#include "widgets/HVImagePreviewViewController.h"
#include "widgets/HVIndicatorView.h"
#include "widgets/HVJavaScriptPanels.h"
#include "widgets/HVScrollSegmentView.h"
#include "widgets/HVSelectChoiceListView.h"
#include "widgets/HVSexBtnView.h"
#include "widgets/HVSmallIconLabel.h"
#include "widgets/HVSmallLabels.h"
#include "widgets/HVWaterFallView.h"
#include "widgets/WidgetsGallery.h"
#include "widgets/ZLAttributedLabel.h"
#include "widgets/ZLAttributedLabelEx.h"

namespace hv {

namespace {

using ui::testing::TourContext;

constexpr std::int32_t kTopicListCode = 49;

// The running site's address: scheme, host and port of its topic-list address.
std::string siteBase() {
  // With the http scheme the marker is found at 4, so the search for the next slash starts at 7,
  // past the marker's own two. If there is no path, find gives npos and substr keeps the whole
  // string. An address without the marker, an empty one included, comes back unchanged.
  const std::string address = VIDAZ_Data::sharedVIDAZ_Data().stringWithRequestPath(kTopicListCode).value_or("");
  const std::size_t host = address.find("://");
  return host == std::string::npos ? address : address.substr(0, address.find('/', host + 3));
}

// Board 2's topics in a pull table, each subject an emoticon label.
class TopicTable : public ui::ViewController,
                   public HVPullRefreshViewDelegate,
                   public PullTableViewDelegate,
                   public ui::TableViewDataSource {
 public:
  void viewDidLoad() override {
    table_ = new HVCoolTableView(view()->bounds(), ui::TableViewStyle::Plain, "fr_forum_refresh",
                                 ui::Color::skin("fr_forum_text4_normal_color"), "fr_forum_bg1");
    table_->setDataSource(this);
    table_->setPullDelegate(this);
    table_->setPullTableViewDelegate(this);
    view()->addSubview(table_);
    // Starts the first load, which arrives through pullRefreshViewDidTriggerRefresh, so the data
    // source and both delegates have to be set before it.
    table_->onRefresh();
  }
  bool loaded() const { return loaded_; }
  void pullRefreshViewDidTriggerRefresh(ui::View&) override {
    // The fetch holds its own share of the service and does not touch the screen; only the second
    // lambda uses this.
    auto service = service_;
    HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create(
        owner_, [service] { return service->getTopicListModelWithPage(1, false); },
        [this](std::shared_ptr<HVTopicListModel> model) {
          // The refresh is ended before the model is looked at, so a failed fetch does not leave
          // the header loading.
          table_->onRefreshComplete();
          if (model) {
            for (const auto& row : model->topicList) {
              // A row can hold other kinds than a topic; those are passed over, so the table's row
              // numbers are indexes into subjects_, not into the model's list.
              if (const auto* topic = std::get_if<std::shared_ptr<HVTopicModel>>(&row)) {
                subjects_.push_back((*topic)->title.value_or("") + " " + (*topic)->subject.value_or(""));
              }
            }
          }
          table_->reloadData();
          // Set after a failed fetch too, because the stop waits for this flag; the table is then
          // simply empty.
          loaded_ = true;
        }));
  }
  // Only the first page is wanted, so loading more ends at once without a fetch.
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override { table_->onLoadMoreComplete(); }
  std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath&) override {
    return 64;
  }
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(subjects_.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
    // A new cell is made for each request, so no label from another row has to be cleared out.
    auto* cell = new ui::TableViewCell("subject");
    auto label = std::make_unique<ZLAttributedLabelEx>();
    label->setFont(ui::Font::systemFont(15));
    label->setText(subjects_[static_cast<std::size_t>(path.row)]);
    // The label starts 12 points in, and taking 24 off the width leaves the same 12 on the right:
    // a view 320 wide gives 296.
    label->setMaxWidth(view()->w() - 24);
    label->setFrameOrigin({12, 10});
    label->updateUI();
    // The label maker is freed when this method returns, while its view stays in the cell.
    cell->contentView()->addSubview(label->view());
    return cell;
  }

 private:
  std::shared_ptr<HVTopicListService> service_ = std::make_shared<HVTopicListService>("2", 20);
  HVCoolTableView* table_ = nullptr;
  std::vector<std::string> subjects_;
  bool loaded_ = false;
  // Declared last, so it is destroyed first, while the subjects and the flag that the completion
  // writes to still exist.
  HVOwner owner_;
};

// Sixty site pictures in two columns, each as tall as its aspect ratio makes it.
class PictureWall : public ui::ViewController, public WFCollectionViewDataSource {
 public:
  void viewDidLoad() override {
    auto* wall = new HVWaterFallView(view()->bounds(), "fr_forum_refresh", ui::Color::black(), "fr_forum_bg1");
    wall->numColsPortrait = 2;
    wall->collectionViewDataSource = this;
    view()->addSubview(wall);
    // The column count and the data source go in first, since the full layout asks for the number
    // of items and their heights.
    wall->reloadData();
  }
  int numberOfRowsInCollectionView(WFCollectionView&) override { return 60; }
  double heightForRowAtIndex(WFCollectionView& grid, int index) override {
    static constexpr double kRatios[] = {3.0 / 4, 4.0 / 3, 9.0 / 16, 2, 1};
    // Uses index + 1, the same number as in the picture's file name, so that height and picture go
    // together. For a column 150 wide, item 0 takes 4/3 and is 200 high, item 2 takes 2 and is
    // 300, and item 4 wraps round to the first ratio.
    return grid.colWidth() * kRatios[(index + 1) % 5];
  }
  ui::View* cellForRowAtIndex(WFCollectionView& grid, int index) override {
    auto* tile = dynamic_cast<ui::ImageView*>(grid.dequeueReusableViewForClass(typeid(ui::ImageView)));
    // The cast also gives null when there was nothing to reuse, and then a new tile is made.
    if (tile == nullptr) tile = new ui::ImageView();
    tile->setContentMode(ui::ContentMode::ScaleAspectFill);
    tile->setClipsToBounds(true);
    // Set for new and reused tiles alike, because a reused one was last filled for another item.
    // Files are numbered from 1, so the sixty items ask for 1 to 60.
    tile->setImageWithURL(siteBase() + "/forum-site/photo/" + std::to_string(index + 1) + "_ferrunSmallPreview.png");
    return tile;
  }
};

// The small views on one page: title tabs, counts, an underlined notice, a sized label, the gender chooser, and
// the topic menu opened over them.
class SmallViews : public ui::ViewController {
 public:
  void viewDidLoad() override {
    ui::View* page = view();
    page->setBackgroundColor(ui::Color::white());
    auto* tabs =
        new HVScrollSegmentView({0, 20, 320, 36}, {"全部", "最新", "精华", "置顶", "图片", "活动", "投票"}, false);
    page->addSubview(tabs);
    // Index 5 is the sixth of the seven titles.
    tabs->selectedAnimationMoveToIndex(5);

    auto* counts = new HVSmallIconLabel({12, 70, 200, 15}, ui::Color::skin("fr_forum_text4_normal_color"),
                                        {"fr_forum_ico53_n.png", "fr_forum_ico54_n.png"});
    page->addSubview(counts);
    counts->setText({"128", "3456"});

    auto* notice = new HVUnderLineLabel({12, 96, 200, 40});
    notice->shouldShowLine = true;
    notice->setUnderLineLabelText("论坛公告：本周六晚八点系统升级维护", 16);
    page->addSubview(notice);

    // Starts with no height: the 2 passed with the text asks for two lines. The sample says that
    // the height stays at two lines however long the text is, and is itself long enough to show
    // the cut.
    auto* sized = new HVUILabel({12, 146, 296, 0});
    sized->setFont(ui::Font::systemFont(14));
    sized->setText(
        std::optional<std::string>("两行高的标签：不管文字多长，高度总是两行示例文字的高度，多出来的部分截断。"
                                   "这里再多写一些，好看出截断。"),
        2);
    page->addSubview(sized);

    auto* gender = new HVSexBtnView({12, 200, 180, 44});
    gender->setSexButtonString(std::string("1"));
    page->addSubview(gender);

    // Added last so that it lies over the other views. Its left edge is 128 points from the right
    // side and it is 120 wide, which leaves 8 points free.
    auto* menu = new HVSelectChoiceListView(
        {view()->w() - 128, 64, 120, 0},
        HVSelectChoiceListView::Icons{{"fr_forum_ico33_n", "fr_forum_ico33_h"},
                                      {"fr_forum_ico34_n", "fr_forum_ico34_h"},
                                      {"fr_forum_ico35_n", "fr_forum_ico35_h"},
                                      {"fr_forum_ico36_n", "fr_forum_ico36_h"},
                                      {"fr_forum_ico37_n", "fr_forum_ico37_h"}},
        {"刷新", HVLocalizedString("HV_Topic_Details_addSave"), "只看楼主", "倒序查看", "举报", "分享", "复制链接"}, 2,
        6);
    page->addSubview(menu);
  }
};

// The web page's cover while it loads, then after a failed load.
class PageLoad : public ui::ViewController {
 public:
  void viewDidLoad() override {
    indicator_ = new HVIndicatorView(view()->bounds());
    view()->addSubview(indicator_);
    // Only the first of the two states is set here; the stop switches to Failed through
    // indicator() after its first picture.
    indicator_->setIndicatorType(HVIndicatorView::Loading);
  }
  HVIndicatorView* indicator() const { return indicator_; }

 private:
  HVIndicatorView* indicator_ = nullptr;
};

// The site's hostile topic (found by its title in board 3): every text row in an emoticon label.
class HostileReplies : public ui::ViewController {
 public:
  void viewDidLoad() override {
    scroll_ = new ui::ScrollView(view()->bounds());
    scroll_->setBackgroundColor(ui::Color::white());
    view()->addSubview(scroll_);
    HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create(
        owner_, [] { return std::make_shared<std::vector<std::string>>(texts()); },
        [this](std::shared_ptr<std::vector<std::string>> found) {
          if (found) show(*found);
          // Set even when nothing was found, so that the stop does not wait for texts that will
          // not come.
          loaded_ = true;
        }));
  }
  bool loaded() const { return loaded_; }
  ui::ScrollView* scroll() const { return scroll_; }

 private:
  static std::vector<std::string> texts() {
    HVTopicListService list("3", 20);
    std::optional<std::string> id;
    // Goes through the list page by page until the topic is found, or until a page is null or has
    // a false rs. The id is tested only between pages, so if one page held the title twice, the
    // later row would win.
    for (auto page = list.getTopicListModelWithPage(1, false); page && page->rs && !id;
         page = list.getTopicListModel()) {
      for (const auto& row : page->topicList) {
        const auto* topic = std::get_if<std::shared_ptr<HVTopicModel>>(&row);
        // The title is optional; a missing one compares unequal to the text, so it needs no test
        // of its own.
        if (topic && (*topic)->title == "怪字帖：各种难缠的文字") id = (*topic)->sourceId;
      }
    }
    std::vector<std::string> found;
    // Without the topic there is no detail to ask for, and the screen stays blank.
    if (!id) return found;
    const auto page = HVTopicDetailService("3", *id, std::nullopt, "0").refreshGetTopicDetail();
    for (const auto& row : page->cellListArr) {
      // Rows of other kinds are skipped; the texts keep the order of the topic.
      if (const auto* text = std::get_if<std::shared_ptr<HVContentTextInfo>>(&row)) found.push_back((*text)->infor);
    }
    return found;
  }
  void show(const std::vector<std::string>& found) {
    // The running top edge of the next label. Heights of 20 and 40 put the labels at 8 and 40 and
    // leave y at 92, so the content ends 12 points below the last label.
    double y = 8;
    for (const auto& text : found) {
      ZLAttributedLabelEx label;
      label.setFont(ui::Font::systemFont(15));
      label.setText(text);
      label.setMaxWidth(view()->w() - 24);
      label.setFrameOrigin({12, y});
      // Has to come before the height is read below, as the wrapped height depends on the font,
      // text and width just set.
      label.updateUI();
      scroll_->addSubview(label.view());
      y += label.view()->h() + 12;
    }
    scroll_->setContentSize({view()->w(), y});
  }

  ui::ScrollView* scroll_ = nullptr;
  bool loaded_ = false;
  // Last for the same reason as in TopicTable: it goes before the members the completion uses.
  HVOwner owner_;
};

// One gallery page in a scrolling screen.
class GalleryScreen : public ui::ViewController {
 public:
  explicit GalleryScreen(ui::testing::GallerySection section) : section_(std::move(section)) {}
  void viewDidLoad() override {
    scroll_ = new ui::ScrollView(view()->bounds());
    // The page is built here, when the screen loads, so a section that is never shown costs no
    // views.
    ui::View* page = section_.build();
    scroll_->addSubview(page);
    scroll_->setContentSize(page->size());
    view()->addSubview(scroll_);
  }
  // Top first; a page taller than the screen also gets its end.
  void snapshots(TourContext& t) {
    t.snapshot(section_.name);
    // The distance from the top to the last full screen: a page 1500 high in a view of 640 gives
    // 860. scroll_ is null until viewDidLoad has run, so the screen must be on display before this
    // is called.
    const double rest = scroll_->contentSize().height - scroll_->h();
    if (rest <= 0) return;
    scroll_->setContentOffset({0, rest});
    t.advance(0.1);
    t.snapshot(section_.name + "-end");
  }

 private:
  ui::testing::GallerySection section_;
  ui::ScrollView* scroll_ = nullptr;
};

// The toast, the loading box with its tap hint, a text alone and the one-button alert over a plain screen.
void overlays(TourContext& t) {
  auto screen = std::make_shared<ui::ViewController>();
  t.navigation().pushViewController(screen, false);
  screen->view()->setBackgroundColor(ui::Color::white());
  HVAlertViewShowWithTitleAutoDismiss("网络不给力，请稍后再试。这是一条比较长的提示，框会变高但宽度不变", 1);
  t.advance(0.2);
  t.snapshot("toast");
  // The picture was taken at 0.2; one more second takes the clock to 1.2, past the 1 given to the
  // toast, so it is out of the way of the next picture.
  t.advance(1);
  // One shared instance serves the loading box and the text alone, so the first is dismissed and
  // given a second before the other is shown.
  auto& loading = HVAlertLoadingView::sharedInstance();
  loading.showLoadingView("正在上传图片");
  t.advance(0.3);
  t.snapshot("loading");
  ui::testing::tap(loading.overlay()->box());
  t.advance(0.2);
  t.snapshot("loading-tap-hint");
  loading.dismiss();
  t.advance(1);
  loading.showLabelView("保存成功");
  t.advance(0.3);
  t.snapshot("text-alone");
  t.advance(2);
  // Becomes null by itself once the panel is destroyed, so the tests below also cover a panel that
  // has already gone.
  QPointer<ui::AlertPanel> shown;
  // The observer writes to a local variable through a reference, so it must be removed before this
  // function returns.
  const int observer = ui::AlertPanel::addShowObserver([&shown](ui::AlertPanel& panel) { shown = &panel; });
  HVAlertViewShowWithTitle("提示", "网络不给力，请稍后再试");
  t.advance(0.3);
  t.snapshot("alert");
  if (shown) shown->dismissWithClickedButtonIndex(0, false);
  // A page's confirm waits in a nested run: the picture and the answer come from inside it.
  QTimer::singleShot(100, [&t, &shown] {
    // By now the observer has run again and shown points to the confirm's panel. The references to
    // t and shown hold because overlays is still waiting in the call below.
    t.advance(0.3);
    t.snapshot("web-confirm");
    if (shown) shown->dismissWithClickedButtonIndex(1, false);
  });
  // Returns only when its nested run is over, so the timer that takes the picture and answers has
  // to be set before it.
  HVJavaScriptPanels::runJavaScriptConfirmPanelWithMessage("确定要离开这个页面吗？", std::chrono::seconds(3));
  ui::AlertPanel::removeShowObserver(observer);
}

template <class Screen>
std::shared_ptr<Screen> push(TourContext& t) {
  // The caller gets a share of the screen, so a stop can go on asking it for its state after the
  // push.
  auto screen = std::make_shared<Screen>();
  t.navigation().pushViewController(screen, false);
  return screen;
}

}  // namespace

void addWidgetsTourStops() {
  auto& tour = ui::testing::TourStops::shared();
  tour.add(200, "pull-table", [](TourContext& t) {
    auto screen = push<TopicTable>(t);
    // Ends on a failed fetch as well, since the screen raises the flag either way.
    t.pumpUntil([&] { return screen->loaded(); });
    t.advance(1);
  });
  tour.add(210, "picture-wall", [](TourContext& t) {
    push<PictureWall>(t);
    t.advance(0.2);
    // The condition is never true, so this is a plain wait up to the limit of 3, which gives the
    // pictures time to arrive. Other stops wait in the same way.
    t.pumpUntil([] { return false; }, 3);
  });
  tour.add(220, "preview", [](TourContext& t) {
    std::vector<std::string> pictures;
    for (int seed = 1; seed <= 5; ++seed) {
      pictures.push_back(siteBase() + "/forum-site/photo/" + std::to_string(seed) + "_xgsize.png");
    }
    // Opens at index 2, the third of the five pictures.
    auto preview = std::make_shared<HVImagePreviewViewController>(pictures, 2);
    t.navigation().presentViewController(preview, false);
    t.pumpUntil([] { return false; }, 8);
    t.snapshot("preview");
    // The preview is presented over the navigation, not pushed, so the stop takes it down itself
    // before the next one.
    preview->dismissViewControllerAnimated(false);
  });
  tour.add(230, "small-views", [](TourContext& t) {
    push<SmallViews>(t);
    t.advance(0.5);
  });
  // The site's address is known only once the tour runs.
  const auto sections = widgetsGallerySections("");
  // This list serves only for the count and the names; its builders are not called.
  for (std::size_t i = 0; i < sections.size(); ++i) {
    // Four sections take the numbers 250 to 253. A ninth would reach 258, which the next stop
    // uses.
    tour.add(250 + static_cast<int>(i), "gallery-" + sections[i].name, [i](TourContext& t) {
      // The list is made again with the real address and the same index is picked. The index is
      // captured by value, because the loop and the list are gone when the stop runs.
      auto screen = std::make_shared<GalleryScreen>(widgetsGallerySections(siteBase())[i]);
      t.navigation().pushViewController(screen, false);
      t.advance(0.5);
      t.pumpUntil([] { return false; }, 2);
      screen->snapshots(t);
    });
  }
  tour.add(258, "hostile-texts", [](TourContext& t) {
    auto screen = push<HostileReplies>(t);
    t.pumpUntil([&] { return screen->loaded(); });
    // The texts are in place by now; the extra wait is for pictures inside them that load later.
    t.pumpUntil([] { return false; }, 2);
    t.snapshot("hostile-texts");
    screen->scroll()->setContentOffset({0, screen->scroll()->contentSize().height - screen->scroll()->h()});
    t.advance(0.1);
    t.snapshot("hostile-texts-end");
  });
  tour.add(260, "overlays", overlays);
  tour.add(240, "page-load", [](TourContext& t) {
    auto screen = push<PageLoad>(t);
    t.advance(0.1);
    t.snapshot("page-load-loading");
    // The same screen is reused, so the second picture shows the change from loading to failed and
    // not a fresh view.
    screen->indicator()->setIndicatorType(HVIndicatorView::Failed);
    t.advance(0.1);
    t.snapshot("page-load-failed");
  });
}

}  // namespace hv
