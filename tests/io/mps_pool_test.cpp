// The objective pool through the MPS writer and reader: further objectives
// travel as free rows carrying their rank, weight and tolerances.
#include "mps_support.h"

#include <fstream>

#include "model/obj_pool.h"

namespace {

using namespace mpst;

/* A maximisation over x, y, z with one row, and a pool of the model's own
 * objective plus a minimising and a maximising objective. */
void load_pooled(KXmodel m) {
    const double c[3] = {3, -2, 1}, b[1] = {4};
    const int beg[4] = {0, 1, 2, 3}, ri[3] = {0, 0, 0};
    const double a[3] = {1, 1, 1};
    ASSERT_EQ(KXloadLPData(m, 1, 3, -1, 5.0, c, b, "L", 3, beg, nullptr, a, ri, nullptr, nullptr), 0);
    const double p1[3] = {1.5, 0, -1.0 / 3.0}, p2[3] = {0, 2, 7};
    ASSERT_EQ(KXaddObjPool(m, p1, 1, 2, 0.01), 0);
    ASSERT_EQ(KXaddObjPool(m, p2, -1, 3, 0.02), 0);
    ASSERT_EQ(KXsetObjPoolParam(m, 0, KXI_OBJPOOL_WEIGHT, 0.5), 0);
    ASSERT_EQ(KXsetObjPoolParam(m, 1, KXI_OBJPOOL_WEIGHT, 2.25), 0);
    ASSERT_EQ(KXsetObjPoolParam(m, 1, KXI_OBJPOOL_ABSTOL, 1e-3), 0);
    ASSERT_EQ(KXsetObjPoolParam(m, 2, KXI_OBJPOOL_WEIGHT, 4.0), 0);
    ASSERT_EQ(KXsetObjPoolParam(m, 2, KXI_OBJPOOL_ABSTOL, 0.125), 0);
}

int pool_size(KXmodel m) {
    int n = 0;
    kxi_objpool_info(m, 11064, &n);
    return n;
}

double param(KXmodel m, int i, int item) {
    double v = -99;
    EXPECT_EQ(KXgetObjPoolParam(m, i, item, &v), 0) << i << " " << item;
    return v;
}

bool exists(const std::string &path) { return std::ifstream(path).good(); }

TEST(MpsPool, FreeFormRoundTripKeepsEveryLevel) {
    Env e;
    load_pooled(e.m);
    ASSERT_EQ(pool_size(e.m), 3);
    const ObjPool *orig = kxi_objpool_active(e.m)->objpool;
    struct Case {
        int style;
        double sign; /* stored coefficients after the read: kept or negated */
    } cases[] = {{1, 1.0}, {2, -1.0}};
    for (const auto &c : cases) {
        ASSERT_EQ(KXsetModelIntParameter(e.m, KX_IPARAM_MPS_OBJ_WRITESTYLE, c.style), 0);
        const std::string path = scratch_dir() + "/pool.mps";
        ASSERT_EQ(KXwriteMPSFile(e.m, path.c_str(), 0), 0);
        /* the rows added for the write are gone again */
        EXPECT_EQ(e.m->n_cons, 1);
        EXPECT_EQ(e.m->con_type[0], 'L');
        KXmodel back = e.fresh();
        ASSERT_EQ(KXreadMPSFile(back, path.c_str(), 0), 0);
        EXPECT_EQ(back->n_cons, 1) << c.style;
        ASSERT_EQ(pool_size(back), 3) << c.style;
        const ObjPool *rec = kxi_objpool_active(back)->objpool;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(param(back, i, KXI_OBJPOOL_WEIGHT), param(e.m, i, KXI_OBJPOOL_WEIGHT)) << i;
            EXPECT_EQ(param(back, i, KXI_OBJPOOL_ABSTOL), param(e.m, i, KXI_OBJPOOL_ABSTOL)) << i;
            EXPECT_EQ(param(back, i, KXI_OBJPOOL_RELTOL), param(e.m, i, KXI_OBJPOOL_RELTOL)) << i;
            if (i == 0) continue;
            EXPECT_EQ(param(back, i, KXI_OBJPOOL_RANK), param(e.m, i, KXI_OBJPOOL_RANK)) << i;
            EXPECT_EQ(param(back, i, KXI_OBJPOOL_SENSE), 1.0) << i;
            /* each level optimises the same objective as before */
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(rec->entries[i].obj_coefs[j], c.sign * orig->entries[i].obj_coefs[j])
                    << "style " << c.style << " level " << i << " col " << j;
        }
        KXdeleteModel(&back);
    }
}

TEST(MpsPool, RefusalsLeaveNoFileAndNoRows) {
    Env e;
    load_pooled(e.m);
    /* the fixed form cannot carry the pool */
    const std::string fixedPath = scratch_dir() + "/pool_fixed.mps";
    EXPECT_EQ(KXwriteMPSFile(e.m, fixedPath.c_str(), 1), KXERR_NOT_SUPPORTED);
    EXPECT_FALSE(exists(fixedPath));
    EXPECT_TRUE(e.logged("free form"));
    /* a pool objective's name the free form cannot hold */
    ASSERT_EQ(KXsetObjPoolName(e.m, 2, "two words"), 0);
    const std::string path = scratch_dir() + "/pool_bad.mps";
    EXPECT_EQ(KXwriteMPSFile(e.m, path.c_str(), 0), KXERR_NOT_SUPPORTED);
    EXPECT_FALSE(exists(path));
    EXPECT_EQ(e.m->n_cons, 1);
    /* its own name is written when it can be, and the same model writes again */
    ASSERT_EQ(KXsetObjPoolName(e.m, 2, "second"), 0);
    ASSERT_EQ(KXwriteMPSFile(e.m, path.c_str(), 0), 0);
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_NE(ss.str().find("\n N  second      3 4 "), std::string::npos) << ss.str();
    EXPECT_NE(ss.str().find("\n N  OBJ1      2 2.25 "), std::string::npos) << ss.str();
    EXPECT_EQ(e.m->n_cons, 1);
    /* with the pool removed the fixed form writes */
    ASSERT_EQ(KXfreeObjPool(e.m), 0);
    EXPECT_EQ(KXwriteMPSFile(e.m, fixedPath.c_str(), 1), 0);
}

} // namespace
