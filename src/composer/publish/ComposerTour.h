#pragma once

namespace hv {

// Tour stops of the composer: a new topic, a reply, photos, the visibility page, the save question, the draft
// box full and empty.
void addComposerTourStops();

}  // namespace hv
