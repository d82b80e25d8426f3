/* Least forms of the services of neighbouring modules that the root phase
 * calls (weak: the modules that own them replace them).  Each finds
 * nothing and settles nothing, so the root phase goes on to the search. */
#include "mip/bnb/bnb.h"
#include "mip/root/root_phase_standin_calls.h"

#define KX_WEAK __attribute__((weak))

KX_WEAK int bnb_try_round_solution(bnb *, const double *, const double *, int, int, int, double, int, const int *,
                                   int *found, int *, int, double *, int, int, int)
{
    if (found) *found = 0;
    return 0;
}

KX_WEAK int bnb_kxlvdp(bnb *, int *more, double)
{
    *more = 1;
    return 0;
}

KX_WEAK int bnb_find_linking_columns_solve(bnb *) { return 0; }

KX_WEAK int bnb_simple_enumerator(bnb *, const double *, const double *, int *status, int *, double *, int, int, int,
                                  int, int *found, double *, double *, double *)
{
    if (status) *status = 0;
    if (found) *found = 0;
    return 0;
}

KX_WEAK int bnb_simple_enumerator_list(bnb *, int, const int *, const double *, const double *, int *status, int *,
                                       double *, int, int, int, double)
{
    if (status) *status = 0;
    return 0;
}

KX_WEAK int bnb_link_col_heu(bnb *, const double *, int *res, double)
{
    *res = 0;
    return 0;
}

KX_WEAK int bnb_coef_change_fp_heu(bnb *, int, int *pump_state, int *, double *, int, int, int *changed, double)
{
    *pump_state = 0;
    *changed = 0;
    return 0;
}

KX_WEAK int bnb_gint_bound_change_fp_heu(bnb *, int, int *pump_state, int *, double *, int, int, int *changed, double)
{
    *pump_state = 0;
    *changed = 0;
    return 0;
}

KX_WEAK int bnb_fake_obj_heu(bnb *, int *pump_state, int, int, double, double, double, double)
{
    *pump_state = 0;
    return 0;
}

KX_WEAK int bnb_heu_feas_pump(bnb *, int *pump_state, int, int, int, int, int, int, int, int, int, double, double,
                              double, double)
{
    *pump_state = 0;
    return 0;
}

KX_WEAK int bnb_para_heu_feas_pump(bnb *, int *pump_state, int, int, int, int, int, int, int, int, int, double,
                                   double, double, double)
{
    *pump_state = 0;
    return 0;
}

KX_WEAK int bnb_top_cuts_heu(bnb *, int *a, int *c, int, int, int, int, int, int *err, int, int, int *found)
{
    if (a) *a = 0;
    if (c) *c = 0;
    *err = 0;
    *found = 0;
    return 0;
}

KX_WEAK int bnb_lift_obj_heu(bnb *, int *, int, int, int, int, int *err, int *stop, int)
{
    *err = 0;
    *stop = 0;
    return 0;
}

/* No symmetry search: no information, no generators, no orbits. */
KX_WEAK void *KXIsearchSymInfo(KXmodel, int *err)
{
    *err = 0;
    return nullptr;
}
KX_WEAK void KXIdeleteSymInfo(void **info) { *info = nullptr; }
KX_WEAK int KXIgetNumberOfGenerators(void *) { return 0; }
KX_WEAK int KXIgetNumberOfOrbits(void *) { return 0; }
KX_WEAK int KXIgetNumberOfIntOrbits(void *) { return 0; }
KX_WEAK int KXIgetOrbitFirstIndex(void *, int) { return -1; }
KX_WEAK int KXIgetOrbitInfo(void *, int, int *, int *size, int *mode)
{
    *size = 0;
    *mode = 0;
    return 0;
}

KX_WEAK int bnb_add_cut(bnb *, int, int, int, const int *, const double *, double, double, int *, int, double *, int,
                        const char *)
{
    return 2;
}
