#pragma once
#include <QPointer>
#include <vector>

#include "platform/GestureRecognizer.h"
#include "platform/Touch.h"

namespace ui {

// Shows each touch to the recognisers of the touched view and its ancestors before the view sees it, and settles
// which of them takes effect: one at a time unless a delegate allows more, and only after those it must wait
// for have failed. It is the touch dispatcher's filter.
class GestureArena : public TouchFilter {
 public:
  static GestureArena& shared();

  bool filterTouch(const Touch& touch) override;

  // From a recogniser's state machine.
  void requestState(GestureRecognizer& recognizer, GestureRecognizer::State state);
  void didFail(GestureRecognizer& recognizer);
  void forget(GestureRecognizer* recognizer);

 private:
  GestureArena() = default;
  std::vector<GestureRecognizer*> recognizersFor(const Touch& touch) const;
  bool isTracked(const GestureRecognizer* recognizer) const;
  bool hasRecognized(const GestureRecognizer* recognizer) const;
  bool hasFailed(const GestureRecognizer* recognizer) const;
  void fire(GestureRecognizer& recognizer, GestureRecognizer::State state);
  void failCompetitors(GestureRecognizer& winner);
  void resolvePending();
  void cleanUp();
  void track(GestureRecognizer* recognizer);

  std::vector<QPointer<GestureRecognizer>> tracked_;   // took part in this or an earlier touch, not yet reset
  std::vector<QPointer<GestureRecognizer>> touchSet_;  // receive the current touch
  bool claimed_ = false;
  bool touching_ = false;
};

}  // namespace ui
