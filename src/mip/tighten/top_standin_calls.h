/* Services of the root phase, the root analyses, the tree tightening and
 * the conic classification that the top tightening calls before those
 * modules exist; their least forms are weak definitions in
 * top_standins.cpp, replaced by the owners' own.  None of them tightens or
 * fixes anything. */
#ifndef KORVA_MIP_TIGHTEN_TOP_STANDIN_CALLS_H
#define KORVA_MIP_TIGHTEN_TOP_STANDIN_CALLS_H

#include "korva.h"

#include "mip/analysis/analysis.h"
#include "mip/root/root.h"
struct bnb;


/* Classifies the quadratic row groups of a model as conic shapes, once.
 * Least form: classifies nothing. */
void test_if_conic(KXmodel model);

#endif
