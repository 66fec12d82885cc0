#pragma once
// The demo tour: stops that walk the running client as a member would, each ending in one picture. Every screen
// subsystem adds its own stops (in a file of its own, from its registration function); the app's tour runner
// plays them in order against the local site and writes <order>-<name>.png at the end of each.
#include <functional>
#include <string>
#include <vector>

namespace ui {
class NavigationController;
class Window;
}  // namespace ui

namespace ui::testing {

// What a stop can do; the runner provides it.
class TourContext {
 public:
  virtual ~TourContext() = default;
  virtual Window& window() = 0;
  // The app's navigation stack, popped back to its root before each stop.
  virtual NavigationController& navigation() = 0;
  // Pumps the loop (and moves the animation clock) until done() holds or the bound passes.
  virtual bool pumpUntil(const std::function<bool()>& done, double seconds = 5) = 0;
  // Moves the animation clock by hand, for pictures in the middle of a movement.
  virtual void advance(double seconds) = 0;
  // A picture now; a stop that takes one gets no picture at its end.
  virtual void snapshot(const std::string& name) = 0;
  // This stop has nothing to show in this app (a tab the site does not have): no picture.
  virtual void skip() = 0;
};

struct TourStop {
  int order = 0;  // 0-99 launch, 100s framework, 200s widgets, 300s kit, 400s topic lists, 500s topic page
  std::string name;
  std::function<void(TourContext&)> run;
};

class TourStops {
 public:
  static TourStops& shared();
  void add(int order, std::string name, std::function<void(TourContext&)> run);
  // By order, then in the order added.
  std::vector<TourStop> stops() const;
  void resetForTesting() { stops_.clear(); }

 private:
  std::vector<TourStop> stops_;
};

}  // namespace ui::testing
