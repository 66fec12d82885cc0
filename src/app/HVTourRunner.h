#pragma once
#include <filesystem>

namespace hv {

// Plays the demo tour's stops in the launched app, writing one picture per stop into the folder. Answers how
// many pictures were written.
int runTour(const std::filesystem::path& folder);

}  // namespace hv
