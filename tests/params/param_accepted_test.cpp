// Accepted values of the parameter setters: one parameter for every set,
// probed at or next to both ends.
#include "param_fixture.h"

#include "env/params/param_catalogue.h"
#include "env/params/param_fixed.h"
#include "stoch/sp_params.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

using Accepted = ParamFixture;

struct SetCase {
    int id;
    std::vector<double> ok;
    std::vector<double> bad;
};

const double kNaN = std::nan("");

int set_on(KXenv env, KXmodel m, int id, double v) {
    bool is_int = int_par_ok(id);
    int iv = (int)v;
    const void *p = is_int ? (const void *)&iv : (const void *)&v;
    return m ? KXsetModelParameter(m, id, p) : KXsetEnvParameter(env, id, p);
}

double get_on(KXenv env, KXmodel m, int id) {
    if (int_par_ok(id)) {
        int v = 0;
        EXPECT_EQ(m ? KXgetModelParameter(m, id, &v) : KXgetEnvParameter(env, id, &v), 0) << id;
        return v;
    }
    double v = 0;
    EXPECT_EQ(m ? KXgetModelParameter(m, id, &v) : KXgetEnvParameter(env, id, &v), 0) << id;
    return v;
}

TEST_F(Accepted, EverySetAtItsEnds) {
    const double IMAX = INT_MAX, IMIN = INT_MIN;
    const std::vector<SetCase> cases = {
        {KX_IPARAM_CHECK_FOR_ERRORS, {IMIN, IMAX}, {}},
        {KX_IPARAM_FIND_BLOCK, {0, 1}, {-1, 2}},
        {KX_IPARAM_DECOMPOSITION_TYPE, {0, 6}, {-1, 7}},
        {KX_IPARAM_BARRIER_SOLVER, {4, 7}, {3, 8}},
        {KX_IPARAM_MPS_OBJ_WRITESTYLE, {0, 3}, {-1, 4}},
        {KX_IPARAM_SOL_REPORT_STYLE, {0, 2}, {-1, 3}},
        {KX_IPARAM_STRING_LENLMT, {1, 256}, {0, 257}},
        {KX_IPARAM_COPY_MODE, {0, IMAX}, {-1}},
        {KX_IPARAM_MULTITHREAD_MODE, {-1, IMAX}, {-2}},
        {KX_IPARAM_INSTRUCT_SUBOUT, {-1, 1}, {-2, 2}},
        {KX_IPARAM_SOLPOOL_LIM, {1, IMAX}, {0}},
        {KX_IPARAM_SOLVER_METHOD, {0, 12}, {-1, 13}},
        {KX_IPARAM_IIS_TOPOPT, {0, 4}, {-1, 5}},
        {KX_IPARAM_IIS_PRINT_LEVEL, {0, 100}, {-1, 101}},
        {KX_IPARAM_NLP_SOLVER, {4, 12}, {3, 13}},
        {KX_IPARAM_NLP_LINEARZ, {-1, 263}, {-2, 264}},
        {KX_IPARAM_NLP_CONOPT_VER, {2, 4}, {1, 5}},
        {KX_IPARAM_NLP_STALL_ITRLMT, {2}, {1}},
        {KX_IPARAM_LP_SCALE, {-1, 3}, {-2, 4}},
        {KX_IPARAM_SPLEX_DPRICING, {-1, 5}, {-2, 6}},
        {KX_IPARAM_LP_PCOLAL_FACTOR, {0, 99}, {-1, 100}},
        {KX_IPARAM_LU_NUM_CANDITS, {-1, 1, IMAX}, {0, -2}},
        {KX_IPARAM_LU_UPDATE_TYPE, {-1, 2}, {-2, 3}},
        {KX_IPARAM_MIP_BRANCHRULE, {0, 5}, {-1, 6}},
        {KX_IPARAM_MIP_PREHEU_VAR_SEQ, {-1, 1}, {-2, 0, 2}},
        {KX_IPARAM_MIP_TREEREORDERMODE, {1, 4}, {0, 5}},
        {KX_DPARAM_MIP_OBJ_THRESHOLD, {-1e300, 1e300}, {kNaN}},
        {KX_DPARAM_SOLVER_FEASTOL, {1e-10, 1e-4}, {9.9e-11, 1.01e-4}},
        {KX_DPARAM_SOLVER_PERT_FEASTOL, {1e-16, 1e30}, {9e-17}},
        {KX_DPARAM_MIP_SWITCHFAC_SIM_IPM_ITER, {-1, 1e300}, {-1.0000001}},
        {KX_DPARAM_NLP_PSTEP_FINITEDIFF, {1e-12, 0.999}, {9e-13, 0.9991}},
        {KX_DPARAM_NLP_FEASTOL, {1e-10, 0.999}, {9e-11, 1.0}},
        {KX_DPARAM_IPM_TOL_PFEAS, {1e-300, 1e31}, {0.0, -1.0}},
        {KX_DPARAM_LP_MIN_FEASTOL, {0, 1}, {-1e-12, 1 + 1e-12}},
        {KX_DPARAM_NLP_INF, {1e-300, 1e30}, {0, 1.1e30}},
        {KX_DPARAM_NLP_CUTOFFOBJ, {-1e30, 1e30}, {-1.1e30, 1.1e30}},
        {KX_DPARAM_IPM_TOL_PATH, {1e-300, 0.4999999}, {0, 0.5}},
        {KX_DPARAM_IPM_TOL_REL_STEP, {1e-9, 0.9999989}, {0, 0.999999}},
        {KX_DPARAM_IPM_TOL_PSAFE, {0.0100001}, {0.01}},
        {KX_DPARAM_IPM_TOL_DSAFE, {1e-4}, {9.9e-5}},
        {KX_DPARAM_LP_BIGM, {1}, {0.999}},
        {KX_DPARAM_LP_BNDINF, {1e10}, {9.9e9}},
        {KX_DPARAM_LP_PERTFACT, {0, 0.99}, {-1e-9, 0.991}},
        {KX_DPARAM_LP_DYNOBJFACT, {1e-9, 0.999}, {0, 1}},
        {KX_DPARAM_LP_MERGEFACT, {0.001, 1}, {0.00099, 1.001}},
        {KX_DPARAM_LU_EPS_PIVREL, {-0.5, 0.5}, {0, 1}},
        {KX_DPARAM_MIP_INTTOL, {1.0001e-10, 0.49999}, {1e-10, 0.5}},
        {KX_DPARAM_MIP_RELOPTTOL, {1e-10, 1}, {9e-11, 1.01}},
        {KX_DPARAM_MIP_ADDCUTPER, {0, 100}, {-0.1, 100.1}},
        {KX_DPARAM_MIP_ABSOPTTOL, {0, 1e300}, {-1e-9}},
        {KX_DPARAM_MIP_LBIGM, {0, 1e30}, {-1, 1.1e30}},
        {KX_DPARAM_MIP_BIGM_FOR_INTTOL, {1.0001e-6}, {1e-6}},
        {KX_DPARAM_MIP_POLISH_ALPHA_TARGET, {0.0101, 0.989}, {0.01, 0.99}},
        {KX_DPARAM_BNP_TIMLIM, {-1, 1e30}, {-1.1, 1.1e30}},
        {KX_DPARAM_SAMP_NCM_CUTOBJ, {-1e30, 1e300}, {-1.1e30}},
        {KX_DPARAM_SAMP_CDSINC, {0, 0.999}, {-1e-9, 1}},
        {KX_IPARAM_SAMP_SCALE, {0, 1}, {-1, 2}},
    };
    for (const SetCase &c : cases) {
        const KXI_FixedPar *f = kxi_fixed_par(c.id);
        ASSERT_NE(f, nullptr) << c.id;
        KXmodel m = (f->flags & PF_MODEL_SET) ? model : nullptr;
        for (double v : c.ok) {
            EXPECT_EQ(set_on(env, m, c.id, v), 0) << c.id << " accepts " << v;
        }
        for (double v : c.bad) {
            double before = get_on(env, m, c.id);
            EXPECT_EQ(set_on(env, m, c.id, v), KXERR_PARAMETER_OUT_OF_RANGE) << c.id << " refuses " << v;
            double after = get_on(env, m, c.id);
            EXPECT_TRUE(before == after || (std::isnan(before) && std::isnan(after))) << c.id;
        }
    }
    for (int bad : {0, 2, -2}) EXPECT_EQ(KXsetModelIntParameter(model, KX_IPARAM_OBJSENSE, bad), KXERR_INVALID_OBJSENSE);
}

