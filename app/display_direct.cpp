#include "app/display.h"

namespace wsapp {

// Linked in: always there.
const DisplayCalls* Display(std::string*) { return &LinkedDisplay(); }

}  // namespace wsapp
