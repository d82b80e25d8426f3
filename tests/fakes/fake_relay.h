/* A recording outside solver for tests: every operation of the outside-solver
 * table appends its name to FakeRelay::calls, keeps what it was given and
 * answers the code set for it in FakeRelay::rc (0 by default).
 *
 * Use from any tests folder (header only):
 *     #include "fakes/fake_relay.h"
 *     FakeRelay::reset();
 *     ASSERT_EQ(FakeRelay::install(env, 1), 0);   // KXinstalExternalSolver
 *     ...
 *     EXPECT_EQ(FakeRelay::count("DeleteModel"), 1);
 *
 * Outside models are tokens made by CreateModel (FakeRelay::live counts the
 * ones not deleted yet); Optimize writes FakeRelay::opt_status, GetInfo
 * answers from FakeRelay::info_i / info_d (2009 for an item not listed), and
 * GetSolution2 writes the statuses and objective fields of FakeRelay::sol.
 */
#ifndef KORVA_TESTS_FAKES_FAKE_RELAY_H
#define KORVA_TESTS_FAKES_FAKE_RELAY_H

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "korva.h"
#include "optimize/external_ops.h"

/* What the fake's GetSolution2 writes. */
struct FakeRelaySolution {
    int model_status = 2, primal_status = 2, dual_status = 1, basic_status = 2;
    double pobj = 0, dobj = 0, pinfeas = 0, dinfeas = 0;
};

struct FakeRelay {
    using Solution = FakeRelaySolution;

    static inline std::vector<std::string> calls;     /* operation names, in call order */
    static inline std::map<std::string, int> rc;      /* return code per operation */
    static inline std::vector<int> ints;              /* int arguments of the last call */
    static inline std::vector<double> doubles;        /* double arguments of the last call */
    static inline KXmodel last_model = nullptr;       /* model of the last model operation */
    static inline void *last_handle = nullptr;        /* outside handle it received */
    static inline void *exit_user_data = nullptr;     /* what SetEnvExitFunc received */
    static inline KXexitFunc exit_func = nullptr;
    static inline int live = 0;                       /* outside models created and not deleted */
    static inline int opt_status = 2;                 /* written by Optimize */
    static inline std::map<int, int> info_i;          /* GetInfo answers */
    static inline std::map<int, double> info_d;
    static inline Solution sol;
    /* Arguments of the last DoFTRAN or DoBTRAN, with the model's row count
     * at the call. */
    struct TranCall {
        int inCount;
        const int *inIndex;
        const double *inValue;
        int *outCount;
        int *outIndex;
        double *outValue;
        int rows;
    };
    static inline TranCall tran{};
    static inline int env_token = 0;                  /* the outside environment handle points here */
    static inline int model_tokens[64] = {};

    static void reset()
    {
        calls.clear();
        rc.clear();
        ints.clear();
        doubles.clear();
        last_model = nullptr;
        last_handle = nullptr;
        exit_user_data = nullptr;
        exit_func = nullptr;
        live = 0;
        opt_status = 2;
        info_i.clear();
        info_d.clear();
        sol = Solution{};
        tran = TranCall{};
    }
    static int rows_of(KXmodel m)
    {
        int r = -1;
        KXgetInfo(m, KX_IINFO_NUM_CONS, &r);
        return r;
    }
    static int count(const std::string &name) { return static_cast<int>(std::count(calls.begin(), calls.end(), name)); }
    static int answer(const char *name, KXmodel m, void *h)
    {
        calls.emplace_back(name);
        last_model = m;
        last_handle = h;
        auto it = rc.find(name);
        return it == rc.end() ? 0 : it->second;
    }

