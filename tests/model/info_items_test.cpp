#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "info_names.h"
#include "iis/iis_pam.h"
#include "model/info_items.h"
#include "model/info_sources.h"
#include "model/model_class.h"
#include "model/other_query.h"
#include "nlp/gop_pam.h"
#include "query_alloc.h"
#include "query_fixture.h"
#include "env/memory.h"

namespace {

using InfoItems = SmallModel;

TEST(InfoVocabulary, ClassifiersAndNameTable)
{
    int ni = 0, nd = 0, ns = 0;
    for (int id = -100000; id < 30000; ++id) {
        const int a = int_info_ok(id), b = dou_info_ok(id), c = string_info_ok(id);
        ASSERT_LE(a + b + c, 1) << id;
        ni += a;
        nd += b;
        ns += c;
    }
    EXPECT_EQ(ni, 309);
    EXPECT_EQ(nd, 146); /* the time to the best solution is a double */
    EXPECT_EQ(ns, 15);
    for (int id : {990, 1022, 21001})
        EXPECT_EQ(int_info_ok(id) + dou_info_ok(id) + string_info_ok(id), 0) << id;
    EXPECT_EQ(dou_info_ok(11036), 1);
    EXPECT_EQ(string_info_ok(11233), 1);

    int rows = 0;
    while (key_lookup[rows].name[0]) ++rows;
    EXPECT_EQ(rows, 177);
    EXPECT_EQ(key_lookup[177].id, 0);
    EXPECT_STREQ(key_lookup[131].name, "KX_IINFO_STOC_NUM_STAGES");
    EXPECT_STREQ(key_lookup[132].name, "KX_DINFO_INST_VAL_MIN_COEF");
    EXPECT_STREQ(key_lookup[176].name, "KX_DINFO_STOC_NUM_ROWS_DETEQI");
    EXPECT_EQ(key_lookup[176].id, 13233);
    std::map<std::string, int> header;
    for (const InfoName &n : kInfoNames) header[n.name] = n.id;
    for (int r = 0; r < rows; ++r) {
        const std::string name = key_lookup[r].name;
        ASSERT_TRUE(header.count(name)) << name;
        EXPECT_EQ(header[name], key_lookup[r].id) << name;
        EXPECT_EQ(std::string(name, 3, 5) == "IINFO", r < 132) << name;
    }
    int id = 0;
    EXPECT_EQ(kxi_key_lookup_id("KX_IINFO_NUM_CONS", &id), 1);
    EXPECT_EQ(id, 11010);
    EXPECT_EQ(kxi_key_lookup_id("kx_iinfo_num_cons", &id), 0);
}

TEST_F(InfoItems, ItemsWithoutAModel)
{
    int v = 0;
    ASSERT_EQ(KXgetInfo(nullptr, 992, &v), 0);
    EXPECT_EQ(v, 7099);
    char text[KX_MAX_INFO_TEXT_LENGTH];
    ASSERT_EQ(KXgetInfo(nullptr, 11242, text), 0);
    EXPECT_STREQ(text, "*?*");
    ASSERT_EQ(KXgetInfo(nullptr, 11237, &v), 0);
    EXPECT_EQ(v, 'D');
    ASSERT_EQ(KXgetInfo(nullptr, 11236, text), 0);
    EXPECT_STREQ(text, "Linux 64x86");
    EXPECT_EQ(KXgetInfo(nullptr, 11010, &v), 2010);
    EXPECT_EQ(KXgetInfo(nullptr, 11010, nullptr), 0);
}

TEST_F(InfoItems, NeverSolvedModelGivesNeutralValues)
{
    load();
    double d = 0;
    EXPECT_EQ(KXgetInfo(m, KX_DINFO_POBJ, &d), 2009);
    EXPECT_EQ(d, 1e30);
    EXPECT_EQ(KXgetInfo(m, KX_DINFO_DOBJ, &d), 2009);
    EXPECT_EQ(d, -1e30);
    int v = 0;
    EXPECT_EQ(KXgetInfo(m, KX_IINFO_MODEL_STATUS, &v), 0);
    EXPECT_EQ(v, 14);
    v = -55;
    EXPECT_EQ(KXgetInfo(m, KX_IINFO_NUM_RDCONS, &v), 0);
    EXPECT_EQ(v, -55);
    EXPECT_EQ(KXgetInfo(m, KX_IINFO_MIP_AOPTTIMETOSTOP, &v), 0);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(KXgetInfo(m, 11358, &d), 0);
    EXPECT_EQ(d, 1e30);
    double tol = 0;
    ASSERT_EQ(KXgetModelDouParameter(m, KX_DPARAM_SOLVER_OPTTOL, &tol), 0);
    EXPECT_EQ(KXgetInfo(m, 11239, &d), 2009);
    EXPECT_DOUBLE_EQ(d, 1.0 / tol);
    v = -3;
    EXPECT_EQ(KXgetIntInfo(m, KX_DINFO_POBJ, &v), 2009);
    EXPECT_EQ(v, -3);
    EXPECT_EQ(KXgetDouInfo(m, KX_DINFO_POBJ, &d), 2009);
    EXPECT_EQ(d, 1e30);
    EXPECT_EQ(KXgetIntInfo(m, 990, &v), 2009); /* the typed doors refuse the version ids */
    ASSERT_EQ(KXgetInfo(m, 990, &v), 0);
    EXPECT_EQ(v, 16);
    m->obj_sense = -1;
    EXPECT_EQ(KXgetInfo(m, KX_DINFO_POBJ, &d), 2009);
    EXPECT_EQ(d, -1e30);
}

/* A model whose result records are all present. */
struct FullRecords : SmallModel {
    std::vector<double> loads = {1.0, 1.0, 2.0};
    void fill()
    {
        load();
        solve_fake();
        ModelSolution *s = m->sol;
        s->dobj = -40.0;
        s->n_threads_sim = 3;
        s->thread_load = dup_array<double>(loads);
        s->coef_ratio = 123.0;
        s->sim_iter = 17.9;
        ASSERT_EQ(KXmipallocateSolution(m), 0);
        MIPSolution *mip = m->mipsol;
        mip->MIPstatus = 6;
        mip->n_sols = 3;
        mip->mip_obj = 77.0;
        mip->best_bound = 70.0;
        mip->sim_iter = 3e9;
        mip->bar_iter = 3e9;
        mip->nlp_iter = 3e9;
        mip->gomoryCuts = 4;
        mip->cliqueCuts = 6;
        mip->gubCons = 9;
        ASSERT_EQ(KXgopallocateSolution(m), 0);
        m->gopsol->GOPstatus = 1;
        m->gopsol->gop_obj = 5.5;
        ASSERT_EQ(KXallocateIISInfo(m), 0);
        m->iis_info->n_iis_rows = 4;
        m->iis_info->active_nodes = 8;
        ASSERT_EQ(KXallocateIUSInfo(m), 0);
        m->ius_info->n_ius_cols = 2;
    }
};

TEST_F(FullRecords, EveryItemPresentAndAbsent)
{
    fill();
    std::vector<int> ids;
    for (int id = 900; id < 23000; ++id)
        if (int_info_ok(id) || dou_info_ok(id) || string_info_ok(id)) ids.push_back(id);
    for (int id : {990, 991, 992, 993, 1022, 21001, 21002, 21003, 21004, 21005, 21006, 21500, 21501, 21502, 21510,
                   21511, 21512, 21520, 21521, 21522, 22001, 22002, 22003, 22005, 22006, 22007, 22008, -99999})
        ids.push_back(id);
    MIPSolution *const mip = m->mipsol;
    for (int pass = 0; pass < 2; ++pass) {
        for (int id : ids) {
            alignas(8) char buf[KX_MAX_INFO_TEXT_LENGTH];
            std::memset(buf, 0x5a, sizeof(buf));
            const int rc = KXgetInfo(m, id, buf);
            EXPECT_TRUE(rc == 0 || rc == 2009) << "id " << id << " pass " << pass << " rc " << rc;
            EXPECT_EQ(m->mipsol, pass == 0 ? mip : nullptr) << "id " << id;
            if (string_info_ok(id) && rc == 0) {
                EXPECT_LT(std::strlen(buf), sizeof(buf)) << id;
            }
        }
        if (pass == 0) {
            /* Values of the present records. */
            int v = 0;
            double d = 0;
            ASSERT_EQ(KXgetInfo(m, KX_IINFO_MIP_STATUS, &v), 0);
            EXPECT_EQ(v, 5);
            ASSERT_EQ(KXgetInfo(m, KX_DINFO_MIP_OBJ, &d), 0);
            EXPECT_EQ(d, 77.0);
            for (int id : {11303, 11304, 11305}) {
                ASSERT_EQ(KXgetInfo(m, id, &v), 0);
                EXPECT_EQ(v, INT_MAX) << id;
            }
            ASSERT_EQ(KXgetInfo(m, KX_IINFO_MIP_NUM_TOTAL_CUTS, &v), 0);
            EXPECT_EQ(v, 10);
            ASSERT_EQ(KXgetInfo(m, KX_IINFO_MIP_GOMORY_CUTS, &v), 0);
            EXPECT_EQ(v, 4);
            ASSERT_EQ(KXgetInfo(m, KX_IINFO_MIP_GUB_CONS, &v), 0);
            EXPECT_EQ(v, 9);
            ASSERT_EQ(KXgetInfo(m, KX_IINFO_SIM_ITER, &v), 0);
            EXPECT_EQ(v, 17);
            char text[KX_MAX_INFO_TEXT_LENGTH];
            ASSERT_EQ(KXgetInfo(m, 11235, text), 0);
            EXPECT_STREQ(text, "|25%|25%|50%|");
            ASSERT_EQ(KXgetInfo(m, KX_DINFO_GOP_OBJ, &d), 0);
            EXPECT_EQ(d, 5.5);
            ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_IIS_ROWS, &v), 0);
            EXPECT_EQ(v, 4);
            ASSERT_EQ(KXgetInfo(m, KX_IINFO_IIS_ACT_NODE, &v), 0);
            EXPECT_EQ(v, 0);
            m->IISPam->analysis_active = 1;
            ASSERT_EQ(KXgetInfo(m, KX_IINFO_IIS_ACT_NODE, &v), 0);
            EXPECT_EQ(v, 8);
            m->IISPam->analysis_active = 0;
            for (int id : {11700, 11713, 11861, 11862, 11886, 11887}) EXPECT_EQ(KXgetInfo(m, id, text), 2009) << id;
            /* A cut item on a model whose MIP record carries cut statistics. */
            m->mipsol->cutStats = nullptr;
            /* Everything absent for the second pass. */
            KXmipdeleteSolution(&m->mipsol);
            KXdeleteSolution(&m->sol);
            KXgopdeleteSolution(&m->gopsol);
            KXdeleteIISInfo(&m->iis_info);
            KXdeleteIUSInfo(&m->ius_info);
        }
    }
    struct Neutral {
        int id;
        double value;
        int rc;
    };
    for (const Neutral &n : std::vector<Neutral>{{11201, 1e30, 2009},
                                                {11202, -1e30, 2009},
                                                {11203, 1e30, 2009},
                                                {11217, 1e30, 2009},
                                                {11218, -1e30, 2009},
                                                {11301, 1e30, 2009},
                                                {11302, -1e30, 2009},
                                                {11353, 1e30, 2009},
                                                {11358, 1e30, 0},
                                                {11600, 1e30, 2009},
                                                {11604, -1e30, 2009},
                                                {11617, 1e30, 2009},
                                                {14003, -1e30, 2009},
                                                {11360, 0.0, 0}}) {
        double d = -5;
        EXPECT_EQ(KXgetInfo(m, n.id, &d), n.rc) << n.id;
        EXPECT_EQ(d, n.value) << n.id;
    }
    for (int id : {11229, 11367, 11631, 21500, 21510, 21520, 14000, 11328}) {
        int v = -5;
        EXPECT_EQ(KXgetInfo(m, id, &v), 2009) << id;
        EXPECT_EQ(v, 0) << id;
    }
    int v = -5;
    EXPECT_EQ(KXgetInfo(m, 11361, &v), 0);
    EXPECT_EQ(v, 0);
    v = -5;
    EXPECT_EQ(KXgetInfo(m, KX_IINFO_NUM_POOL_OBJS, &v), 0);
    EXPECT_EQ(v, 0);
    char text[KX_MAX_INFO_TEXT_LENGTH];
    EXPECT_EQ(KXgetInfo(m, 11368, text), 2009);
    EXPECT_STREQ(text, "|100%|");
    EXPECT_EQ(KXgetInfo(m, 12345, text), 2009); /* a profiler id without profiler */
}

