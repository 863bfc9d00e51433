// A save header that reaches up into the rules: the layer check must name it.
#pragma once
#include "core/Game.h"
