/* Interior-point defaults of the simplex block. */
#include "env/params/ipm_defaults.h"

#include "relay/mosek_defaults.h"

extern "C" int KXloadIPMPam(KXenv env, SplexPam *splex) {
    if (!splex) return 0;
    if (!KXI_mosek_defpar(env, splex)) {
        splex->ipm_tol_infeas = 1e-10;
        splex->ipm_co_tol_infeas = 1e-10;
        splex->ipm_tol_path = 1e-8;
        splex->ipm_co_tol_pfeas = 1e-8;
        splex->ipm_tol_pfeas = 1e-8;
        splex->ipm_tol_rel_step = 0.9999;
        splex->ipm_tol_psafe = 1.0;
        splex->ipm_tol_dfeas = 1e-8;
        splex->ipm_co_tol_dfeas = 1e-8;
        splex->ipm_tol_dsafe = 1.0;
        splex->ipm_tol_mu_red = 1e-16;
        splex->ipm_co_tol_mu_red = 1e-8;
        splex->ipm_basis_rel_tol_s = 1e-12;
        splex->ipm_basis_tol_s = 1e-7;
        splex->ipm_basis_tol_x = 1e-7;
        splex->ipm_bi_lu_tol_rel_piv = 0.01;
        splex->ipm_off_col_trh = 40;
    }
    splex->ipm_max_iterations = 1000;
    splex->ipm_check_convexity = 1;
    return 0;
}
