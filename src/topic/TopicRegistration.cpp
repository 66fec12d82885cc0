#include "topic/TopicRegistration.h"

namespace hv {

void registerTopicScreens() {}

}  // namespace hv
