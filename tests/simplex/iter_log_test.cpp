#include <cstdio>
#include <string>

#include "simplex/iter_log.h"
#include "spx_fixture.h"

namespace {

struct IterLog : SpxFixture {
    glp *g = nullptr;
    void SetUp() override
    {
        SpxFixture::SetUp();
        LpData d;
        d.m = 1;
        d.n = 1;
        d.c = {1};
        d.b = {1};
        d.types.assign(1, 'L');
        d.lo = {0};
        d.up = {1};
        d.beg = {0, 1};
        d.val = {1};
        d.rows = {0};
        load(d);
        g = build();
        ASSERT_NE(g, nullptr);
        capture_log();
        lines.clear();
    }
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
    int count(const std::string &text) const
    {
        int k = 0;
        for (const auto &l : lines) k += l.find(text) != std::string::npos;
        return k;
    }
};

TEST_F(IterLog, LayoutsHeadersAndHooks)
{
    struct Case {
        int prtfg;
        const char *header; /* a label only this layout's header has, or "" */
        const char *line;   /* the start of its data line, or "" */
    } cases[] = {
        {0x1, "Swaps", "\nD"},      {0x3, "Swaps", "\nD"},       {0x2, "#Gdinf", "\nD"},
        {0x6, "#Gdinf", "\nD"},     {0x8, "#Unnz", "\nD"},       {0x10, "#Ginf2", "\nD"},
        {0x20, "DSTEP(MRAT)", "\nD"}, {0x40, "OBJROW", "\nD"},   {0x80, "|cycc|", "\nD"},
        {0x100, "", ""},            {0x10001, "", ""},
    };
    for (const auto &c : cases) {
        g->prtfg = c.prtfg;
        for (int nfact : {29, 30, 31, 61, 92}) {
            lines.clear();
            g->nfact = nfact;
            dprinfo2(g);
            const bool head = nfact % 31 == 30;
            if (*c.header) {
                EXPECT_EQ(count(c.header), head ? 1 : 0) << c.prtfg << " " << nfact;
                ASSERT_FALSE(lines.empty());
                EXPECT_EQ(lines.back().rfind(c.line, 0), 0u) << c.prtfg;
            } else {
                EXPECT_TRUE(lines.empty()) << c.prtfg << " " << nfact;
            }
        }
    }
}

TEST_F(IterLog, MeasuresOfBitTwoWinAndTriesColumn)
{
    g->pinfsum = 1.5;
    g->pinfmax = 7.25;
    g->nlufact = 0;
    g->nfact = 5;
    g->prtfg = 0x6;
    dprinfo2(g);
    ASSERT_EQ(lines.size(), 1u);
    char want[64];
    std::snprintf(want, sizeof want, "%14.6e", 1.5);
    EXPECT_NE(lines[0].find(want), std::string::npos);
    // #Tries: fourth column, 0 while the engine reports no factorisations
    char head[64];
    std::snprintf(head, sizeof head, "\nD%6d %8.0f %8d %6d", 5, 0.0, 0, 0);
    EXPECT_EQ(lines[0].rfind(head, 0), 0u);
    lines.clear();
    g->nlufact = 4;
    g->nfact = 3;
    dprinfo2(g);
    std::snprintf(head, sizeof head, "\nD%6d %8.0f %8d %6d", 3, 0.0, 0, 75);
    EXPECT_EQ(lines[0].rfind(head, 0), 0u);
}

TEST_F(IterLog, CompactCallbackLine)
{
    g->prtfg = 0;
    g->xstat = XSTAT_OPT;
    pprinfo2(g);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][1], '*');
    EXPECT_NE(lines[0].find("(P)"), std::string::npos);
    lines.clear();
    g->xstat = XSTAT_INF;
    g->npinf = -1;
    g->ndinf = 4321;
    dprinfo2(g);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][1], 'I');
    EXPECT_NE(lines[0].find("    4321 "), std::string::npos);
    lines.clear();
    g->xstat = XSTAT_CONT;
    dprinfo2h(g);
    dprinfo2(g);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Dual obj"), std::string::npos);
    EXPECT_EQ(lines[1][1], ' ');
    lines.clear();
    set_int(KX_IPARAM_LP_PRINTLEVEL, 1);
    dprinfo2h(g);
    dprinfo2(g);
    EXPECT_TRUE(lines.empty());
}

TEST_F(IterLog, StartAndEndBlocks)
{
    g->prtfg = 3;
    g->trcchar = 'D';
    g->xstat = XSTAT_OPT;
    g->pord = 1;
    kxi_init_msg(g);
    EXPECT_TRUE(logged("time:-99, tlim:-99, "));
    EXPECT_TRUE(logged("\nScale:1, |rscal|=1, |cscal|=1, oscal=1"));
    kxi_exit_msg(g, 17);
    EXPECT_TRUE(logged("*optimal value = "));
    EXPECT_TRUE(logged("xstat:2, LP:-99"));
    EXPECT_FALSE(logged("perturb is still on"));
    lines.clear();
    g->prtfg = 1;
    g->perturb = 1;
    g->xstat = XSTAT_SWITCH;
    kxi_exit_msg(g, 17);
    EXPECT_TRUE(logged("\nD     0        0 : switching to primal simplex, xstat:7, LP:17"));
    EXPECT_TRUE(logged("**WARNING: perturb is still on"));
    lines.clear();
    g->prtfg = 0;
    kxi_exit_msg(g, 17);
    EXPECT_TRUE(lines.empty());

    double a[4] = {1, 2, 3, 4};
    int b[4] = {1, 2, 3, 4};
    kxi_memset_dzero(a, 0);
    kxi_memset_izero(b, -5);
    EXPECT_EQ(a[0], 1.0);
    EXPECT_EQ(b[0], 1);
    kxi_memset_dzero(a, 3);
    kxi_memset_izero(b, 3);
    EXPECT_EQ(a[2], 0.0);
    EXPECT_EQ(a[3], 4.0);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(b[3], 4);
}

} // namespace