/* Bytes of an item buffer that a call changed, from the start to the last
 * changed byte; two fill patterns so that no value can hide its width. */
template <typename T, typename Call>
int written_width(Call call, int *rc)
{
    int width = 0;
    for (const unsigned char fill : {0x5a, 0xa5}) {
        alignas(8) unsigned char buf[32];
        std::memset(buf, fill, sizeof(buf));
        *rc = call(reinterpret_cast<T *>(buf));
        for (int k = 0; k < static_cast<int>(sizeof(buf)); ++k)
            if (buf[k] != fill && k + 1 > width) width = k + 1;
    }
    return width;
}

/* Every id: the typed doors answer only the items of their own kind, and
 * write nothing or exactly the width that KXgetDataType reports for it. */
void expect_typed_widths(KXmodel m, const char *state)
{
    for (int id = 900; id < 23000; ++id) {
        const int type = KXgetDataType(nullptr, id);
        int rc_i = -1, rc_d = -1;
        const int wi = written_width<int>([&](int *p) { return KXgetIntInfo(m, id, p); }, &rc_i);
        const int wd = written_width<double>([&](double *p) { return KXgetDouInfo(m, id, p); }, &rc_d);
        if (int_info_ok(id)) {
            EXPECT_EQ(type, 4) << state << " id " << id;
            EXPECT_TRUE(wi == 0 || wi == 4) << state << " id " << id << " wrote " << wi;
        } else {
            EXPECT_EQ(rc_i, 2009) << state << " id " << id;
            EXPECT_EQ(wi, 0) << state << " id " << id;
        }
        if (dou_info_ok(id)) {
            EXPECT_EQ(type, 8) << state << " id " << id;
            EXPECT_TRUE(wd == 0 || wd == 8) << state << " id " << id << " wrote " << wd;
        } else {
            EXPECT_EQ(rc_d, 2009) << state << " id " << id;
            EXPECT_EQ(wd, 0) << state << " id " << id;
        }
    }
}