    /* --- the operations, one per slot --- */
    static int DeleteEnv(void **e)
    {
        calls.emplace_back("DeleteEnv");
        if (e) *e = nullptr;
        return rc["DeleteEnv"];
    }
    static void *CreateModel(KXmodel m, void *e, int *err)
    {
        int code = answer("CreateModel", m, e);
        if (err) *err = code;
        if (code != 0) return nullptr;
        ++live;
        return &model_tokens[live % 64];
    }
    static int DeleteModel(void **h)
    {
        calls.emplace_back("DeleteModel");
        last_handle = h ? *h : nullptr;
        if (h && *h) {
            --live;
            *h = nullptr;
        }
        return rc["DeleteModel"];
    }
    static int LoadLPData(KXmodel m, void *h, int nCons, int nVars, int sense, double constant, const double *,
                          const double *, const char *, int nnz, const int *, const int *, const double *,
                          const int *, const double *, const double *)
    {
        ints = {nCons, nVars, sense, nnz};
        doubles = {constant};
        return answer("LoadLPData", m, h);
    }
    static int ModifyLowerBounds(KXmodel m, void *h, int n, const int *c, const double *v) { return list("ModifyLowerBounds", m, h, n, c, v); }
    static int ModifyUpperBounds(KXmodel m, void *h, int n, const int *c, const double *v) { return list("ModifyUpperBounds", m, h, n, c, v); }
    static int ModifyRHS(KXmodel m, void *h, int n, const int *r, const double *v) { return list("ModifyRHS", m, h, n, r, v); }
    static int ModifyAj(KXmodel m, void *h, int j, int n, const int *r, const double *v)
    {
        list("ModifyAj", m, h, n, r, v);
        ints.insert(ints.begin(), j);
        return rc["ModifyAj"];
    }
    static int DeleteAj(KXmodel m, void *h, int j, int n, const int *r)
    {
        list("DeleteAj", m, h, n, r, nullptr);
        ints.insert(ints.begin(), j);
        return rc["DeleteAj"];
    }
    static int ModifyObjective(KXmodel m, void *h, int n, const int *c, const double *v) { return list("ModifyObjective", m, h, n, c, v); }
    static int ModifyObjConstant(KXmodel m, void *h, double v)
    {
        doubles = {v};
        return answer("ModifyObjConstant", m, h);
    }
    static int ModifyConstraintType(KXmodel m, void *h, int n, const int *r, const char *) { return list("ModifyConstraintType", m, h, n, r, nullptr); }
    static int AddConstraints(KXmodel m, void *h, int n, const char *, const char *const *, const int *,
                              const double *, const int *, const double *)
    {
        ints = {n};
        return answer("AddConstraints", m, h);
    }
    static int AddVariables(KXmodel m, void *h, int n, const char *, const char *const *, const int *, const int *,
                            const double *, const int *, const double *, const double *, const double *)
    {
        ints = {n};
        return answer("AddVariables", m, h);
    }
    static int DeleteConstraints(KXmodel m, void *h, int n, const int *r) { return list("DeleteConstraints", m, h, n, r, nullptr); }
    static int DeleteVariables(KXmodel m, void *h, int n, const int *c) { return list("DeleteVariables", m, h, n, c, nullptr); }
    static int LoadBasis(KXmodel m, void *h, const int *, const int *) { return answer("LoadBasis", m, h); }
    static int SetModelIntParameter(KXmodel m, void *h, int id, int v)
    {
        ints = {id, v};
        return answer("SetModelIntParameter", m, h);
    }
    static int SetModelDouParameter(KXmodel m, void *h, int id, double v)
    {
        ints = {id};
        doubles = {v};
        return answer("SetModelDouParameter", m, h);
    }
    static int Optimize(KXmodel m, void *h, int method, int *status)
    {
        ints = {method};
        if (status) *status = opt_status;
        return answer("Optimize", m, h);
    }
    static int DoBTRAN(KXmodel m, void *h, int c, const int *ii, const double *iv, int *oc, int *oi, double *ov)
    {
        tran = {c, ii, iv, oc, oi, ov, rows_of(m)};
        return answer("DoBTRAN", m, h);
    }
    static int DoDenseBTRAN(KXmodel m, void *h, const double *, double *) { return answer("DoDenseBTRAN", m, h); }
    static int DoFTRAN(KXmodel m, void *h, int c, const int *ii, const double *iv, int *oc, int *oi, double *ov)
    {
        tran = {c, ii, iv, oc, oi, ov, rows_of(m)};
        return answer("DoFTRAN", m, h);
    }
    static int DoDenseFTRAN(KXmodel m, void *h, const double *, double *) { return answer("DoDenseFTRAN", m, h); }
    static int SetProbAllocSizes(KXmodel m, void *h, int, int, int, int, int, int) { return answer("SetProbAllocSizes", m, h); }
    static int AddEmptySpacesAcolumns(KXmodel m, void *h, const int *) { return answer("AddEmptySpacesAcolumns", m, h); }
    static int SetEnvExitFunc(KXenv, void *e, KXexitFunc f, void *ud)
    {
        exit_func = f;
        exit_user_data = ud;
        last_handle = e;
        calls.emplace_back("SetEnvExitFunc");
        return rc["SetEnvExitFunc"];
    }
    static int SetCallback(KXmodel m, void *h, KXcallbackFunc, void *) { return answer("SetCallback", m, h); }
    static int SetLOGfunc(KXmodel m, void *h, KXmodelLogFunc, void *) { return answer("SetLOGfunc", m, h); }
    static int GetSolution2(KXmodel m, void *h, int kind, int *ms, int *ps, int *ds, int *bs, int *, int *, double *,
                            double *, double *, double *, double *pobj, double *dobj, double *pinf, double *dinf)
    {
        ints = {kind};
        if (ms) *ms = sol.model_status;
        if (ps) *ps = sol.primal_status;
        if (ds) *ds = sol.dual_status;
        if (bs) *bs = sol.basic_status;
        if (pobj) *pobj = sol.pobj;
        if (dobj) *dobj = sol.dobj;
        if (pinf) *pinf = sol.pinfeas;
        if (dinf) *dinf = sol.dinfeas;
        return answer("GetSolution2", m, h);
    }
    static int GetInfo(KXmodel m, void *h, int item, void *out)
    {
        ints = {item};
        int code = answer("GetInfo", m, h);
        if (code != 0) return code;
        if (auto i = info_i.find(item); i != info_i.end()) {
            *static_cast<int *>(out) = i->second;
            return 0;
        }
        if (auto d = info_d.find(item); d != info_d.end()) {
            *static_cast<double *>(out) = d->second;
            return 0;
        }
        return 2009;
    }
    static int SolveMIP(KXmodel m, void *h, int *status)
    {
        if (status) *status = opt_status;
        return answer("SolveMIP", m, h);
    }
    static int LoadVarType(KXmodel m, void *h, const char *) { return answer("LoadVarType", m, h); }

