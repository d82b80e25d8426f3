#include <functional>
#include <string>

#include "modify_fixture.h"
#include "model/modify_rules.h"
#include "simplex/splex_pam.h"

namespace {

/* A model that holds everything a change can invalidate. */
struct Loaded : AfiroModel {
    FakeOutside *outside = nullptr;
    void SetUp() override
    {
        AfiroModel::SetUp();
        give_basis();
        ASSERT_EQ(kxi_test_make_mip_record(m), 0);
        m->mipsol->MIPstatus = 1;
        m->mipsol->mip_obj = 10.0;
        m->sol->pobj = 5.0;
        int err = 0;
        m->bexpModel = KXcreateModel(env, &err);
        m->prep_model = KXcreateModel(env, &err);
        m->stats->stats_valid = 1;
        ASSERT_EQ(KXallocateBlockInfo(&m->block_info, m->n_cons, m->n_vars), 0);
        ASSERT_EQ(KXallocateIISInfo(m), 0);
        ASSERT_EQ(KXallocateIUSInfo(m), 0);
    }
    void TearDown() override
    {
        delete outside;
        AfiroModel::TearDown();
    }
};

struct Row {
    const char *name;
    std::function<int(KXmodel)> call;
    int model_status, basic_status, primal_status, method;
    char mip;            /* D deleted, U unknown (12), K kept (1), F feasible (5) */
    bool bexp_released;
    bool presolve_released;
    const char *outside; /* operation called, or "" for none */
    int stats_valid;
    bool block_released, iis_released;
};

const int c0[] = {0};
const int r3[] = {3};
const double v5[] = {5.0};
const double vm[] = {-2.0};
const int abeg[] = {0, 1};
const int acol[] = {2};
const double aval[] = {1.0};

const Row kTable[] = {
    {"lower", [](KXmodel m) { return KXmodifyLowerBounds(m, 1, c0, vm); }, 14, 14, 12, 0, 'U', true, true, "lb", 1, false, false},
    {"upper", [](KXmodel m) { return KXmodifyUpperBounds(m, 1, c0, v5); }, 14, 14, 12, 0, 'U', true, true, "ub", 1, false, false},
    {"rhs", [](KXmodel m) { return KXmodifyRHS(m, 1, r3, v5); }, 14, 14, 12, 0, 'U', true, true, "rhs", 1, false, false},
    {"ctype", [](KXmodel m) { return KXmodifyConstraintType(m, 1, r3, "G"); }, 14, 14, 14, 2, 'U', true, true, "ctype", 1, false, false},
    {"objective", [](KXmodel m) { return KXmodifyObjective(m, 1, c0, v5); }, 12, 14, 12, 0, 'D', true, true, "obj", 1, false, false},
    {"objconst", [](KXmodel m) { return KXmodifyObjConstant(m, 3.0); }, 1, 14, 1, 2, 'K', false, true, "objc", 1, false, false},
    {"vartype", [](KXmodel m) { return KXmodifyVariableType(m, 1, c0, "I"); }, 1, 14, 1, 2, 'D', false, true, "", 0, false, false},
    {"addrows", [](KXmodel m) { return KXaddConstraints(m, 1, "L", nullptr, abeg, aval, acol, v5); }, 14, 14, 12, 0, 'D', true, true, "addc", 0, true, true},
    {"addcols", [](KXmodel m) { return KXaddVariables(m, 1, "C", nullptr, abeg, nullptr, aval, r3, nullptr, nullptr, nullptr); }, 12, 14, 12, 2, 'D', true, true, "addv", 0, true, false},
    {"modifyAj", [](KXmodel m) { return KXmodifyAj(m, 0, 1, r3, v5); }, 14, 14, 12, 0, 'U', true, true, "aj", 1, true, true},
    {"deleteAj", [](KXmodel m) { return KXdeleteAj(m, 0, 1, c0); }, 14, 14, 12, 0, 'U', true, true, "daj", 0, true, true},
    {"delrows", [](KXmodel m) { return KXdeleteConstraints(m, 1, r3); }, 1, 14, 12, 0, 'F', true, true, "delc", 0, true, true},
    {"delcols", [](KXmodel m) { return KXdeleteVariables(m, 1, c0); }, 12, 14, 12, 0, 'D', true, true, "delv", 0, true, false},
};

TEST_F(Loaded, InvalidationTable)
{
    for (const Row &row : kTable) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        outside = new FakeOutside(m, true);
        ASSERT_EQ(row.call(m), 0);
        EXPECT_EQ(m->sol->model_status, row.model_status);
        EXPECT_EQ(m->sol->basic_status, row.basic_status);
        EXPECT_EQ(m->sol->primal_status, row.primal_status);
        EXPECT_EQ(m->sol->method, row.method);
        switch (row.mip) {
        case 'D': EXPECT_EQ(m->mipsol, nullptr); break;
        case 'F': ASSERT_NE(m->mipsol, nullptr); EXPECT_EQ(m->mipsol->MIPstatus, 5); break;
        case 'U': ASSERT_NE(m->mipsol, nullptr); EXPECT_EQ(m->mipsol->MIPstatus, 12); break;
        default: ASSERT_NE(m->mipsol, nullptr); EXPECT_EQ(m->mipsol->MIPstatus, 1);
        }
        EXPECT_EQ(m->bexpModel == nullptr, row.bexp_released);
        EXPECT_EQ(m->prep_model == nullptr, row.presolve_released);
        if (row.outside[0]) {
            ASSERT_EQ(FakeOutside::calls.size(), 1u);
            EXPECT_EQ(FakeOutside::calls[0], row.outside);
        } else {
            EXPECT_TRUE(FakeOutside::calls.empty());
        }
        EXPECT_NE(m->ext_task, nullptr);
        EXPECT_EQ(m->stats->stats_valid, row.stats_valid);
        EXPECT_EQ(m->block_info == nullptr, row.block_released);
        EXPECT_EQ(m->iis_info == nullptr, row.iis_released);
        EXPECT_EQ(m->ius_info == nullptr, row.iis_released);
    }
}

