#include "messages/MessagesRegistration.h"

namespace hv {

void registerMessagesScreens() {}

}  // namespace hv
