#pragma once
// What every pull list screen wires the same way: its table, its loader tied to the pull view that shows it
// (pull table or picture grid), and the cells it reuses.
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "platform/TableView.h"
#include "topics/HVListLoader.h"
#include "widgets/HVPullTableView.h"

namespace hv {

// Later calls run on the animation clock, filed under `owner` so it can cancel them when it goes.
HVListLoaderEnvironment pullListEnvironment(const void* owner);
// A failed load's text, shown for a second.
void showListError(const std::string& text);

// The load-failed cover over an empty list, made on the first failure, laid over `list` in its superview; its
// retry button calls `retry`. Hidden again by a later success.
class HVListFailureCover {
 public:
  HVListFailureCover(ui::View& list, std::function<void()> retry);
  ~HVListFailureCover();
  void show(bool failed);

 private:
  class Cover;
  ui::View& list_;
  std::function<void()> retry_;
  QPointer<Cover> cover_;
};

// Fills what `client` leaves empty: each load ends the pull header, the footer shows the loader's end states,
// a failure toasts. `view` must outlive the loader.
template <class Model, class PullView>
std::unique_ptr<HVListLoader<Model>> makePullListLoader(PullView& view, const void* owner,
                                                        HVListLoaderClient<Model> client, bool cached) {
  if (!client.endRefresh) client.endRefresh = [&view] { view.onRefreshComplete(); };
  if (!client.setFooterState) {
    client.setFooterState = [&view](HVListFooterState state) {
      view.onLoadMoreCompleteWithState(static_cast<int>(state));
    };
  }
  if (!client.showError) client.showError = showListError;
  if (!client.showFailure) {
    auto cover = std::make_shared<HVListFailureCover>(view, [&view] { view.onRefresh(); });
    client.showFailure = [cover](bool failed) { cover->show(failed); };
  }
  return std::make_unique<HVListLoader<Model>>(std::move(client), pullListEnvironment(owner), cached);
}

// The first open of a cached list: a silent refresh the cache answers at once, the server's 0.2 s later; the
// pull header shows only when no rows have come by then.
template <class Model, class PullView>
void startPullList(HVListLoader<Model>& loader, PullView& view) {
  loader.start([&view](bool silent) {
    if (silent) {
      view.onRefreshWithRefreshViewState(false);
    } else {
      view.onRefresh();
    }
  });
}

// A pull table filling `host`, fed and told by `list`.
template <class Table = HVPullTableView, class List>
Table* addPullTable(ui::View& host, List& list, const std::string& background = "fr_forum_bg1") {
  auto* table = new Table(host.bounds(), ui::TableViewStyle::Plain, "fr_forum_refresh",
                          ui::Color::skin("fr_forum_text4_normal_color"), background);
  table->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
  table->setDataSource(&list);
  table->setPullDelegate(&list);
  table->setPullTableViewDelegate(&list);
  host.addSubview(table);
  return table;
}

// The list-top ad banner as the table's header.
void addListTopBanner(ui::TableView& table);

template <class Cell, class... Args>
Cell* dequeueCell(ui::TableView& table, const std::string& identifier, Args&&... args) {
  if (auto* cell = dynamic_cast<Cell*>(table.dequeueReusableCellWithIdentifier(identifier))) return cell;
  return new Cell(identifier, std::forward<Args>(args)...);
}

}  // namespace hv
