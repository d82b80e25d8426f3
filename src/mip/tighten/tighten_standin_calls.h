/* Services of the MIP presolve toolkit and of the root analyses that the
 * tree tightening calls before those modules exist (the conflict-graph
 * fixing is branching's stand-in); their least forms are in tighten_standins.cpp
 * (weak symbols, replaced when their modules land). */
#ifndef KORVA_MIP_TIGHTEN_TIGHTEN_STANDIN_CALLS_H
#define KORVA_MIP_TIGHTEN_TIGHTEN_STANDIN_CALLS_H

#include "mip/branch/branch_standin_calls.h"
#include "mip/data/lpdata.h"
#include "presolve/mip/feas_measures.h"

struct bnb;


#endif
