#include "env/params/param_catalogue.h"
#include "env/params/param_fixed.h"
#include "korva.h"
#include "catalogue_expected.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

const par_list_t *row(int id) {
    for (int k = 0; k < KXI_NPARAMS; ++k)
        if (parlist[k].xxx_id == id) return &parlist[k];
    return nullptr;
}

TEST(ParamCatalogue, ShapeOrderTypesAndClasses) {
    EXPECT_EQ(gss_count_items(parlist), 462);
    EXPECT_EQ(parlist[0].xxx_pos, KX_PARCLASS_ENV);
    EXPECT_EQ(parlist[0].xxx_id, 990);
    EXPECT_EQ(parlist[461].xxx_id, 8527);
    std::map<int, int> types, classes;
    std::set<int> class0;
    for (int k = 0; k < KXI_NPARAMS; ++k) {
        const par_list_t &r = parlist[k];
        if (k > 0) {
            ASSERT_LT(parlist[k - 1].xxx_id, r.xxx_id) << "ids must ascend";
            EXPECT_EQ(r.xxx_pos, 0);
        }
        EXPECT_EQ(r.xxx_local, nullptr);
        ++types[r.xxx_type];
        ++classes[r.xxx_class];
        if (r.xxx_class == 0) {
            class0.insert(r.xxx_id);
            EXPECT_EQ(r.xxx_min, 0.0);
            EXPECT_EQ(r.xxx_max, -1.0);
        }
        double val = r.xxx_id == 2515 ? 0.0 : (r.xxx_id == 2556 ? 1.0 : r.xxx_dfl);
        EXPECT_EQ(r.xxx_val, val) << r.xxx_szid;
    }
    EXPECT_EQ(types[KX_INT_PARAMETER_TYPE], 309);
    EXPECT_EQ(types[KX_DOUBLE_PARAMETER_TYPE], 153);
    EXPECT_EQ(class0, (std::set<int>{1563, 4073, 4075, 6435, 6436}));
    EXPECT_EQ(classes[2048], 6);
    EXPECT_EQ(classes[3074], 25);
    for (int id : {1252, 1557, 2513, 6630, 6631}) EXPECT_EQ(row(id)->xxx_type, KX_DOUBLE_PARAMETER_TYPE) << id;
    EXPECT_EQ(parlist[KXI_NPARAMS].xxx_szid, nullptr);
}

TEST(ParamCatalogue, DocumentedRowsMatchFieldByField) {
    for (const ExpectedRow &e : kExpectedRows) {
        const par_list_t *r = row(e.id);
        ASSERT_NE(r, nullptr) << e.id;
        EXPECT_STREQ(r->xxx_szid, e.name);
        EXPECT_EQ(r->xxx_type, e.type == 4 ? 4 : 8) << e.name;
        EXPECT_EQ(r->xxx_class, e.cls) << e.name;
        EXPECT_EQ(r->xxx_min, e.min) << e.name;
        EXPECT_EQ(r->xxx_max, e.max) << e.name;
        EXPECT_EQ(r->xxx_dfl, e.dfl) << e.name;
        EXPECT_EQ(r->xxx_step, e.step) << e.name;
    }
    for (int k = 0; k < KXI_NPARAMS; ++k) {
        bool documented = false;
        for (const ExpectedRow &e : kExpectedRows) documented |= e.id == parlist[k].xxx_id && e.step >= 0;
        if (!documented) {
            EXPECT_EQ(parlist[k].xxx_step, -99.0) << parlist[k].xxx_szid;
        }
    }
}

