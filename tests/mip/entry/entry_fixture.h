/* Set-up shared by the MIP entry tests: the log collector, the two-binary
 * row models, a loaded model with its log, and a MIP record holding a
 * point. */
#ifndef KORVA_TESTS_MIP_ENTRY_ENTRY_FIXTURE_H
#define KORVA_TESTS_MIP_ENTRY_ENTRY_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "korva.h"
#include "mip/data/mip_fixture.h"
#include "model/model.h"
#include "model/model_results.h"

namespace entryfx {

inline void collect(KXmodel, const char *line, void *data) { *static_cast<std::string *>(data) += line; }

/* min x + y with one row x + y (sense) rhs over binaries; lb0 is x's lower
 * bound. */
inline mipfx::Dense two_binaries(char sense, double rhs, double lb0 = 0)
{
    mipfx::Dense d;
    d.cost = {1, 1};
    d.a = {{1, 1}};
    d.types = std::string(1, sense);
    d.rhs = {rhs};
    d.lb = {lb0, 0};
    d.ub = {1, 1};
    d.vartypes = "BB";
    return d;
}

/* A model loaded from d whose log lines are collected. */
struct Logged {
    mipfx::Model model;
    std::string log;
    int load(const mipfx::Dense &d)
    {
        const int rc = model.load(d);
        return rc ? rc : KXsetModelLogfunc(model, collect, &log);
    }
    operator KXmodel() const { return model; }
};

/* Gives the model a MIP record holding status and, when given, point x. */
inline MIPSolution *hold(KXmodel model, int status, const std::vector<double> &x = {})
{
    if (!model->mipsol && KXmipallocateSolution(model) != 0) return nullptr;
    MIPSolution *mip = model->mipsol;
    mip->MIPstatus = status;
    std::copy(x.begin(), x.end(), mip->x);
    return mip;
}

} // namespace entryfx

#endif
