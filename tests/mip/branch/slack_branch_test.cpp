/* Slack branching: the slack of the single row that ties a branched
 * column is bounded for one trial, rounded outward. */
#include <gtest/gtest.h>

#include "mip/branch/branch_fixture.h"

namespace {

struct SlackCase {
    const char *name;
    double a;       /* coefficient of the branched column */
    double cost;
    int up;
    int col_flags;  /* of the branched column */
    int slack_out;
    double new_ub;
};

TEST(SlackBranch, Table)
{
    const SlackCase cases[] = {
        {"up branch", 2.0, 1.0, 1, 0x100, 1, 2.0},
        {"rounded to the tolerance", 2.0000001, 1.0, 1, 0x100, 1, 2.0},
        {"rounded outward", 2.1, 1.0, 1, 0x100, 1, 3.0},
        {"flags 0x100 and 0x10", 2.0, 1.0, 1, 0x110, -1, 1e30},
        {"cost below the tolerance", 2.0, 1e-9, 1, 0x100, -1, 1e30},
        {"down branch needs an up row", 2.0, -1.0, 0, 0x100, -1, 1e30},
        {"bound beyond 1e8", 2e8, 1.0, 1, 0x100, -1, 1e30},
    };
    for (const SlackCase &c : cases) {
        SCOPED_TRACE(c.name);
        mipfx::Dense d;
        d.cost = {c.cost, 0};
        d.a = {{c.a, -1}};
        d.types = "L";
        d.rhs = {5};
        d.lb = {0, 0};
        d.ub = {10, 1e30};
        d.vartypes = "IC";
        branchfx::Search s(d);
        bnb &b = s.b;
        b.lpdata.rflag[0] |= LPD_RF_SLACK_DN;
        b.lpdata.cflag[0] |= c.col_flags;
        b.lpdata.cflag[1] |= LPD_CF_SLACK;
        int slack = 7, kind = -1;
        do_eks_slack_branch(&b, 0, c.up, &slack, &kind);
        EXPECT_EQ(slack, c.slack_out);
        if (slack >= 0) {
            EXPECT_EQ(kind, 1);
        }
        EXPECT_EQ(bnb_model_ub(&b, 1), c.new_ub);
    }
    /* two down rows: nothing */
    mipfx::Dense d;
    d.cost = {1, 0};
    d.a = {{2, -1}, {1, -1}};
    d.types = "LL";
    d.rhs = {5, 5};
    d.lb = {0, 0};
    d.ub = {10, 1e30};
    d.vartypes = "IC";
    branchfx::Search s(d);
    s.b.lpdata.rflag[0] |= LPD_RF_SLACK_DN;
    s.b.lpdata.rflag[1] |= LPD_RF_SLACK_DN;
    s.b.lpdata.cflag[0] |= 0x100;
    s.b.lpdata.cflag[1] |= LPD_CF_SLACK;
    int slack = 7, kind = -1;
    do_eks_slack_branch(&s.b, 0, 1, &slack, &kind);
    EXPECT_EQ(slack, -1);
}

}  // namespace
