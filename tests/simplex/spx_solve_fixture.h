/* Fixture of the solve-entry tests: the driver's routines that finish a
 * run are reached through the solve entry's table; while the driver is
 * still a placeholder the table carries small doubles of them, so that the
 * entry, reoptimisation, polishing and sifting can run. */
#ifndef KORVA_TESTS_SIMPLEX_SPX_SOLVE_FIXTURE_H
#define KORVA_TESTS_SIMPLEX_SPX_SOLVE_FIXTURE_H

#include <cmath>
#include <string>

#include "lpsolve/spx_driver.h"
#include "simplex/dual.h"
#include "simplex/primal.h"
#include "simplex/spx_solve.h"
#include "spx_fixture.h"

namespace spxtest {

inline int dbl_ret2err(glp *, int code)
{
    switch (code) {
    case 2: return 2001;
    case 3: return 2019;
    case 9: return 2023;
    case 10: return 2088;
    default: return 0;
    }
}

inline int dbl_switch_loop(glp *g)
{
    for (int pass = 0; g->xstat == XSTAT_SWITCH; ++pass) {
        if (pass >= 10) return 2019;
        g->pord = g->pord ? 0 : 1;
        g->xstat = XSTAT_CONT;
        const int err = dbl_ret2err(g, g->pord ? dsimplex(g) : psimplex(g));
        if (err) return err;
    }
    return 0;
}

inline int dbl_install(glp *, KXmodel) { return 0; }

/* True once the driver's routines are real. */
inline bool driver_is_real()
{
    glp g{};
    g.xstat = XSTAT_OPT;
    return kxi_spx_ret2err(&g, 0) == 0;
}

/* Installs the doubles while the driver is a placeholder; restores the
 * previous table when it goes. */
struct DriverOps {
    kxi_spx_solve_ops saved;
    DriverOps()
    {
        kxi_spx_solve_ops o = *kxi_spx_get_solve_ops();
        if (!driver_is_real()) {
            o.ret2err = dbl_ret2err;
            o.switch_loop = dbl_switch_loop;
            o.install_sol = dbl_install;
        }
        saved = kxi_spx_set_solve_ops(&o);
    }
    ~DriverOps() { kxi_spx_set_solve_ops(&saved); }
};

inline bool rel_close(double a, double b, double tol) { return std::fabs(a - b) <= tol * (1.0 + std::fabs(b)); }

inline double objval(const glp *g) { return g->pord ? g->dobj : g->pobj; }

inline std::string netlib(const std::string &name)
{
    return std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz";
}

} // namespace spxtest

/* An environment, a model and one instance of it, with the driver doubles
 * in place. */
struct SolveFixture : SpxFixture {
    spxtest::DriverOps ops;
    glp *g = nullptr;
    void TearDown() override
    {
        if (model && model->glp == g) model->glp = nullptr;
        if (model && model->glp) freeglp(model->glp);
        if (model) model->glp = nullptr;
        freeglp(g);
        g = nullptr;
        SpxFixture::TearDown();
    }
    void read(const std::string &name)
    {
        ASSERT_EQ(KXreadMPSFile(model, spxtest::netlib(name).c_str(), 0), 0) << name;
    }
    void make()
    {
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr) << err;
    }
    /* Makes the instance the model's resident one (the model frees it). */
    void make_resident()
    {
        make();
        model->glp = g;
    }
};

#endif