TEST_F(Accepted, ModelAndEnvironmentDifferences) {
    struct Diff { int id; double v; int model_rc; int env_rc; } diffs[] = {
        {KX_IPARAM_SOLVER_RESTART, 5, 0, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_DPARAM_SOLVER_PERT_FEASTOL, 0, KXERR_PARAMETER_OUT_OF_RANGE, 0},
        {KX_IPARAM_IIS_PRINT_LEVEL, 11, 0, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_IPARAM_NLP_FEASCHK, 3, 0, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_IPARAM_SPLEX_DPRICING, 5, 0, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_DPARAM_LP_ITRLMT, -1.5, KXERR_PARAMETER_OUT_OF_RANGE, 0},
        {KX_DPARAM_MIP_LBIGM, 0, 0, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_DPARAM_MIP_DELTA, 1e30, 0, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_IPARAM_GOP_QUADMD, 2, 0, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_IPARAM_GOP_MULTILINEAR, 2, 0, KXERR_PARAMETER_OUT_OF_RANGE},
    };
    for (const Diff &d : diffs) {
        EXPECT_EQ(set_on(env, model, d.id, d.v), d.model_rc) << d.id;
        EXPECT_EQ(set_on(env, nullptr, d.id, d.v), d.env_rc) << d.id;
    }
}

TEST_F(Accepted, NaNIsRefusedByEveryDoubleParameter) {
    int n = 0;
    for (int k = 0; k < KXI_NPARAMS; ++k) {
        const par_list_t &r = parlist[k];
        if (r.xxx_type != KX_DOUBLE_PARAMETER_TYPE || r.xxx_class == 0 || r.xxx_id == 6630 || r.xxx_id == 6631) continue;
        int id = r.xxx_id;
        bool is_int_view = int_par_ok(id);
        if (is_int_view) continue; /* integer calls cannot carry NaN */
        const KXI_FixedPar *f = kxi_fixed_par(id);
        if (f && !(f->flags & (PF_MODEL_SET | PF_ENV_SET))) continue; /* read-only */
        if (!f || (f->flags & PF_MODEL_SET)) {
            EXPECT_EQ(KXsetModelDouParameter(model, id, kNaN), KXERR_PARAMETER_OUT_OF_RANGE) << r.xxx_szid;
        }
        if (!f || (f->flags & PF_ENV_SET)) {
            EXPECT_EQ(KXsetEnvDouParameter(env, id, kNaN), KXERR_PARAMETER_OUT_OF_RANGE) << r.xxx_szid;
        }
        ++n;
    }
    EXPECT_GT(n, 140);
}

}  // namespace