TEST_F(FullRecords, TypedDoorsWriteTheWidthOfTheItemType)
{
    fill();
    m->sol->time_to_best = 2.5;
    expect_typed_widths(m, "records present");
    int i = -7;
    double d = -7;
    EXPECT_EQ(KXgetDataType(nullptr, KX_DINFO_TIME_TO_BESTSOL), 8);
    EXPECT_EQ(KXgetIntInfo(m, KX_DINFO_TIME_TO_BESTSOL, &i), 2009);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(KXgetDouInfo(m, KX_DINFO_TIME_TO_BESTSOL, &d), 0);
    EXPECT_EQ(d, 2.5);
    KXmipdeleteSolution(&m->mipsol);
    KXdeleteSolution(&m->sol);
    KXgopdeleteSolution(&m->gopsol);
    KXdeleteIISInfo(&m->iis_info);
    KXdeleteIUSInfo(&m->ius_info);
    expect_typed_widths(m, "records absent");
}

TEST_F(InfoItems, TypedDoorsOnASolvedModel)
{
    ASSERT_EQ(KXreadMPSFile(m, KORVA_SHARED_DATA "/netlib/afiro.mps.gz", 1), 0);
    int status = 0;
    ASSERT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), 0);
    ASSERT_EQ(status, KX_STATUS_BASIC_OPTIMAL);
    expect_typed_widths(m, "afiro solved");
    double t = -1;
    EXPECT_EQ(KXgetDouInfo(m, KX_DINFO_TIME_TO_BESTSOL, &t), 0);
    EXPECT_GE(t, 0.0);
}

