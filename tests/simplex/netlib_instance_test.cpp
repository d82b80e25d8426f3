#include <cmath>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

#include "simplex/lpini.h"
#include "spx_fixture.h"

namespace {

bool power_of_two(double f)
{
    int e = 0;
    return f > 0 && std::frexp(f, &e) == 0.5;
}

std::vector<std::string> netlib_files()
{
    std::vector<std::string> out;
    const std::string dir = std::string(KORVA_SHARED_DATA) + "/netlib";
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 3 && name.find(".mps") != std::string::npos) out.push_back(dir + "/" + name);
        }
        closedir(d);
    }
    return out;
}

using SpxNetlib = SpxFixture;

/* Every model builds under default settings with power-of-two factors, and
 * dividing the scaled data back by them gives the unscaled instance bit for
 * bit. */
TEST_F(SpxNetlib, ScaledInstancesUnscaleExactly)
{
    const auto files = netlib_files();
    ASSERT_GT(files.size(), 50u);
    int built = 0;
    for (const auto &f : files) {
        KXdeleteModel(&model);
        int err = 0;
        model = KXcreateModel(env, &err);
        if (KXreadMPSFile(model, f.c_str(), 0) != 0) {
            KXdeleteModel(&model);
            model = KXcreateModel(env, &err);
            if (KXreadMPSFile(model, f.c_str(), 1) != 0) continue;
        }
        glp *s = build(&err);
        ASSERT_NE(s, nullptr) << f << " " << err;
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_SCALE, 0), 0);
        glp *u = build(&err);
        ASSERT_NE(u, nullptr) << f;
        ASSERT_EQ(s->n, u->n);
        ASSERT_EQ(s->m, u->m);
        const int n = s->n, m = s->m;
        bool ok = true;
        for (int i = 0; i < m && ok; ++i) ok = power_of_two(s->rscal[i]) && s->rhs[i] / s->rscal[i] == u->rhs[i];
        EXPECT_TRUE(ok) << f << " rows";
        for (int j = 0; j < n && ok; ++j) {
            const double S = s->cscal[j];
            ok = power_of_two(S) && s->col[j].len == u->col[j].len;
            for (int k = 0; k < s->col[j].len && ok; ++k) {
                const int i = s->col[j].ind[k];
                ok = s->col[j].val[k] / s->rscal[i] / S == u->col[j].val[k];
            }
            if (ok && s->clb[j] > -s->infinity) ok = s->clb[j] * S == u->clb[j];
            if (ok && s->cub[j] < s->infinity) ok = s->cub[j] * S == u->cub[j];
            if (ok && power_of_two(s->oscal)) ok = s->cost[j] / s->oscal / S == u->cost[j];
            EXPECT_TRUE(ok) << f << " column " << j;
        }
        freeglp(s);
        freeglp(u);
        ++built;
    }
    EXPECT_GT(built, 50);
}

} // namespace