    /* Installs every operation under the library id (KXinstalExternalSolver). */
    static int install(KXenv env, int vendor = 1)
    {
        return KXinstalExternalSolver(env, vendor, &env_token, DeleteEnv, CreateModel, DeleteModel, LoadLPData,
                                      ModifyLowerBounds, ModifyUpperBounds, ModifyRHS, ModifyAj, DeleteAj,
                                      ModifyObjective, ModifyObjConstant, ModifyConstraintType, AddConstraints,
                                      AddVariables, DeleteConstraints, DeleteVariables, LoadBasis,
                                      SetModelIntParameter, SetModelDouParameter, Optimize, GetInfo, GetSolution2,
                                      DoBTRAN, DoDenseBTRAN, DoFTRAN, DoDenseFTRAN, SetProbAllocSizes,
                                      AddEmptySpacesAcolumns, SetEnvExitFunc, SetCallback, SetLOGfunc, SolveMIP,
                                      LoadVarType);
    }

    /* Gives the model an outside copy, as the first outside solve would. */
    static void attach(KXmodel m, void **slot)
    {
        int err = 0;
        *slot = CreateModel(m, &env_token, &err);
    }

private:
    static int list(const char *name, KXmodel m, void *h, int n, const int *ndx, const double *v)
    {
        ints.assign(ndx, ndx + (n > 0 ? n : 0));
        doubles.clear();
        if (v) doubles.assign(v, v + (n > 0 ? n : 0));
        return answer(name, m, h);
    }
};

#endif /* KORVA_TESTS_FAKES_FAKE_RELAY_H */
