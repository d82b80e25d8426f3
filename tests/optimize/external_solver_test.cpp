// The outside-solver operation table: installation, replacement and removal.
#include <gtest/gtest.h>

#include "env/env.h"
#include "fakes/fake_relay.h"
#include "model/model.h"
#include "simplex/splex_pam.h"

namespace {

struct Relay : ::testing::Test {
    KXenv env = nullptr;
    KXmodel a = nullptr, b = nullptr;
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        ASSERT_NE(env, nullptr);
        a = KXcreateModel(env, &err);
        b = KXcreateModel(env, &err);
        FakeRelay::reset();
    }
    void TearDown() override
    {
        KXdeleteModel(&a);
        KXdeleteModel(&b);
        KXdeleteEnv(&env);
    }
};

using F = FakeRelay;

int install_without(KXenv env, void *ext, int missing)
{
    auto pick = [missing](int k, auto f) { return k == missing ? nullptr : f; };
    return KXinstalExternalSolver(env, 2, ext, F::DeleteEnv, pick(0, F::CreateModel), pick(1, F::DeleteModel),
                                  pick(2, F::LoadLPData), F::ModifyLowerBounds, F::ModifyUpperBounds, F::ModifyRHS,
                                  F::ModifyAj, F::DeleteAj, F::ModifyObjective, F::ModifyObjConstant,
                                  F::ModifyConstraintType, F::AddConstraints, F::AddVariables, F::DeleteConstraints,
                                  F::DeleteVariables, pick(3, F::LoadBasis), pick(4, F::SetModelIntParameter),
                                  pick(5, F::SetModelDouParameter), pick(6, F::Optimize), pick(7, F::GetInfo),
                                  pick(8, F::GetSolution2), F::DoBTRAN, F::DoDenseBTRAN, F::DoFTRAN, F::DoDenseFTRAN,
                                  F::SetProbAllocSizes, F::AddEmptySpacesAcolumns, F::SetEnvExitFunc, F::SetCallback,
                                  F::SetLOGfunc, F::SolveMIP, F::LoadVarType);
}

TEST_F(Relay, EveryArgumentLandsInItsOwnSlot)
{
    ASSERT_EQ(F::install(env, 14), 0);
    const external_solver_ops *t = env->divivizOps;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->vendor_id, 14);
    EXPECT_EQ(t->ext_env, &F::env_token);
    EXPECT_EQ(t->DeleteEnv, &F::DeleteEnv);
    EXPECT_EQ(t->CreateModel, &F::CreateModel);
    EXPECT_EQ(t->DeleteModel, &F::DeleteModel);
    EXPECT_EQ(t->LoadLPData, &F::LoadLPData);
    EXPECT_EQ(t->ModifyLowerBounds, &F::ModifyLowerBounds);
    EXPECT_EQ(t->ModifyUpperBounds, &F::ModifyUpperBounds);
    EXPECT_EQ(t->ModifyRHS, &F::ModifyRHS);
    EXPECT_EQ(t->ModifyAj, &F::ModifyAj);
    EXPECT_EQ(t->DeleteAj, &F::DeleteAj);
    EXPECT_EQ(t->ModifyObjective, &F::ModifyObjective);
    EXPECT_EQ(t->ModifyObjConstant, &F::ModifyObjConstant);
    EXPECT_EQ(t->ModifyConstraintType, &F::ModifyConstraintType);
    EXPECT_EQ(t->AddConstraints, &F::AddConstraints);
    EXPECT_EQ(t->AddVariables, &F::AddVariables);
    EXPECT_EQ(t->DeleteConstraints, &F::DeleteConstraints);
    EXPECT_EQ(t->DeleteVariables, &F::DeleteVariables);
    EXPECT_EQ(t->LoadBasis, &F::LoadBasis);
    EXPECT_EQ(t->SetModelIntParameter, &F::SetModelIntParameter);
    EXPECT_EQ(t->SetModelDouParameter, &F::SetModelDouParameter);
    EXPECT_EQ(t->Optimize, &F::Optimize);
    EXPECT_EQ(t->DoBTRAN, &F::DoBTRAN);
    EXPECT_EQ(t->DoDenseBTRAN, &F::DoDenseBTRAN);
    EXPECT_EQ(t->DoFTRAN, &F::DoFTRAN);
    EXPECT_EQ(t->DoDenseFTRAN, &F::DoDenseFTRAN);
    EXPECT_EQ(t->SetProbAllocSizes, &F::SetProbAllocSizes);
    EXPECT_EQ(t->AddEmptySpacesAcolumns, &F::AddEmptySpacesAcolumns);
    EXPECT_EQ(t->SetEnvExitFunc, &F::SetEnvExitFunc);
    EXPECT_EQ(t->SetCallback, &F::SetCallback);
    EXPECT_EQ(t->SetLOGfunc, &F::SetLOGfunc);
    EXPECT_EQ(t->GetSolution2, &F::GetSolution2);
    EXPECT_EQ(t->GetInfo, &F::GetInfo);
    EXPECT_EQ(t->SolveMIP, &F::SolveMIP);
    EXPECT_EQ(t->LoadVarType, &F::LoadVarType);
    EXPECT_EQ(t->LoadMIPVarStartPoint, nullptr);
    EXPECT_EQ(t->SetMIPCallback, nullptr);
    // No exit function on the environment: the slot is not called.
    EXPECT_EQ(F::count("SetEnvExitFunc"), 0);
}

