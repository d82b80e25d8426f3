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


/* Direction in which column j may be rounded by its locks (1: it may sit
 * at its lower bound, -1 at its upper bound, 0 neither), rows flagged 1
 * in row_flags imposing nothing (the root phase's service).  Least form:
 * 0. */
int check_if_round_col(bnb *b, int j, const int *row_flags);

/* Codes of the free binaries the conflict graph forces once column j is
 * fixed at 0 or 1 under the given integer bounds (q: to 0, ~q: to 1):
 * 1 when some were listed, 0 none, -1 when a forced value contradicts a
 * column fixed the other way below the top. */
int bnb_get_probe_graph_fixed_j(bnb *b, int j, int *list, int *count, const int *int_lb, const int *int_ub);
/* Fixes the other members of the GUB rows of a fixed column j (the root
 * analyses' service), directly (nd -1) or recorded at node nd; count
 * receives how many (negative: contradiction).  0 or 2001.  Least form:
 * nothing fixed. */
int gub_fixing(bnb *b, int j, int nd, int *count);

#endif