TEST_F(FullRecords, RedirectsToMasterAndParent)
{
    fill();
    int err = 0;
    KXmodel work = KXcreateModel(env, &err);
    ASSERT_NE(work, nullptr);
    work->gop_model = m;
    work->parent = m;
    double d = 0;
    EXPECT_EQ(KXgetInfo(work, KX_DINFO_GOP_OBJ, &d), 2009);
    work->GOPPam->gop_active = 1;
    ASSERT_EQ(KXgetInfo(work, KX_DINFO_GOP_OBJ, &d), 0);
    EXPECT_EQ(d, 5.5);
    int v = 0;
    ASSERT_EQ(KXgetInfo(work, KX_IINFO_NUM_IIS_ROWS, &v), 0);
    EXPECT_EQ(v, 4);
    ASSERT_EQ(KXgetInfo(work, KX_IINFO_NUM_IUS_COLS, &v), 0);
    EXPECT_EQ(v, 2);
    KXmodel parent = nullptr;
    ASSERT_EQ(KXgetInfo(work, -99999, &parent), 0);
    EXPECT_EQ(parent, m);
    KXdeleteModel(&work);
}

TEST(ThreadLoad, Texts)
{
    char text[KX_MAX_INFO_TEXT_LENGTH];
    kxi_thread_load_text(nullptr, 1, text);
    EXPECT_STREQ(text, "|100%|");
    const double l3[] = {1, 1, 2};
    kxi_thread_load_text(l3, 3, text);
    EXPECT_STREQ(text, "|25%|25%|50%|");
    std::vector<double> many(100, 1.0);
    kxi_thread_load_text(many.data(), 100, text);
    const std::string s = text;
    EXPECT_LE(s.size(), 254u);
    EXPECT_EQ(s.back(), '|');
    EXPECT_GT(s.size(), 254u - 7u);
}

