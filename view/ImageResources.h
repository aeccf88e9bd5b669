#pragma once

// The game's pictures are compiled into a static library, where the linker
// would drop their registration; every class that opens one of them calls
// this first. Registering twice is harmless.
void register_image_resources();
