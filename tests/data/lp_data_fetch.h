// The data of a loaded LP as KXgetLPData gives it (every array one entry
// longer than the model needs), for tests that compare or rebuild models.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "korva.h"

namespace korva_test {

struct Lp {
    int n = 0, m = 0, sense = 0;
    double objconst = 0.0;
    std::vector<double> c, b, l, u, a;
    std::vector<char> type;
    std::vector<int> beg, len, row;
};

inline Lp fetch(KXmodel model)
{
    Lp lp;
    int nz = 0;
    EXPECT_EQ(KXgetInfo(model, KX_IINFO_NUM_VARS, &lp.n), 0);
    EXPECT_EQ(KXgetInfo(model, KX_IINFO_NUM_CONS, &lp.m), 0);
    EXPECT_EQ(KXgetInfo(model, KX_IINFO_NUM_NONZ, &nz), 0);
    lp.c.resize(lp.n + 1);
    lp.l.resize(lp.n + 1);
    lp.u.resize(lp.n + 1);
    lp.b.resize(lp.m + 1);
    lp.type.resize(lp.m + 1);
    lp.beg.resize(lp.n + 1);
    lp.len.resize(lp.n + 1);
    lp.row.resize(nz + 1);
    lp.a.resize(nz + 1);
    EXPECT_EQ(KXgetLPData(model, &lp.sense, &lp.objconst, lp.c.data(), lp.b.data(), lp.type.data(), lp.beg.data(),
                          lp.len.data(), lp.a.data(), lp.row.data(), lp.l.data(), lp.u.data()),
              0);
    return lp;
}

} // namespace korva_test
