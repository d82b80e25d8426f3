// Creating, loading, naming and deleting models through the shared library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korva.h"

namespace {

void collect(KXmodel, const char *line, void *data) { static_cast<std::vector<std::string> *>(data)->push_back(line); }

TEST(ModelApi, StatusCodesAreNamedInOrder)
{
    const int codes[] = {KX_STATUS_NA,           KX_STATUS_OPTIMAL,        KX_STATUS_BASIC_OPTIMAL,
                         KX_STATUS_INFEASIBLE,   KX_STATUS_UNBOUNDED,      KX_STATUS_FEASIBLE,
                         KX_STATUS_INFORUNB,     KX_STATUS_NEAR_OPTIMAL,   KX_STATUS_LOCAL_OPTIMAL,
                         KX_STATUS_LOCAL_INFEASIBLE, KX_STATUS_CUTOFF,     KX_STATUS_NUMERICAL_ERROR,
                         KX_STATUS_UNKNOWN,      KX_STATUS_UNLOADED,       KX_STATUS_LOADED,
                         KX_STATUS_BOUNDED};
    for (int k = 0; k < 16; ++k) EXPECT_EQ(codes[k], k);
}

TEST(ModelApi, LoadNameAndDeleteThroughTheLibrary)
{
    int err = -1;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    KXmodel m = KXcreateModel(env, &err);
    ASSERT_NE(m, nullptr);
    std::vector<std::string> lines;
    KXsetModelLogfunc(m, collect, &lines);
    const double c[] = {1, -1}, b[] = {4, 1}, a[] = {1, 1, 1};
    const int st[] = {0, 2, 3}, rows[] = {0, 1, 0};
    EXPECT_EQ(KXloadLPData(m, 2, 2, -1, 0, c, b, "LE", 3, st, nullptr, a, rows, nullptr, nullptr), 0);
    EXPECT_EQ(KXloadLPData(m, 2, 2, 1, 0, c, b, "LE", 3, st, nullptr, a, rows, nullptr, nullptr), 2030);
    bool sized = false;
    for (auto &l : lines) sized = sized || l.find("dir:max") != std::string::npos;
    EXPECT_TRUE(sized);
    char r0[] = "cap", r1[] = "link", x0[] = "x", x1[] = "y";
    char *rn[] = {r0, r1}, *cn[] = {x0, x1};
    EXPECT_EQ(KXloadNameData(m, "tiny", "profit", nullptr, nullptr, nullptr, rn, cn, nullptr), 0);
    EXPECT_EQ(KXsetSETSStatei(m, 0, 1), KXERR_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(KXgetMasterModel(m), nullptr);
    EXPECT_EQ(KXdeleteModel(&m), 0);
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(KXdeleteEnv(&env), 0);
}

}  // namespace
