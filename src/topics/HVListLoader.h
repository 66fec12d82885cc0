#pragma once
// The load contract every paged list shares: pull-down reloads page 1, pull-up asks the next page, a
// cached list answers its first reload from the whole-reply cache and asks the server 0.2 s later.
// One load of a list runs at a time; whatever is asked meanwhile folds into one next load.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "api/HVBaseModel.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"

namespace hv {

enum class HVListLoadMode { Reload, LoadMore };

// A classification filter; travels with the request it was set for.
struct HVListFilter {
  std::optional<std::string> filterType;
  std::optional<std::string> filterId;
  friend bool operator==(const HVListFilter&, const HVListFilter&) = default;
};

struct HVListRequest {
  HVListLoadMode mode = HVListLoadMode::Reload;
  bool fromCache = false;  // page 1 from the whole-reply cache alone
  HVListFilter filter;
};

// Load-more footer states the loader asks for.
enum class HVListFooterState { Normal = 1, AllLoaded = 3, NoData = 4 };

// What is not the list's own business: where fetches run and how later work is scheduled.
struct HVListLoaderEnvironment {
  HVOperationQueue* queue = &HVOperationQueue::GlobalQueue();
  // Runs the call on the main thread after that many seconds (the screens pass the animation clock).
  std::function<void(double seconds, std::function<void()> call)> after;
};

// The list side of a load: the screen fills these in.
template <class Model>
struct HVListLoaderClient {
  // Runs on the queue thread; the service it uses lives in the closure and is touched by one load at a time.
  std::function<std::shared_ptr<Model>(const HVListRequest&)> fetch;
  // Main thread, first thing when a load comes back: the pull header's refresh ends.
  std::function<void()> endRefresh;
  // Main thread, for a successful model: replace (reload) or append (load more) the rows; answers the row count.
  std::function<std::size_t(HVListLoadMode, const Model&)> apply;
  std::function<void(HVListFooterState)> setFooterState;
  // A failed load's text, for a 1-second toast; never called with an empty text.
  std::function<void(const std::string&)> showError;
  // After each answer of the server to a reload: true when it failed and the list has no rows to show, so the
  // screen says so and offers to try again; false once a load succeeded.
  std::function<void(bool)> showFailure;
};

template <class Model>
class HVListLoader {
 public:
  // cached: the first reload reads the whole-reply cache alone.
  HVListLoader(HVListLoaderClient<Model> client, HVListLoaderEnvironment environment, bool cached)
      : state_(std::make_shared<State>(std::move(client), std::move(environment), cached)) {}
  ~HVListLoader() { state_->alive = false; }
  HVListLoader(const HVListLoader&) = delete;
  HVListLoader& operator=(const HVListLoader&) = delete;

  // Main thread. Queues a load, or folds it into the one that follows the load in flight.
  void load(HVListLoadMode mode) { State::request(state_, mode); }

  // Main thread. The first open: a silent `trigger` now, then another 0.2 s later, silent only when rows exist
  // by then (else the screen reveals its pull header). Each trigger ends in load(Reload) through the pull table.
  void start(std::function<void(bool silent)> trigger) {
    trigger(true);
    if (!state_->environment.after) return;
    std::weak_ptr<State> weak = state_;
    state_->environment.after(0.2, [weak, trigger = std::move(trigger)] {
      auto state = weak.lock();
      if (state && state->alive) trigger(state->rowCount > 0);
    });
  }

  // The filter sent with every later request.
  void setFilter(HVListFilter filter) { state_->filter = std::move(filter); }
  const HVListFilter& filter() const { return state_->filter; }
  bool isLoading() const { return state_->inFlight; }
  std::size_t rowCount() const { return state_->rowCount; }

 private:
  struct State {
    State(HVListLoaderClient<Model> c, HVListLoaderEnvironment e, bool cached)
        : client(std::move(c)), environment(std::move(e)), useCache(cached) {}

    static void request(const std::shared_ptr<State>& self, HVListLoadMode mode) {
      if (self->inFlight) {
        // A reload asked meanwhile outranks a pending load-more: it makes the next page moot.
        if (!self->pending || mode == HVListLoadMode::Reload) self->pending = mode;
        return;
      }
      send(self, mode);
    }

    static void send(const std::shared_ptr<State>& self, HVListLoadMode mode) {
      HVListRequest req{mode, false, self->filter};
      if (mode == HVListLoadMode::Reload) {
        req.fromCache = self->useCache;
        self->useCache = false;
      }
      self->inFlight = true;
      std::weak_ptr<State> weak = self;
      auto op = HVInvocationOperation::create<State, Model>(
          weak, [req](State& state) { return state.client.fetch ? state.client.fetch(req) : nullptr; },
          [weak, req](std::shared_ptr<Model> model) {
            if (auto state = weak.lock()) finish(state, req, std::move(model));
          });
      self->environment.queue->addOperation(op);
    }

    static void finish(const std::shared_ptr<State>& self, const HVListRequest& req, std::shared_ptr<Model> model) {
      self->inFlight = false;
      if (!self->alive) return;
      // A cache answer never overrides what the server already said.
      const bool stale = req.fromCache && self->serverAnswered;
      if (!stale) apply(*self, req, model.get());
      if (self->pending) {
        auto next = *self->pending;
        self->pending.reset();
        send(self, next);
      }
    }

    static void apply(State& self, const HVListRequest& req, const Model* model) {
      if (self.client.endRefresh) self.client.endRefresh();
      if (!model) return;  // no next page, or the list went away under the fetch
      if (!model->rs) {
        if (model->errorInfo && !model->errorInfo->empty() && self.client.showError)
          self.client.showError(*model->errorInfo);
        const bool emptyReload = !req.fromCache && req.mode == HVListLoadMode::Reload && self.rowCount == 0;
        if (emptyReload && self.client.showFailure) self.client.showFailure(true);
        return;
      }
      if (!req.fromCache) self.serverAnswered = true;
      if (!req.fromCache && self.client.showFailure) self.client.showFailure(false);
      self.rowCount = self.client.apply ? self.client.apply(req.mode, *model) : 0;
      if (!self.client.setFooterState) return;
      if (self.rowCount == 0)
        self.client.setFooterState(HVListFooterState::NoData);
      else if (!model->hasNext)
        self.client.setFooterState(HVListFooterState::AllLoaded);
    }

    HVListLoaderClient<Model> client;
    HVListLoaderEnvironment environment;
    bool useCache;
    bool alive = true;
    bool inFlight = false;
    bool serverAnswered = false;
    std::optional<HVListLoadMode> pending;
    HVListFilter filter;
    std::size_t rowCount = 0;
  };

  std::shared_ptr<State> state_;
};

}  // namespace hv
