#pragma once

// libgsf pulls in GIO, whose headers use "signals" as a name, which Qt defines as a
// keyword macro; hide the macro while they are read.
#pragma push_macro("signals")
#undef signals
#include <gsf/gsf.h>
#pragma pop_macro("signals")
