/* Least forms of the tightening, root-phase and work-area services that
 * branching calls (weak: the owners' definitions replace them).  None
 * fakes a result: they find nothing, fix nothing, or do exactly the
 * restore they are asked for. */
#include "mip/branch/branch_standin_calls.h"

#include <algorithm>

#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_calls.h"
#include "mip/nodes/modification.h"
#include "model/model.h"
#include "mip/data/lpdata.h"
#include "mip/nodes/model_calls.h"

