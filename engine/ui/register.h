// Registers the interface toolkit's component types with the reflection registry.
#pragma once

namespace ws {
void RegisterUiTypes();
}