TEST(ParamCatalogue, DescriptionsHaveTheirFormsAndEndWithTheDefault) {
    EXPECT_STREQ(row(990)->xxx_name, "Library information major version. This parameter cannot be set.");
    for (int id : {1563, 4073, 4075, 6435, 6436}) EXPECT_STREQ(row(id)->xxx_name, "Not Implemented");
    for (int k = 0; k < KXI_NPARAMS; ++k) {
        const par_list_t &r = parlist[k];
        ASSERT_TRUE(r.xxx_name && r.xxx_help) << r.xxx_id;
        EXPECT_GT(strlen(r.xxx_name), 0u);
        EXPECT_LT(strlen(r.xxx_name), (size_t)KX_MAX_PARAM_DESC_LEN);
        EXPECT_LT(strlen(r.xxx_help), (size_t)KX_MAX_PARAM_DESC_LEN);
        std::string help = r.xxx_help;
        EXPECT_NE(help.find('\n'), std::string::npos) << r.xxx_szid;
        std::string last = help.substr(help.rfind('\n') + 1);
        EXPECT_EQ(last.rfind("Default: ", 0), 0u) << r.xxx_szid;
        EXPECT_DOUBLE_EQ(std::stod(last.substr(9)), r.xxx_dfl) << r.xxx_szid;
        if (r.xxx_class != 0 && r.xxx_id > 999) {
            EXPECT_EQ(std::string(r.xxx_name).rfind("Option ", 0), 0u) << r.xxx_szid;
        }
    }
}

TEST(ParamCatalogue, TunableSetPrintsItsRows) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(KXI_PrintParSteps(parlist, KXI_NPARAMS), 0);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(out.rfind("\nTunable parameter set\n", 0), 0u);
    int lines = 0;
    for (size_t p = out.find("\n", 1); p != std::string::npos; p = out.find("\n", p + 1)) ++lines;
    EXPECT_EQ(lines - 1, 76); /* one line break ends the header */
    char expect[160];
    snprintf(expect, sizeof expect, "\n%32s %15d [%15d, %15d] %15d 0 0 0 0 1 1 (3072)", "KX_IPARAM_LP_SCALE", -1, 0, 3, 1);
    EXPECT_NE(out.find(expect), std::string::npos);
    EXPECT_NE(out.find(" 0 0 0 0 1 1 (3072)"), std::string::npos);
}

TEST(ParamItems, CopySearchAndFree) {
    par_list_t *t = nullptr;
    ASSERT_EQ(gss_copy_items(nullptr, &t), 0);
    EXPECT_EQ(gss_count_items(t), 0);
    ASSERT_EQ(gss_copy_items(parlist, &t), 0); /* grows the existing table */
    EXPECT_EQ(gss_count_items(t), 462);
    int err = -1;
    par_list_t *r = gss_getitem_by_id(t, 462, 4029, &err);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_STREQ(r->xxx_szid, "KX_IPARAM_LP_SCALE");
    EXPECT_EQ(gss_getitem_by_id(t, 462, 4028, &err), nullptr);
    EXPECT_EQ(err, KXERR_INVALID_PARAMETER_ID);
    r = gss_getitem_by_id(t, 0, 4028, &err); /* scan: the terminator */
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->xxx_szid, nullptr);
    EXPECT_EQ(gss_getitem_by_id(nullptr, 0, 4029, &err), nullptr);
    EXPECT_EQ(err, KXERR_ILLEGAL_NULL_POINTER);
    r = gss_getitem_by_szid(t, 0, nullptr, "kx_iparam_lp_scale", &err);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->xxx_id, 4029);
    EXPECT_STREQ(KXI_GetNamePar(t, 462, 990), "Library information major version. This parameter cannot be set.");
    EXPECT_EQ(KXI_GetNamePar(t, 462, 12345), nullptr);

    par_list_t *m = nullptr;
    int count = -1;
    ASSERT_EQ(gss_copy_items_mask(t, &m, KX_PARCLASS_MODEL, &count), 0);
    EXPECT_EQ(count, 462 - 5 - 13);
    EXPECT_EQ(gss_count_items(m), count);
    gss_free_items(&m);
    EXPECT_EQ(gss_copy_items_mask(t, &m, 4096, &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m, nullptr);
    gss_free_items(&t);
    EXPECT_EQ(t, nullptr);
    gss_free_items(&t);
}

