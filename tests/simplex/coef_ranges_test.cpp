#include <gtest/gtest.h>

#include <string>

#include "model/model.h"
#include "simplex/coef_ranges.h"

namespace {

TEST(CoefRanges, MatrixAndVectorConventions)
{
    const int beg[] = {0, 2, 3};
    const double zeros[] = {0.0, 0.0, 0.0};
    const double c_none[] = {0.0, 1e30};
    double amax, amin, cmax, cmin;
    coemax2(2, 0, beg, zeros, c_none, &amax, &amin, &cmax, &cmin);
    EXPECT_EQ(amax, 0.0);
    EXPECT_EQ(amin, 1e30);
    EXPECT_EQ(cmax, 1e-100);
    EXPECT_EQ(cmin, 1e-100);

    const double vals[] = {-3.0, 0.0, 0.5};
    const double c[] = {-2.0, 4.0};
    coemax2(2, 0, beg, vals, c, &amax, &amin, &cmax, &cmin);
    EXPECT_EQ(amax, 3.0);
    EXPECT_EQ(amin, 0.5);
    EXPECT_EQ(cmax, 4.0);
    EXPECT_EQ(cmin, 2.0);

    const double b[] = {1e-8, -1e5, 1e31};
    const double l[] = {0.0, 0.0};
    const double u[] = {1e30, -1e30};
    double r[6];
    coemaxv(2, 3, b, l, u, 1e30, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5]);
    EXPECT_EQ(r[0], 1e5);
    EXPECT_EQ(r[1], 1e-8);
    EXPECT_EQ(r[2], 1e-100);
    EXPECT_EQ(r[3], 1e-100);
    EXPECT_EQ(r[4], 1e30);
    EXPECT_EQ(r[5], 1e30);
}

TEST(CoefRanges, FormattedNumbersAndBadScaleMarker)
{
    struct Case {
        double x;
        const char *text;
    } cases[] = {
        {0.0, "     0.00000"},  {123.456, "   123.45600"}, {1234567, "  1.2346e+06"},
        {0.00123, "     0.00123"}, {1e-6, "  1.0000e-06"}, {99999.5, " 99999.50000"},
        {100000, "100000.00000"}, {1000000, "  1.0000e+06"}, {-0.5, "    -0.50000"},
        {-99999.999999, "-100000.00000"}, {1e13, "  1.0000e+13"},
    };
    KXmodelRec model{};
    for (const auto &c : cases) {
        EXPECT_EQ(std::string(KXS_FormatDou(&model, 2, 12, 5, c.x)), c.text) << c.x;
        EXPECT_STREQ(model.text_slots[2], c.text);
    }
    EXPECT_STREQ(KXS_BadScaleMessage(&model, 3, 1e12, 1e-12), "");
    EXPECT_STREQ(KXS_BadScaleMessage(&model, 3, 1e9, 1e-9), "(badly scaled)");
    EXPECT_STREQ(KXS_BadScaleMessage(&model, 3, 1.0, 1e-12), "");
}

}  // namespace
