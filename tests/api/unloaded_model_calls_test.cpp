// Every exported modification and query call on a model that holds no data
// (just created, or cleared by a failed load) answers with a code and never
// crashes; the calls leave the model without data (KXoptimize still refuses
// it with 2031) and a following load and solve work.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "korva.h"

namespace {

// Room enough for every output of a call on a model with at most a few
// rows and columns.
struct Buf {
    int i[256] = {};
    int j[256] = {};
    int k[256] = {};
    int l[256] = {};
    double d[256] = {};
    double e[256] = {};
    double f[256] = {};
    double g[256] = {};
    char c[4096] = {};
    char *names[64] = {};
};

using Call = std::function<int(KXmodel, Buf &)>;
struct Entry {
    const char *name;
    Call call;
    bool empty_answer = false; /* reports empty data with 0 (no status test) */
};

const int kZero[] = {0};
const double kOne[] = {1.0};
const int kBeg01[] = {0, 1};
const int kBeg00[] = {0, 0};

/* The modification calls, with one entry (index 0) and with a count of 0. */
std::vector<Entry> modification_calls()
{
    return {
        {"KXsetProbNameAllocSizes", [](KXmodel m, Buf &) { return KXsetProbNameAllocSizes(m, 10, 10); }},
        {"KXaddEmptySpacesAcolumns", [](KXmodel m, Buf &b) { return KXaddEmptySpacesAcolumns(m, b.i); }},
        {"KXaddEmptySpacesNLPAcolumns", [](KXmodel m, Buf &b) { return KXaddEmptySpacesNLPAcolumns(m, b.i); }},
        {"KXaddConstraints 0",
         [](KXmodel m, Buf &) { return KXaddConstraints(m, 0, "", nullptr, kBeg00, nullptr, nullptr, nullptr); }},
        {"KXaddConstraints 0 without arrays",
         [](KXmodel m, Buf &) { return KXaddConstraints(m, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }},
        {"KXaddVariables 0",
         [](KXmodel m, Buf &) {
             return KXaddVariables(m, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
         }},
        {"KXmodifyLowerBounds", [](KXmodel m, Buf &) { return KXmodifyLowerBounds(m, 1, kZero, kOne); }},
        {"KXmodifyLowerBounds 0", [](KXmodel m, Buf &) { return KXmodifyLowerBounds(m, 0, nullptr, nullptr); }},
        {"KXmodifyUpperBounds", [](KXmodel m, Buf &) { return KXmodifyUpperBounds(m, 1, kZero, kOne); }},
        {"KXmodifyUpperBounds 0", [](KXmodel m, Buf &) { return KXmodifyUpperBounds(m, 0, nullptr, nullptr); }},
        {"KXmodifyVariableType", [](KXmodel m, Buf &) { return KXmodifyVariableType(m, 1, kZero, "I"); }},
        {"KXmodifyVariableType 0", [](KXmodel m, Buf &) { return KXmodifyVariableType(m, 0, nullptr, nullptr); }},
        {"KXmodifyRHS", [](KXmodel m, Buf &) { return KXmodifyRHS(m, 1, kZero, kOne); }},
        {"KXmodifyRHS 0", [](KXmodel m, Buf &) { return KXmodifyRHS(m, 0, nullptr, nullptr); }},
        {"KXmodifyConstraintType", [](KXmodel m, Buf &) { return KXmodifyConstraintType(m, 1, kZero, "E"); }},
        {"KXmodifyConstraintType 0", [](KXmodel m, Buf &) { return KXmodifyConstraintType(m, 0, nullptr, nullptr); }},
        {"KXmodifyObjective", [](KXmodel m, Buf &) { return KXmodifyObjective(m, 1, kZero, kOne); }},
        {"KXmodifyObjective 0", [](KXmodel m, Buf &) { return KXmodifyObjective(m, 0, nullptr, nullptr); }},
        {"KXmodifyObjConstant", [](KXmodel m, Buf &) { return KXmodifyObjConstant(m, 2.0); }},
        {"KXmodifyAj", [](KXmodel m, Buf &) { return KXmodifyAj(m, 0, 1, kZero, kOne); }},
        {"KXmodifyAj 0", [](KXmodel m, Buf &) { return KXmodifyAj(m, 0, 0, nullptr, nullptr); }},
        {"KXdeleteAj", [](KXmodel m, Buf &) { return KXdeleteAj(m, 0, 1, kZero); }},
        {"KXdeleteAj 0", [](KXmodel m, Buf &) { return KXdeleteAj(m, 0, 0, nullptr); }},
        {"KXaddNLPobj", [](KXmodel m, Buf &) { return KXaddNLPobj(m, 1, kZero, kOne); }},
        {"KXaddNLPAj", [](KXmodel m, Buf &) { return KXaddNLPAj(m, 0, 1, kZero, kOne); }},
        {"KXaddNLPAj 0", [](KXmodel m, Buf &) { return KXaddNLPAj(m, 0, 0, nullptr, nullptr); }},
        {"KXaddQCterms", [](KXmodel m, Buf &) { return KXaddQCterms(m, 1, kZero, kZero, kZero, kOne); }},
        {"KXaddCones", [](KXmodel m, Buf &) { return KXaddCones(m, 1, "Q", nullptr, nullptr, kBeg01, kZero); }},
        {"KXaddSETS", [](KXmodel m, Buf &) { return KXaddSETS(m, 1, "\1", nullptr, kBeg01, kZero); }},
        {"KXmodifyCone", [](KXmodel m, Buf &) { return KXmodifyCone(m, 'Q', 0, 1, kZero, 0.0); }},
        {"KXmodifySET", [](KXmodel m, Buf &) { return KXmodifySET(m, 1, 0, 1, kZero); }},
        {"KXmodifySemiContVars", [](KXmodel m, Buf &) { return KXmodifySemiContVars(m, 1, kZero, kOne, kOne); }},
        {"KXdeleteQCterms", [](KXmodel m, Buf &) { return KXdeleteQCterms(m, 1, kZero); }},
        {"KXdeleteQCterms 0", [](KXmodel m, Buf &) { return KXdeleteQCterms(m, 0, nullptr); }},
        {"KXdeleteCones", [](KXmodel m, Buf &) { return KXdeleteCones(m, 1, kZero); }},
        {"KXdeleteCones 0", [](KXmodel m, Buf &) { return KXdeleteCones(m, 0, nullptr); }},
        {"KXdeleteSETS", [](KXmodel m, Buf &) { return KXdeleteSETS(m, 1, kZero); }},
        {"KXdeleteSETS 0", [](KXmodel m, Buf &) { return KXdeleteSETS(m, 0, nullptr); }},
        {"KXdeleteSemiContVars", [](KXmodel m, Buf &) { return KXdeleteSemiContVars(m, 1, kZero); }},
        {"KXdeleteSemiContVars 0", [](KXmodel m, Buf &) { return KXdeleteSemiContVars(m, 0, nullptr); }},
        {"KXdeleteConstraints", [](KXmodel m, Buf &) { return KXdeleteConstraints(m, 1, kZero); }},
        {"KXdeleteConstraints 0", [](KXmodel m, Buf &) { return KXdeleteConstraints(m, 0, nullptr); }},
        {"KXdeleteNLPobj", [](KXmodel m, Buf &) { return KXdeleteNLPobj(m, 1, kZero); }},
        {"KXdeleteNLPobj 0", [](KXmodel m, Buf &) { return KXdeleteNLPobj(m, 0, nullptr); }},
        {"KXdeleteVariables", [](KXmodel m, Buf &) { return KXdeleteVariables(m, 1, kZero); }},
        {"KXdeleteVariables 0", [](KXmodel m, Buf &) { return KXdeleteVariables(m, 0, nullptr); }},
        {"KXdeleteIndConstraints", [](KXmodel m, Buf &) { return KXdeleteIndConstraints(m, 1, kZero); }},
        {"KXsetSETSStatei", [](KXmodel m, Buf &) { return KXsetSETSStatei(m, 0, 1); }},
    };
}

/* The query calls. */
std::vector<Entry> query_calls()
{
    return {
        {"KXgetObjective", [](KXmodel m, Buf &b) { return KXgetObjective(m, b.d); }},
        {"KXgetPrimalSolution", [](KXmodel m, Buf &b) { return KXgetPrimalSolution(m, b.d); }},
        {"KXgetDualSolution", [](KXmodel m, Buf &b) { return KXgetDualSolution(m, b.d); }},
        {"KXgetSlacks", [](KXmodel m, Buf &b) { return KXgetSlacks(m, b.d); }},
        {"KXgetReducedCosts", [](KXmodel m, Buf &b) { return KXgetReducedCosts(m, b.d); }},
        {"KXgetReducedCostsCone", [](KXmodel m, Buf &b) { return KXgetReducedCostsCone(m, b.d); }},
        {"KXgetSDPSolution", [](KXmodel m, Buf &b) { return KXgetSDPSolution(m, b.d, b.e); }},
        {"KXgetBasis", [](KXmodel m, Buf &b) { return KXgetBasis(m, b.i, b.j); }},
        {"KXgetSolutionStatus", [](KXmodel m, Buf &b) { return KXgetSolutionStatus(m, b.i); }},
        {"KXgetErrorRowIndex", [](KXmodel m, Buf &b) { return KXgetErrorRowIndex(m, b.i); }},
        {"KXgetMIPSolution", [](KXmodel m, Buf &b) { return KXgetMIPSolution(m, b.d, b.e); }},
        {"KXgetMIPPrimalSolution", [](KXmodel m, Buf &b) { return KXgetMIPPrimalSolution(m, b.d); }},
        {"KXgetMIPSolutionStatus", [](KXmodel m, Buf &b) { return KXgetMIPSolutionStatus(m, b.i); }},
        {"KXgetMIPDualSolution", [](KXmodel m, Buf &b) { return KXgetMIPDualSolution(m, b.d); }},
        {"KXgetMIPReducedCosts", [](KXmodel m, Buf &b) { return KXgetMIPReducedCosts(m, b.d); }},
        {"KXgetMIPBasis", [](KXmodel m, Buf &b) { return KXgetMIPBasis(m, b.i, b.j); }},
        {"KXgetSolution", [](KXmodel m, Buf &b) { return KXgetSolution(m, 0, b.d); }},
        {"KXgetSolution2",
         [](KXmodel m, Buf &b) {
             return KXgetSolution2(m, 0, b.i, b.i + 1, b.i + 2, b.i + 3, b.j, b.k, b.d, b.e, b.f, b.g, b.d + 200,
                                   b.d + 201, b.d + 202, b.d + 203);
         }},
        {"KXgetDimensions",
         [](KXmodel m, Buf &b) {
             return KXgetDimensions(m, b.i, b.i + 1, b.i + 2, b.i + 3, b.i + 4, b.i + 5, b.i + 6, b.i + 7, b.i + 8,
                                    b.i + 9, b.i + 10);
         }},
        {"KXgetNameData",
         [](KXmodel m, Buf &b) {
             return KXgetNameData(m, b.c, b.c + 256, b.c + 512, b.c + 768, b.c + 1024, b.names, b.c + 1280,
                                  b.names + 32, b.c + 2048);
         }},
        {"KXgetLPData",
         [](KXmodel m, Buf &b) { return KXgetLPData(m, b.i, b.d, b.e, b.f, b.c, b.j, b.k, b.g, b.l, b.d + 100, b.e + 100); }},
        {"KXgetLowerBoundj", [](KXmodel m, Buf &b) { return KXgetLowerBoundj(m, 0, b.d); }},
        {"KXgetUpperBoundj", [](KXmodel m, Buf &b) { return KXgetUpperBoundj(m, 0, b.d); }},
        {"KXgetConstraintDatai", [](KXmodel m, Buf &b) { return KXgetConstraintDatai(m, 0, b.c, b.c + 1, b.d); }},
        {"KXgetLPVariableDataj",
         [](KXmodel m, Buf &b) { return KXgetLPVariableDataj(m, 0, b.c, b.d, b.d + 1, b.d + 2, b.i, b.j, b.e); }},
        {"KXgetLPConstraintDatai",
         [](KXmodel m, Buf &b) { return KXgetLPConstraintDatai(m, 0, b.c, b.d, b.i, b.j, b.e); }},
        {"KXgetVarType", [](KXmodel m, Buf &b) { return KXgetVarType(m, b.c); }},
        {"KXgetVariableNamej", [](KXmodel m, Buf &b) { return KXgetVariableNamej(m, 0, b.c); }},
        {"KXgetConstraintNamei", [](KXmodel m, Buf &b) { return KXgetConstraintNamei(m, 0, b.c); }},
        {"KXgetConeNamei", [](KXmodel m, Buf &b) { return KXgetConeNamei(m, 0, b.c); }},
        {"KXgetVariableIndex", [](KXmodel m, Buf &b) { return KXgetVariableIndex(m, "x", b.i); }},
        {"KXgetConstraintIndex", [](KXmodel m, Buf &b) { return KXgetConstraintIndex(m, "r", b.i); }},
        {"KXgetConeIndex", [](KXmodel m, Buf &b) { return KXgetConeIndex(m, "k", b.i); }},
        {"KXgetQCData", [](KXmodel m, Buf &b) { return KXgetQCData(m, b.i, b.j, b.k, b.d); }},
        {"KXgetQCDatai", [](KXmodel m, Buf &b) { return KXgetQCDatai(m, 0, b.i, b.j, b.k, b.d); }},
        {"KXgetNLPObjectiveData", [](KXmodel m, Buf &b) { return KXgetNLPObjectiveData(m, b.i, b.j, b.d); }},
        {"KXgetNLPVariableDataj", [](KXmodel m, Buf &b) { return KXgetNLPVariableDataj(m, 0, b.i, b.j, b.d); }},
        {"KXgetNLPConstraintDatai", [](KXmodel m, Buf &b) { return KXgetNLPConstraintDatai(m, 0, b.i, b.j, b.d); }},
        {"KXgetNLPData",
         [](KXmodel m, Buf &b) { return KXgetNLPData(m, b.i, b.j, b.d, b.k, b.l, b.l + 100, b.e, b.c); }},
        {"KXgetSETSData",
         [](KXmodel m, Buf &b) { return KXgetSETSData(m, b.i, b.i + 1, b.c, b.j, b.k, b.l, b.l + 100); }, true},
        {"KXgetSETSDatai", [](KXmodel m, Buf &b) { return KXgetSETSDatai(m, 0, b.c, b.i, b.j, b.k); }},
        {"KXgetSemiContData", [](KXmodel m, Buf &b) { return KXgetSemiContData(m, b.i, b.j, b.d, b.e); }, true},
        {"KXgetInstruct",
         [](KXmodel m, Buf &b) {
             return KXgetInstruct(m, b.i, b.c, b.c + 1024, b.j, b.d, b.e, b.k, b.l, b.k + 100, b.l + 100, b.f, b.g);
         }},
        {"KXgetBlockStructure", [](KXmodel m, Buf &b) { return KXgetBlockStructure(m, b.i, b.j, b.k, b.l); }},
        {"KXgetIIS", [](KXmodel m, Buf &b) { return KXgetIIS(m, b.i, b.i + 1, b.j, b.i + 2, b.i + 3, b.k, b.l); }},
        {"KXgetIISInts", [](KXmodel m, Buf &b) { return KXgetIISInts(m, b.i, b.i + 1, b.j); }},
        {"KXgetIISSETs", [](KXmodel m, Buf &b) { return KXgetIISSETs(m, b.i, b.i + 1, b.j); }},
        {"KXgetIUS", [](KXmodel m, Buf &b) { return KXgetIUS(m, b.i, b.i + 1, b.j); }},
        {"KXgetConeDatai", [](KXmodel m, Buf &b) { return KXgetConeDatai(m, 0, b.c, b.d, b.i, b.j); }},
        {"KXgetALLDIFFData", [](KXmodel m, Buf &b) { return KXgetALLDIFFData(m, b.i, b.j, b.k, b.l, b.j + 100, b.k + 100); }, true},
        {"KXgetALLDIFFDatai", [](KXmodel m, Buf &b) { return KXgetALLDIFFDatai(m, 0, b.i, b.i + 1, b.i + 2, b.j); }},
        {"KXgetPOSDData",
         [](KXmodel m, Buf &b) { return KXgetPOSDData(m, b.i, b.j, b.k, b.l, b.j + 100, b.k + 100, b.l + 100); }, true},
        {"KXgetPOSDDatai", [](KXmodel m, Buf &b) { return KXgetPOSDDatai(m, 0, b.i, b.i + 1, b.j, b.k, b.l); }},
        {"KXgetConstraintProperty", [](KXmodel m, Buf &b) { return KXgetConstraintProperty(m, 0, b.i); }},
        {"KXgetGOPVariablePriority", [](KXmodel m, Buf &b) { return KXgetGOPVariablePriority(m, 0, b.i); }},
        {"KXgetRangeData", [](KXmodel m, Buf &b) { return KXgetRangeData(m, b.d); }},
        {"KXgetVarStartPoint", [](KXmodel m, Buf &b) { return KXgetVarStartPoint(m, b.d); }},
        {"KXgetMIPVarStartPoint", [](KXmodel m, Buf &b) { return KXgetMIPVarStartPoint(m, b.d); }},
        {"KXgetVarStartPointPartial", [](KXmodel m, Buf &b) { return KXgetVarStartPointPartial(m, b.i, b.j, b.d); }},
        {"KXgetMIPVarStartPointPartial",
         [](KXmodel m, Buf &b) { return KXgetMIPVarStartPointPartial(m, b.i, b.j, b.k); }},
        {"KXgetNnzData", [](KXmodel m, Buf &b) { return KXgetNnzData(m, 0, b.i); }, true},
        {"KXgetSolutionInfo",
         [](KXmodel m, Buf &b) {
             return KXgetSolutionInfo(m, b.i, b.i + 1, b.i + 2, b.i + 3, b.i + 4, b.i + 5, b.i + 6, b.i + 7, b.d,
                                      b.d + 1, b.d + 2, b.d + 3);
         }},
        {"KXgetInfo POBJ", [](KXmodel m, Buf &b) { return KXgetInfo(m, KX_DINFO_POBJ, b.d); }},
        {"KXgetInfo NUM_VARS", [](KXmodel m, Buf &b) { return KXgetInfo(m, KX_IINFO_NUM_VARS, b.i); }},
        {"KXgetIntInfo", [](KXmodel m, Buf &b) { return KXgetIntInfo(m, KX_IINFO_NUM_NONZ, b.i); }},
        {"KXgetDouInfo", [](KXmodel m, Buf &b) { return KXgetDouInfo(m, KX_DINFO_PINFEAS, b.d); }},
    };
}

/* True while the model holds no data: the dimensions are not available
 * and the optimiser refuses it. */
void expect_without_data(KXmodel m)
{
    int n = 0, status = -1;
    EXPECT_EQ(KXgetDimensions(m, &n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr),
              KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), KXERR_NO_MODEL_DATA);
}

void expect_usable(KXmodel m)
{
    // min -x - 2y  s.t.  x + y <= 10,  0 <= x, 0 <= y <= 3: -13.
    const double c[] = {-1.0, -2.0}, b[] = {10.0}, a[] = {1.0, 1.0}, u[] = {1e30, 3.0};
    const int beg[] = {0, 1, 2}, rows[] = {0, 0};
    ASSERT_EQ(KXloadLPData(m, 1, 2, 1, 0.0, c, b, "L", 2, beg, nullptr, a, rows, nullptr, u), 0);
    expect_lp_optimum(m, -13.0);
}

class UnloadedModel : public ApiEnvTest<::testing::TestWithParam<bool>> {
protected:
    /* A fresh model, or one whose load failed on a bad row type. */
    KXmodel make()
    {
        int err = 0;
        KXmodel m = KXcreateModel(env, &err);
        if (GetParam()) {
            const double c[] = {1.0}, b[] = {1.0}, a[] = {1.0};
            const int beg[] = {0, 1}, rows[] = {0};
            EXPECT_EQ(KXloadLPData(m, 1, 1, 1, 0.0, c, b, "g", 1, beg, nullptr, a, rows, nullptr, nullptr),
                      KXERR_INVALID_CONSTRAINT_TYPE);
        }
        return m;
    }
};

TEST_P(UnloadedModel, ModificationCallsAnswerWithACode)
{
    for (const Entry &e : modification_calls()) {
        SCOPED_TRACE(e.name);
        KXmodel m = make();
        Buf b;
        const int rc = e.call(m, b);
        RecordProperty(e.name, rc);
        expect_without_data(m);
        expect_usable(m);
        KXdeleteModel(&m);
    }
}

TEST_P(UnloadedModel, QueryCallsRefuse)
{
    KXmodel m = make();
    for (const Entry &e : query_calls()) {
        SCOPED_TRACE(e.name);
        Buf b;
        const int rc = e.call(m, b);
        if (e.empty_answer)
            EXPECT_EQ(rc, 0);
        else
            EXPECT_NE(rc, 0);
    }
    expect_without_data(m);
    expect_usable(m);
    KXdeleteModel(&m);
}

// Rows may build a model from nothing (columns follow): afterwards it is
// loaded and solves.
TEST_P(UnloadedModel, AddedRowsAndColumnsBuildAModel)
{
    KXmodel m = make();
    const double c[] = {-1.0, -2.0}, u[] = {1e30, 3.0}, b[] = {10.0}, a[] = {1.0, 1.0};
    ASSERT_EQ(KXaddConstraints(m, 1, "L", nullptr, nullptr, nullptr, nullptr, b), 0);
    // A model of rows alone has no columns to delete.
    EXPECT_EQ(KXdeleteVariables(m, 0, nullptr), 0);
    EXPECT_EQ(KXdeleteVariables(m, 1, kZero), 0);
    const int cbeg[] = {0, 1, 2}, rows[] = {0, 0};
    ASSERT_EQ(KXaddVariables(m, 2, nullptr, nullptr, cbeg, nullptr, a, rows, c, nullptr, u), 0);
    expect_lp_optimum(m, -13.0);
    KXdeleteModel(&m);
}

INSTANTIATE_TEST_SUITE_P(FreshOrFailedLoad, UnloadedModel, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &p) { return p.param ? "FailedLoad" : "Fresh"; });

}  // namespace