TEST_F(Relay, ANullRequiredArgumentChangesNothing)
{
    ASSERT_EQ(F::install(env, 1), 0);
    const external_solver_ops *before = env->divivizOps;
    EXPECT_EQ(install_without(nullptr, &F::env_token, -1), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(install_without(env, nullptr, -1), KXERR_ILLEGAL_NULL_POINTER);
    for (int k = 0; k <= 8; ++k) EXPECT_EQ(install_without(env, &F::env_token, k), KXERR_ILLEGAL_NULL_POINTER) << k;
    EXPECT_EQ(env->divivizOps, before);
    EXPECT_EQ(env->divivizOps->vendor_id, 1);
    EXPECT_TRUE(F::calls.empty());
}

void on_exit(void *, const char *, int, const char *) {}

TEST_F(Relay, ReplacingATableDropsEveryOutsideCopyAndPassesTheExitFunction)
{
    ASSERT_EQ(F::install(env, 1), 0);
    F::attach(a, &a->ext_task);
    a->SplexPam->use_external = 1;
    b->SplexPam->use_external = 1;  // no outside copy: keeps its setting
    int marker = 0;
    ASSERT_EQ(KXsetEnvExitFunc(env, on_exit, &marker), 0);
    F::calls.clear();
    ASSERT_EQ(F::install(env, 8), 0);
    EXPECT_EQ(F::count("DeleteModel"), 1);
    EXPECT_EQ(F::count("DeleteEnv"), 1);
    EXPECT_EQ(F::live, 0);
    EXPECT_EQ(a->ext_task, nullptr);
    EXPECT_EQ(a->SplexPam->use_external, 0);
    EXPECT_EQ(b->SplexPam->use_external, 1);
    EXPECT_EQ(F::count("SetEnvExitFunc"), 1);
    EXPECT_EQ(F::exit_func, &on_exit);
    EXPECT_EQ(F::exit_user_data, &marker);
    EXPECT_EQ(env->divivizOps->vendor_id, 8);
}

TEST_F(Relay, RemovalWithoutATableOrWithoutDeleteEnv)
{
    EXPECT_EQ(KXdeleteExternalSolver(nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXdeleteExternalSolver(env), 0);
    ASSERT_EQ(KXinstalExternalSolver(env, 3, &F::env_token, nullptr, F::CreateModel, F::DeleteModel, F::LoadLPData,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, F::LoadBasis, F::SetModelIntParameter,
                                     F::SetModelDouParameter, F::Optimize, F::GetInfo, F::GetSolution2, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr),
              0);
    F::attach(b, &b->ext_task);
    EXPECT_EQ(KXdeleteExternalSolver(env), 0);
    EXPECT_EQ(env->divivizOps, nullptr);
    EXPECT_EQ(b->ext_task, nullptr);
    EXPECT_EQ(F::count("DeleteModel"), 1);
    EXPECT_EQ(F::count("DeleteEnv"), 0);
}

}  // namespace

namespace {

// A basis loaded into a model with an outside copy reaches that copy, and
// the copy's answer is the call's answer.
TEST_F(Relay, LoadedBasisReachesTheOutsideCopy)
{
    double c[2] = {1, 1}, rhs[1] = {1}, v[2] = {1, 1}, lo[2] = {0, 0}, up[2] = {1, 1};
    int beg[3] = {0, 1, 2}, ndx[2] = {0, 0};
    ASSERT_EQ(KXloadLPData(a, 1, 2, 1, 0.0, c, rhs, "G", 2, beg, nullptr, v, ndx, lo, up), 0);
    ASSERT_EQ(FakeRelay::install(env, 1), 0);
    FakeRelay::attach(a, &a->ext_task);
    int cs[2] = {0, -1}, rs[1] = {-1};
    ASSERT_EQ(KXloadBasis(a, cs, rs), 0);
    EXPECT_EQ(F::count("LoadBasis"), 1);
    F::rc["LoadBasis"] = KXERR_NOT_SUPPORTED;
    EXPECT_EQ(KXloadBasis(a, cs, rs), KXERR_NOT_SUPPORTED);
    EXPECT_EQ(F::count("LoadBasis"), 2);
}

}  // namespace