TEST_F(InfoItems, ModelClass)
{
    load();
    char text[KX_MAX_INFO_TEXT_LENGTH];
    int t = 0;
    ASSERT_EQ(KXgetInfo(m, KX_SINFO_MODEL_TYPE, text), 0);
    EXPECT_STREQ(text, "LP");
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_MODEL_TYPE, &t), 0);
    EXPECT_EQ(t, 10);
    /* Integer columns. */
    m->var_type = dup_array<char>({'I', 'I', 'I'});
    m->stats->stats_valid = 0;
    ASSERT_EQ(KXgetInfo(m, KX_SINFO_MODEL_TYPE, text), 0);
    EXPECT_STREQ(text, "MILP");
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_MODEL_TYPE, &t), 0);
    EXPECT_EQ(t, 15);
    /* Objective quadratic only. */
    m->qc_nnz = 1;
    m->n_qc_rows = 1;
    m->qc_row_ndx = dup_array<int>({-1});
    m->qc_row_len = dup_array<int>({1});
    m->qc_row_beg = dup_array<int>({0});
    m->qc_rows = dup_array<int>({-1});
    m->qc_cols1 = dup_array<int>({0});
    m->qc_cols2 = dup_array<int>({0});
    m->qc_coef = dup_array<double>({1.0});
    ASSERT_EQ(KXgetInfo(m, KX_SINFO_MODEL_TYPE, text), 0);
    EXPECT_STREQ(text, "MIQP");
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_MODEL_TYPE, &t), 0);
    EXPECT_EQ(t, 16);
    m->qc_row_ndx[0] = 0;
    ASSERT_EQ(KXgetInfo(m, KX_SINFO_MODEL_TYPE, text), 0);
    EXPECT_STREQ(text, "MIQCP");
    /* Cones override quadratic, nonlinear overrides both. */
    m->cone_nnz = 3;
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_MODEL_TYPE, &t), 0);
    EXPECT_EQ(t, 17);
    m->nlp_nnz = 1;
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_MODEL_TYPE, &t), 0);
    EXPECT_EQ(t, 19);
    KXI_Free(&m->var_type);
    m->stats->stats_valid = 0;
    ASSERT_EQ(KXgetInfo(m, KX_SINFO_MODEL_TYPE, text), 0);
    EXPECT_STREQ(text, "NLP");
    m->nPOSD = 1;
    ASSERT_EQ(KXgetInfo(m, KX_SINFO_MODEL_TYPE, text), 0);
    EXPECT_STREQ(text, "SDP");
    m->nPOSD = 0;
    m->nlp_nnz = 0;
    m->cone_nnz = 0;
    /* Continuous, quadratic rows and objective. */
    m->qc_row_ndx[0] = -1;
    m->n_qc_rows = 1;
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_MODEL_TYPE, &t), 0);
    EXPECT_EQ(t, 11);
    /* The log hooks are back after each call. */
    EXPECT_EQ(m->log_relay, nullptr);
    KXsetModelLogfunc(m, [](KXmodel, const char *, void *) {}, nullptr);
    KXI_LogRelay relay = m->log_relay;
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_MODEL_TYPE, &t), 0);
    EXPECT_EQ(m->log_relay, relay);
    m->solvedType = 12;
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_SOLVED_TYPE, &t), 0);
    EXPECT_EQ(t, 12);
}

TEST_F(InfoItems, CutCounter)
{
    load();
    ASSERT_EQ(KXmipallocateSolution(m), 0);
    MIPSolution *c = m->mipsol;
    int *fields[] = {&c->objCuts,     &c->contraCuts,  &c->gubCoverCuts,  &c->liftCuts,      &c->flowCoverCuts,
                     &c->gomoryCuts,  &c->gcdCuts,     &c->cliqueCuts,    &c->disaggCuts,    &c->planLocCuts,
                     &c->latticeCuts, &c->coefRedCuts, &c->knapCoverCuts, &c->cardGubCuts,   &c->softKnapCuts,
                     &c->lpRoundCuts, &c->perspectiveCuts};
    for (int k = 0; k < 17; ++k) *fields[k] = 1 << k;
    int n = 0;
    ASSERT_EQ(KXgetCutCount(m, 11324, &n), 0);
    EXPECT_EQ(n, 0);
    ASSERT_EQ(KXgetCutCount(m, -1, &n), 0);
    EXPECT_EQ(n, (1 << 17) - 1);
    ASSERT_EQ(KXgetCutCount(m, 11373, &n), 0);
    EXPECT_EQ(n, 1 << 16);
}

}  // namespace

