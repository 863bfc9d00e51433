// Compiled as a source of core: its own layer and the ones below it are there.
#include "core/Symbol.h"
#include "engine/Routine.h"