TEST(ParamItems, AccessorsFollowClassTypeAndRange) {
    par_list_t *t = nullptr;
    ASSERT_EQ(gss_copy_items(parlist, &t), 0);
    const int n = 462;
    int iv = 0;
    double dv = 0;
    EXPECT_EQ(KXI_GetIntPar(t, n, KX_IPARAM_OBJSENSE, &iv), KXERR_INFO_NOT_AVAILABLE); /* model only */
    EXPECT_EQ(KXI_GetIntPar(t, n, KX_IPARAM_LP_DPARTIAL, &iv), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXI_GetIntPar(t, n, 1, &iv), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXI_GetIntPar(nullptr, n, 4029, &iv), KXERR_ILLEGAL_NULL_POINTER);
    struct SetCase { int id; double v; bool as_int; int rc; } cases[] = {
        {KX_IPARAM_LP_SCALE, -1, true, 0},   /* the default, outside 0..3 */
        {KX_IPARAM_LP_SCALE, 5, true, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_IPARAM_LP_SCALE, 2, false, KXERR_PARAMETER_NOT_SETTABLE}, /* double call on an integer item */
        {KX_IPARAM_OBJSENSE, 1, true, KXERR_PARAMETER_NOT_SETTABLE},
        {KX_DPARAM_GA_CXOVER_PROB, 0.5, false, 0},
        {KX_DPARAM_GA_CXOVER_PROB, 1.5, false, KXERR_PARAMETER_OUT_OF_RANGE},
        {KX_DPARAM_GA_CXOVER_PROB, std::nan(""), false, KXERR_PARAMETER_OUT_OF_RANGE},
        {12345, 1, true, KXERR_INVALID_PARAMETER_ID},
    };
    for (const SetCase &c : cases) {
        int rc = c.as_int ? KXI_SetIntPar(t, n, c.id, (int)c.v) : KXI_SetDouPar(t, n, c.id, c.v);
        EXPECT_EQ(rc, c.rc) << c.id << " " << c.v;
    }
    EXPECT_EQ(KXI_GetDouPar(t, n, KX_DPARAM_GA_CXOVER_PROB, &dv), 0);
    EXPECT_EQ(dv, 0.5);
    EXPECT_EQ(KXI_GetIntPar(t, n, KX_DPARAM_GA_INF, &iv), 0); /* 1e15 read as an int: clamped */
    EXPECT_EQ(iv, 2147483647);
    int lo = 0, hi = 0;
    EXPECT_EQ(KXI_GetIntParRange(t, n, KX_IPARAM_GA_POPSIZE, &lo, &hi), 0);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 2147483647);
    EXPECT_EQ(KXI_GetDouParRange(t, n, KX_IPARAM_LP_SCALE, nullptr, &dv), 0);
    EXPECT_EQ(dv, 3.0);

    /* Binding: an integer item over a double field converts, no punning. */
    double field = -1.0;
    ASSERT_EQ(KXI_SetLocalPtr(t, n, KX_IPARAM_MIP_TIMLIM, &field), 0);
    EXPECT_EQ(KXI_SetIntPar(t, n, KX_IPARAM_MIP_TIMLIM, 30), 0);
    EXPECT_EQ(field, 30.0);
    field = 12.7;
    EXPECT_EQ(KXI_GetIntPar(t, n, KX_IPARAM_MIP_TIMLIM, &iv), 0);
    EXPECT_EQ(iv, 12);
    EXPECT_EQ(KXI_SetLocalPtr(t, n, 4028, &field), KXERR_INVALID_PARAMETER_ID);
    EXPECT_EQ(KXI_SetLocalPtr(t, n, 4029, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    gss_free_items(&t);
}

TEST(ParamFixed, AcceptedSetsAndPredicates) {
    struct Case { int id; double v; bool model_ok; bool env_ok; } cases[] = {
        {KX_DPARAM_NLP_FEASTOL, 0.999, true, true},
        {KX_DPARAM_NLP_FEASTOL, 1.0, false, false},
        {KX_DPARAM_IPM_TOL_PFEAS, 1e31, true, true},
        {KX_DPARAM_IPM_TOL_PFEAS, 0.0, false, false},
        {KX_IPARAM_LU_NUM_CANDITS, -1, true, true},
        {KX_IPARAM_LU_NUM_CANDITS, 1, true, true},
        {KX_IPARAM_LU_NUM_CANDITS, 0, false, false},
        {KX_DPARAM_LU_EPS_PIVREL, -0.5, true, true},
        {KX_DPARAM_LU_EPS_PIVREL, 0.5, true, true},
        {KX_DPARAM_LU_EPS_PIVREL, 0.0, false, false},
        {KX_DPARAM_LU_EPS_PIVREL, 1.0, false, false},
        {KX_DPARAM_MIP_INTTOL, 1e-10, false, false},
        {KX_DPARAM_MIP_INTTOL, 0.5, false, false},
        {KX_DPARAM_MIP_INTTOL, 1.0000001e-10, true, true},
        {KX_DPARAM_MIP_INTTOL, 0.4999999, true, true},
        {KX_IPARAM_NLP_LINEARZ, 263, true, true},
        {KX_IPARAM_NLP_LINEARZ, 264, false, false},
        {KX_IPARAM_SOLVER_RESTART, 5, true, false},
        {KX_DPARAM_SOLVER_PERT_FEASTOL, 0.0, false, true},
        {KX_IPARAM_IIS_PRINT_LEVEL, 50, true, false},
        {KX_IPARAM_NLP_FEASCHK, 3, true, false},
        {KX_IPARAM_SPLEX_DPRICING, 5, true, false},
        {KX_DPARAM_LP_ITRLMT, -1.5, false, true},
        {KX_DPARAM_MIP_LBIGM, 0.0, true, false},
        {KX_DPARAM_MIP_DELTA, 1e30, true, false},
        {KX_IPARAM_GOP_QUADMD, 2, true, false},
        {KX_IPARAM_GOP_MULTILINEAR, 2, true, false},
        {KX_IPARAM_OBJSENSE, 0, false, false},
        {KX_IPARAM_MIP_PREHEU_VAR_SEQ, 0, false, false},
        {KX_IPARAM_MIP_PREHEU_VAR_SEQ, 1, true, true},
        {KX_DPARAM_CALLBACKFREQ, -7, true, true},
        {KX_DPARAM_CALLBACKFREQ, std::nan(""), false, false},
        {KX_DPARAM_IPM_TOL_PSAFE, 0.01, false, false},
        {KX_DPARAM_MIP_POLISH_ALPHA_TARGET, 0.99, false, false},
    };
    for (const Case &c : cases) {
        const KXI_FixedPar *f = kxi_fixed_par(c.id);
        ASSERT_NE(f, nullptr) << c.id;
        EXPECT_EQ(kxi_accept(&f->model, c.v) != 0, c.model_ok) << c.id << " " << c.v;
        EXPECT_EQ(kxi_accept(&f->env, c.v) != 0, c.env_ok) << c.id << " " << c.v;
    }
    EXPECT_TRUE(int_par_ok(KX_IPARAM_SOLVER_TIMLMT));
    EXPECT_TRUE(int_par_ok(KX_IPARAM_IIS_NUM_THREADS));
    EXPECT_FALSE(int_par_ok(KX_IPARAM_STOC_METHOD));
    EXPECT_FALSE(int_par_ok(KX_IPARAM_GA_SEED));
    EXPECT_TRUE(dou_par_ok(KX_DPARAM_LP_INFINITY));
    EXPECT_FALSE(dou_par_ok(KX_IPARAM_LP_ITRLMT));
    EXPECT_TRUE(is_external_solve_par(KX_IPARAM_LP_SCALE));
    EXPECT_FALSE(is_external_solve_par(KX_IPARAM_MIP_TIMLIM));
}

}  // namespace
