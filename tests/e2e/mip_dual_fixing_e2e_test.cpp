// Fixing by reduced costs at the nodes adds the node's reduced costs to the
// constant of its dual bound; with that constant missing, a node could fix
// columns away from the optimum.  A small general-integer maximisation whose
// optimum the search once missed under several node rules, solved under
// every node rule.
#include <gtest/gtest.h>

#include <vector>

#include "e2e/mip_checks.h"

namespace {

TEST(MipDualFixingE2E, GeneralIntegerMaximumUnderEveryNodeRule) {
  /* max c'x, 0 <= x <= 3 integer; optimum -2 at x = (2,1,1,1,0,2,0) */
  const double c[7] = {0, -5, 3, 8, -6, -4, -8};
  const double A[6][7] = {{-2, 2, 0, 0, -1, 0, -1},  {6, 0, 0, -3, 4, 6, 5},
                          {-2, 0, 4, 1, 1, -1, -2},  {6, 6, 1, 0, 6, 1, -2},
                          {-1, -1, -1, 0, 0, -2, 1}, {0, 4, 2, 3, 0, 0, -3}};
  const double rhs[6] = {-3, 28, -1, 19, -4, 11};
  const char sense[] = "GLEGLL";
  std::vector<int> beg(8), row;
  std::vector<double> a;
  for (int j = 0; j < 7; ++j) {
    beg[j] = static_cast<int>(a.size());
    for (int i = 0; i < 6; ++i)
      if (A[i][j] != 0) {
        row.push_back(i);
        a.push_back(A[i][j]);
      }
  }
  beg[7] = static_cast<int>(a.size());
  const double lo[7] = {0, 0, 0, 0, 0, 0, 0}, up[7] = {3, 3, 3, 3, 3, 3, 3};
  for (int rule = 0; rule <= 6; ++rule) {
    mip_e2e::Env e;
    ASSERT_EQ(KXloadLPData(e.model, 6, 7, -1, 0.0, c, rhs, sense,
                           static_cast<int>(a.size()), beg.data(), nullptr,
                           a.data(), row.data(), lo, up),
              0);
    ASSERT_EQ(KXloadVarType(e.model, "IIIIIII"), 0);
    ASSERT_EQ(KXsetModelIntParameter(e.model, KX_IPARAM_MIP_NODESELRULE, rule),
              0);
    int status = -1;
    double obj = 0;
    ASSERT_EQ(KXsolveMIP(e.model, &status), 0);
    EXPECT_EQ(status, KX_STATUS_OPTIMAL) << "rule " << rule;
    ASSERT_EQ(KXgetInfo(e.model, KX_DINFO_MIP_OBJ, &obj), 0);
    EXPECT_NEAR(obj, -2.0, 1e-9) << "rule " << rule;
  }
}

} // namespace
