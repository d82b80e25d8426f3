/* Running the MIP presolve driver as the presolved-model export calls it,
 * with a snapshot of the model to show that it is left untouched, and the
 * reduced model solved by cbc. */
#ifndef KORVA_TESTS_PRESOLVE_MIP_DRIVER_FIXTURE_H
#define KORVA_TESTS_PRESOLVE_MIP_DRIVER_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mip/bandb_pam.h"
#include "mip/branch/cgraph.h"
#include "mip/data/mip_fixture.h"
#include "model/model.h"
#include "presolve/cbc_check.h"
#include "presolve/mip/mip_pre.h"

namespace drvfx {

/* Everything of a model that presolve must not change. */
struct Snapshot {
    std::vector<double> c, b, lo, up, val;
    std::vector<int> beg, len, row;
    std::vector<char> rt, vt;
    int sense = 0;
    double cst = 0, inttol = 0, relinttol = 0;
    int mipstatus = -1;

    explicit Snapshot(KXmodel m)
    {
        const mipfx::LPData d(m);
        c = d.c, b = d.b, lo = d.lo, up = d.up, val = d.val, beg = d.beg, len = d.len, row = d.row, rt = d.rt;
        vt = d.vt, sense = d.sense, cst = d.cst;
        KXgetModelDouParameter(m, KX_DPARAM_MIP_INTTOL, &inttol);
        KXgetModelDouParameter(m, KX_DPARAM_MIP_RELINTTOL, &relinttol);
        mipstatus = m->mipsol ? m->mipsol->MIPstatus : -1;
    }
    bool operator==(const Snapshot &o) const
    {
        return c == o.c && b == o.b && lo == o.lo && up == o.up && val == o.val && beg == o.beg && len == o.len &&
               row == o.row && rt == o.rt && vt == o.vt && sense == o.sense && cst == o.cst && inttol == o.inttol &&
               relinttol == o.relinttol && mipstatus == o.mipstatus;
    }
};

/* One presolve run and what it leaves. */
struct Presolved {
    KXmodel red = nullptr;
    poststack stack{};
    cgraph *graph = nullptr;
    int rc = -1, status = -9;

    Presolved() = default;
    Presolved(const Presolved &) = delete;
    Presolved &operator=(const Presolved &) = delete;
    ~Presolved()
    {
        KXdeleteModel(&red);
        deallocate_poststack(&stack);
        cgraph_destroy(&graph);
    }

    /* mip_pre with the presolved-model export's arguments; level -1: the
     * model's own. */
    int run(KXmodel m, int level = -1, int print = -1, double timlim = -2, int ontop = 1)
    {
        const BandBPam *bb = m->BandBPam;
        rc = mip_pre(m, &red, &stack, level < 0 ? bb->prelevel : level, bb->pre_elim_fill,
                     print < 0 ? bb->preprintlevel : print, timlim < -1 ? bb->timlim : timlim, bb->cutoffobj,
                     &status, bb->usecutoffobj, nullptr, &graph, ontop, bb->printlevel, nullptr, 0);
        return rc;
    }
};

/* The model's flags that every return clears. */
inline testing::AssertionResult flags_cleared(KXmodel m)
{
    if (m->prestat_mark != 0) return testing::AssertionFailure() << "phase word " << m->prestat_mark;
    if (m->mipsol && m->mipsol->presolve_flag != 0) return testing::AssertionFailure() << "presolve flag";
    return testing::AssertionSuccess();
}

/* cbc on a model written as MPS: the optimal point by column, integer
 * columns rounded. */
inline testing::AssertionResult cbc_solve(KXmodel model, std::vector<double> *x)
{
    return presolve_fx::cbc_solve(model, mipfx::LPData(model).vt, x);
}

using presolve_fx::feasible;

/* A log callback that keeps every line. */
inline void keep_line(KXmodel, const char *line, void *data) { static_cast<std::string *>(data)->append(line); }

} // namespace drvfx

#endif
