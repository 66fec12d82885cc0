#pragma once
#include "platform/View.h"

// Touches in steps for the test kit: a press held while it moves (hold-to-talk), and a pinch.
namespace ui::testing {

// Down on the middle of a view (answering the view hit), moved to points in root coordinates, lifted where
// it last was.
View* press(View* view);
void moveTouch(Point windowPoint);
void release();
// Two fingers on the middle of a view spreading (scale above 1) or closing, in steps.
void pinch(View* view, double scale, int steps = 5);

}  // namespace ui::testing
