/* Least forms of neighbouring services the tree tightening calls. */
#include <algorithm>

#include "mip/bnb/bnb.h"
#include "mip/branch/cgraph.h"
#include "mip/tighten/tighten_standin_calls.h"
