/*
 * Accepts the item list and ignores it, drawing nothing.
 */
#include "widgets/HVRichTextView.h"

namespace hv {

void HVRichTextView::setRichTextViewArray(const boost::json::array&) {}

}  // namespace hv
