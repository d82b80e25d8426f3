#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "model/model_results.h"
#include "simplex/int_lists.h"
#include "simplex/spx_diag.h"
#include "spx_fixture.h"

namespace {

constexpr double INF = 1e30;

struct Export : SpxFixture {
    glp *g = nullptr;
    void make()
    {
        LpData d;
        d.m = 4;
        d.n = 3;
        d.c = {1, 2, 0};
        d.b = {1, 2, 3, 4};
        d.types = "ELGN";
        d.lo = {0, -INF, 0};
        d.up = {INF, INF, 1};
        d.beg = {0, 2, 4, 5};
        d.val = {1, 2, 3, 4, 5};
        d.rows = {0, 1, 2, 3, 1};
        load(d);
        set_int(KX_IPARAM_LP_SCALE, 0);
        g = build();
        ASSERT_NE(g, nullptr);
    }
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
};

TEST_F(Export, ConversionToAModel)
{
    make();
    for (int i = 0; i < 4; ++i) g->cbas[3 + i] = i;
    g->cbas[0] = -1;
    g->cbas[1] = -3;
    g->cbas[2] = -4;
    g->dj[2] = -1.0;
    int err = -1;
    KXmodel m = glp2model(g, &err);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(std::string(m->con_type, 4), "ELGN");
    EXPECT_EQ(m->n_nonz, 5);
    EXPECT_EQ(m->sol->col_status[2], -2);
    EXPECT_EQ(m->sol->col_status[1], -3);
    EXPECT_EQ(m->sol->row_status[3], 3);
    EXPECT_EQ(m->sol->model_status, 14);
    KXdeleteModel(&m);
    g->dj[2] = 1.0;
    m = glp2model(g, &err);
    EXPECT_EQ(m->sol->col_status[2], -1);
    KXdeleteModel(&m);
    // an inequality slack at its upper bound after an optimal run
    g->cbas[4] = -2;
    g->xstat = XSTAT_OPT;
    m = glp2model(g, &err);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(err, 2015);
    KXdeleteModel(&m);
}

TEST_F(Export, StemsAreSafeAndLeaveTheModelAlone)
{
    make();
    char stem[KXI_STEM_SIZE];
    std::snprintf(model->modelFileName, sizeof model->modelFileName, "/data/plant.mps");
    g->niter = 12;
    g->xstat = 2;
    g->spxflags |= SPXF_SCALED;
    kxi_glp_stem(g, nullptr, 3, stem, sizeof stem);
    EXPECT_STREQ(stem, "glp000003_plant_i12_stat02_sc1");
    EXPECT_STREQ(model->modelFileName, "/data/plant.mps");
    kxi_glp_stem(g, "objx", -5, stem, sizeof stem);
    EXPECT_STREQ(stem, "objx000005_ow_stat02_sc1");
    std::snprintf(model->modelFileName, sizeof model->modelFileName, "../x/../we ird;$(rm).v2.mps");
    kxi_glp_stem(g, nullptr, 1, stem, sizeof stem);
    EXPECT_STREQ(stem, "glp000001_we_ird___rm_.v2_i12_stat02_sc1");
    std::string longname = "/d/" + std::string(600, 'a') + ".mps";
    std::snprintf(model->modelFileName, sizeof model->modelFileName, "%s", longname.c_str());
    char small[40];
    kxi_glp_stem(g, nullptr, 1, small, sizeof small);
    EXPECT_EQ(std::strlen(small), sizeof small - 1);
    for (const char *p = small; *p; ++p)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(*p)) || *p == '_' || *p == '.' || *p == '-');
    model->modelFileName[0] = '\0';
    kxi_glp_stem(g, nullptr, 0, stem, sizeof stem);
    EXPECT_STREQ(stem, "glp000000_xx_i12_stat02_sc1");
}

TEST_F(Export, RowFileAndDenseDump)
{
    make();
    capture_log();
    EXPECT_EQ(fwrite_glprow(g, "t", 0), 2010);
    EXPECT_TRUE(logged("\nGLP row structure is not ready."));

    char dir[] = "/tmp/spxexpXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir), 0);

    // the free row cannot be written
    ASSERT_EQ(kxi_build_rows(g), 0);
    EXPECT_EQ(fwrite_glprow(g, "t", 0), 2004);
    g->clb[g->n + 3] = 0.0; // make row 3 an L row
    EXPECT_EQ(fwrite_glprow(g, "t", 0), 0);
    std::ifstream in("t000000_xx_i0_stat01_sc0_row.kvt");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    EXPECT_EQ(text.rfind("MINIMIZE\n", 0), 0u);
    EXPECT_NE(text.find("   +1.0000000000000000 C0000000\n"), std::string::npos);
    EXPECT_NE(text.find("R0000000)"), std::string::npos);
    EXPECT_NE(text.find("   = +1.0000000000000000 \n"), std::string::npos);
    EXPECT_NE(text.find("   > +3.0000000000000000 \n"), std::string::npos);
    EXPECT_NE(text.find("FREE C0000001\n"), std::string::npos);
    EXPECT_NE(text.find("SUB   C0000002 +1.0000000000000000\n"), std::string::npos);

    // a symbolic link in place of the file is not followed
    ASSERT_EQ(symlink("/tmp/spx-should-not-exist", "t000001_xx_i0_stat01_sc0_row.kvt"), 0);
    EXPECT_EQ(fwrite_glprow(g, "t", 1), 2002);
    EXPECT_NE(access("/tmp/spx-should-not-exist", F_OK), 0);

    double v[12];
    for (int i = 0; i < 12; ++i) v[i] = i;
    fwrite_dmat(v, 12, "dump.txt", "w", nullptr);
    std::ifstream din("dump.txt");
    std::stringstream ds;
    ds << din.rdbuf();
    const std::string dump = ds.str();
    EXPECT_EQ(dump.rfind("\n\n 0.00e+00 ", 0), 0u);
    EXPECT_NE(dump.find(" 9.00e+00 \n 1.00e+01 "), std::string::npos);

    ASSERT_EQ(chdir(cwd), 0);
    std::string cmd = std::string("rm -rf ") + dir;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

TEST_F(Export, DebugExportsNeverChangeTheInstance)
{
    make();
    int err_ = 0;
    const int N = g->n + g->m;
    std::vector<double> cost(g->cost, g->cost + N), lo(g->clb, g->clb + N);
    std::vector<int> cbas(g->cbas, g->cbas + N);
    char dir[] = "/tmp/spxexpXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    g->prtfg = 0x80000;
    capture_log();
    EXPECT_EQ(fwrite_glp(g, "built", 0, 7), 0);
    EXPECT_TRUE(logged("\n** Exported the model as built000000_xx_i0_stat01_sc0.mps"));
    KXmodel back = KXcreateModel(env, &err_);
    EXPECT_EQ(KXreadMPSFile(back, "built000000_xx_i0_stat01_sc0.mps", 0), 0);
    EXPECT_EQ(back->n_cons, g->m - 1); // the free row reads back as the objective row
    EXPECT_EQ(back->n_vars, g->n);
    KXdeleteModel(&back);
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_EQ(std::vector<double>(g->cost, g->cost + N), cost);
    EXPECT_EQ(std::vector<double>(g->clb, g->clb + N), lo);
    EXPECT_EQ(std::vector<int>(g->cbas, g->cbas + N), cbas);
    std::string cmd = std::string("rm -rf ") + dir;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

} // namespace