namespace {

TEST_F(InfoItems, CutItemsReadTheCutStatistics)
{
    load();
    ASSERT_EQ(KXmipallocateSolution(m), 0);
    MIPSolution *mip = m->mipsol;
    void *p = nullptr;
    ASSERT_EQ(KXI_BytesCalloc(&p, sizeof(MIPSolution), __FILE__, __LINE__), 0);
    mip->cutStats = static_cast<MIPSolution *>(p);
    mip->gomoryCuts = 4;
    mip->cutStats->gomoryCuts = 3;
    mip->cutStats->knapCons = 6;
    int v = 0;
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_MIP_GOMORY_CUTS, &v), 0);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(m->mipsol, mip);
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_MIP_KNAP_CONS, &v), 0);
    EXPECT_EQ(v, 6);
    m->model_state = 13; /* a failing cut read restores the pointer too */
    EXPECT_EQ(KXgetInfo(m, KX_IINFO_MIP_NUM_TOTAL_CUTS, &v), 2009);
    EXPECT_EQ(m->mipsol, mip);
    m->model_state = 14;
}

TEST_F(InfoItems, CountsBeforeAnySolve)
{
    load();
    int v = 0;
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_CONS, &v), 0);
    EXPECT_EQ(v, 3);
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_VARS, &v), 0);
    EXPECT_EQ(v, 3);
    int b = -1, i = -1;
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_BIN, &b), 0);
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_INT, &i), 0);
    EXPECT_EQ(b + i, 0);
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_CONS_E, &v), 0);
    EXPECT_EQ(v, 1);
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_NONZ_OBJ, &v), 0);
    EXPECT_EQ(v, 3);
    char text[KX_MAX_INFO_TEXT_LENGTH];
    ASSERT_EQ(KXgetInfo(m, KX_SINFO_MODEL_TYPE, text), 0);
    EXPECT_STREQ(text, "LP");
}

}  // namespace

namespace {

TEST_F(InfoItems, EveryItemOnACreatedModel)
{
    for (int id = 900; id < 23000; ++id) {
        if (!(int_info_ok(id) || dou_info_ok(id) || string_info_ok(id)) && id != 990 && id != 1022) continue;
        alignas(8) char buf[KX_MAX_INFO_TEXT_LENGTH];
        const int rc = KXgetInfo(m, id, buf);
        EXPECT_TRUE(rc == 0 || rc == 2009) << "id " << id << " rc " << rc;
    }
    int t = -1;
    EXPECT_EQ(KXgetInfo(m, KX_IINFO_MODEL_TYPE, &t), 2009);
}

}  // namespace

#include "simplex/glp.h"

namespace {

TEST_F(InfoItems, SimplexInProgressItems)
{
    load();
    int v = -5;
    double d = -5;
    EXPECT_EQ(KXgetInfo(m, 21001, &v), 2009);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(KXgetInfo(m, 21004, &d), 2009);
    EXPECT_EQ(d, 0.0);
    void *p = nullptr;
    ASSERT_EQ(KXI_BytesCalloc(&p, sizeof(glp), __FILE__, __LINE__), 0);
    glp *g = static_cast<glp *>(p);
    g->niter = 41.7;
    g->pobj = 3.0;
    g->dobj = 2.5;
    g->pinfsum = 0.25;
    g->dinfsum = 0.125;
    m->glp = g;
    ASSERT_EQ(KXgetInfo(m, 21001, &v), 0);
    EXPECT_EQ(v, 41);
    const double want[] = {41.7, 3.0, 2.5, 0.25, 0.125};
    for (int id = 21002; id <= 21006; ++id) {
        ASSERT_EQ(KXgetInfo(m, id, &d), 0) << id;
        EXPECT_EQ(d, want[id - 21002]) << id;
    }
    m->glp = nullptr;
    KXI_Free(&g);
}

}  // namespace
