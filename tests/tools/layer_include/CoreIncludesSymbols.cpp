// Compiled as a source of core: a behaviour class is above it, so this does not compile.
#include "symbols/SymbolRegistry.h"