TEST_F(Loaded, ObjectiveConstantShiftsTheValues)
{
    ASSERT_EQ(KXmodifyObjConstant(m, 3.0), 0);
    EXPECT_EQ(m->sol->pobj, 8.0);
    EXPECT_EQ(m->mipsol->mip_obj, 13.0);
    EXPECT_EQ(m->obj_const, 3.0);
}

TEST_F(Loaded, WorkingModelKeepsItsRecords)
{
    m->SplexPam->mip_mode = 1;
    ASSERT_EQ(KXmodifyLowerBounds(m, 1, c0, vm), 0);
    ASSERT_NE(m->mipsol, nullptr);
    EXPECT_EQ(m->mipsol->MIPstatus, 1);
    ASSERT_EQ(KXaddConstraints(m, 1, "L", nullptr, abeg, aval, acol, v5), 0);
    ASSERT_NE(m->mipsol, nullptr);
    EXPECT_EQ(m->stats->stats_valid, 1);
    EXPECT_NE(m->block_info, nullptr);
    EXPECT_NE(m->iis_info, nullptr);
    m->SplexPam->mip_mode = 0;
}

TEST_F(Loaded, OutsideCopyWithoutTheOperationIsDropped)
{
    outside = new FakeOutside(m, false);
    ASSERT_EQ(KXmodifyLowerBounds(m, 1, c0, vm), 0);
    EXPECT_EQ(m->ext_task, nullptr);
    EXPECT_EQ(FakeOutside::deletes, 1);
}

TEST_F(Loaded, RefusedChangeDropsTheOutsideCopy)
{
    outside = new FakeOutside(m, true);
    FakeOutside::answer = 2015;
    EXPECT_EQ(KXmodifyRHS(m, 1, r3, v5), 2015);
    EXPECT_EQ(m->rhs[3], 5.0);
    EXPECT_EQ(m->ext_task, nullptr);
    EXPECT_EQ(FakeOutside::deletes, 1);
}

TEST_F(Loaded, ArgumentsReachTheOutsideInOrder)
{
    outside = new FakeOutside(m, true);
    const int cols[] = {4, 1, 7};
    const double vals[] = {1.0, 2.0, 3.0};
    ASSERT_EQ(KXmodifyObjective(m, 3, cols, vals), 0);
    EXPECT_EQ(FakeOutside::ints, (std::vector<int>{4, 1, 7}));
}

}  // namespace
