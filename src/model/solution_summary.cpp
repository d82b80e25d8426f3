/* Solution summaries and the cut-class table.  Every value is read through
 * the information items; a failed read shows the value's default and adds
 * the error line at the end. */
#include "model/solution_summary.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "model/model_query.h"
#include "model/model_stats.h"

namespace {

int read_item(KXmodel model, int item, void *value) { return KXgetInfo(model, item, value); }

/* Reads items, keeping the default of a failed read and remembering that
 * one failed. */
struct Reader {
    KXmodel model;
    bool failed = false;
    int i(int item, int def = 0)
    {
        int v = def;
        if (read_item(model, item, &v)) {
            failed = true;
            return def;
        }
        return v;
    }
    double d(int item, double def = 0.0)
    {
        double v = def;
        if (read_item(model, item, &v)) {
            failed = true;
            return def;
        }
        return v;
    }
};

/* One formatted line to the model's log relay. */
void put(KXmodel model, const char *fmt, ...) KX_PRINTF_LIKE(2, 3);
void put(KXmodel model, const char *fmt, ...)
{
    char line[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    model->log_relay(model, line, model->log_data);
}

const char kErrorLine[] = "\nError in retrieving solution stats.\n";

double share(double part, double whole) { return whole != 0.0 ? 100.0 * part / whole : 0.0; }

const char *lp_status_line(int status)
{
    switch (status) {
    case 1: return "\nSolution is optimal.\n";
    case 2: return "\nBasic solution is optimal.\n";
    case 3: return "\nModel is infeasible.\n";
    case 4: return "\nModel is unbounded.\n";
    case 5: return "\nSolution is feasible.\n";
    case 6: return "\nModel is infeasible or unbounded.\n";
    case 8: return "\nSolution is locally optimal.\n";
    case 9: return "\nModel is locally infeasible.\n";
    case 10: return "\nStopped at cutoff objective.\n";
    default: return nullptr;
    }
}

const char *status_line(KXmodel model, int status, bool gop)
{
    switch (status) {
    case 1:
    case 2: return gop ? " Global optimum found\n" : "\nOptimum found\n";
    case 3:
    case 9: return gop ? " Problem is infeasible\n" : "\nProblem is infeasible\n";
    case 4: return gop ? " Problem is unbounded\n" : "\nProblem is unbounded\n";
    case 5: return gop ? " Feasible solution found\n" : "\nFeasible solution found\n";
    case 8: return gop ? " Local optimum found\n" : "\nLocal optimum found\n";
    default:
        if (model->err_optim == KXERR_NUMERIC_INSTABILITY)
            return gop ? "Problem is numerically instable\n" : "\nProblem is numerically unstable\n";
        return " Problem is not solved to completion\n";
    }
}

struct CutCounter {
    int item;
    const char *line;
    bool in_sum;
};

const CutCounter kCutCounters[] = {
    {11313, "    + GUB Covers             : %22d\n", true},
    {11314, "    + Flow Covers            : %22d\n", true},
    {11315, "    + Lifting                : %22d\n", true},
    {11316, "    + Plant Location         : %22d\n", true},
    {11317, "    + Disaggregation         : %22d\n", true},
    {11318, "    + Knapsack Covers        : %22d\n", true},
    {11319, "    + Lattice                : %22d\n", true},
    {11320, "    + Gomory                 : %22d\n", true},
    {11321, "    + Coeff. Reduction       : %22d\n", true},
    {11322, "    + GCD                    : %22d\n", true},
    {11323, "    + Objective Bound        : %22d\n", true},
    {11324, "    + Basis                  : %22d\n", true},
    {11325, "    + Cardinality GUB        : %22d\n", true},
    {11326, "    + Clique                 : %22d\n", true},
    {11327, "    + Contra                 : %22d\n", true},
    {11371, "    + Soft Knapsack          : %22d\n", true},
    {11372, "    + LP Rounding            : %22d\n", true},
    {11373, "    + Perspective            : %22d\n", false},
};

struct CutClass {
    const char *name;
    int bit;
};

const CutClass kCutClasses[] = {
    {"KX_MIP_GUB_COVER_CUTS", 2},     {"KX_MIP_FLOW_COVER_CUTS", 4},     {"KX_MIP_LIFT_CUTS", 8},
    {"KX_MIP_PLAN_LOC_CUTS", 16},     {"KX_MIP_DISAGG_CUTS", 32},        {"KX_MIP_KNAPSUR_COVER_CUTS", 64},
    {"KX_MIP_LATTICE_CUTS", 128},     {"KX_MIP_GOMORY_CUTS", 256},       {"KX_MIP_COEF_REDC_CUTS", 512},
    {"KX_MIP_GCD_CUTS", 1024},        {"KX_MIP_OBJ_CUT", 2048},          {"KX_MIP_BASIS_CUTS", 4096},
    {"KX_MIP_CARDGUB_CUTS", 8192},    {"KX_MIP_DISJUN_CUTS", 16384},     {"KX_MIP_SOFT_KNAP_CUTS", 32768},
    {"KX_MIP_LP_ROUND_CUTS", 65536},
};

} // namespace

int KXI_DispSolStatsLP(KXmodel model)
{
    if (!model || !model->log_relay) return 0;
    int level = 0;
    KXI_get_base_printlevel(model, &level);
    if (level <= 0) return 0;
    Reader r{model};
    const int ok = r.i(21500), stb = r.i(21501), t = r.i(21502);
    /* Shares only when all three counts were read; none without a
     * refactorisation. */
    const bool counts_read = !r.failed;
    const double ok_share = counts_read ? share(ok, t) : 0.0;
    const double stb_share = counts_read ? share(stb, t) : 0.0;
    const int elapsed = r.i(11212), sim = r.i(11210), bar = r.i(11209), nlp = r.i(11211);
    const int method = r.i(11200);
    const double pinf = r.d(11203, 1.23456789e10), dinf = r.d(11204, 1.23456789e10);
    const double pobj = r.d(11201, 12345600.0), dobj = r.d(11202, -12345600.0);
    const int basic = r.i(11208, 12), primal = r.i(11206, 12), dual = r.i(11207, 12), status = r.i(11205, 12);
    const double ttb = r.d(11245, 1e30);

    put(model, "\nUsed Method        = %d ", method);
    put(model, "\nUsed Time          = %u ", (unsigned)elapsed);
    if (ttb < 1e30) put(model, "\nTime to Best       = %.2f (%.2f%%)", ttb, 100.0 * ttb / (elapsed + 0.001));
    put(model, "\nRefactors (ok,stb) = %u (%.2f,%.2f) ", (unsigned)t, ok_share, stb_share);
    put(model, "\nSimplex   Iters    = %u ", (unsigned)sim);
    put(model, "\nBarrier   Iters    = %u ", (unsigned)bar);
    put(model, "\nNonlinear Iters    = %u ", (unsigned)nlp);
    put(model, "\nPrimal Status      = %u ", (unsigned)primal);
    put(model, "\nDual   Status      = %u ", (unsigned)dual);
    put(model, "\nBasis  Status      = %u ", (unsigned)basic);
    put(model, "\nPrimal Objective   = %.22g ", pobj);
    put(model, "\nDual   Objective   = %.22g ", dobj);
    put(model, "\nDuality Gap        = %e ", std::fabs(pobj - dobj));
    put(model, "\nPrimal Infeas      = %e ", pinf);
    put(model, "\nDual   Infeas      = %e ", dinf);
    put(model, "\n\n");
    if (const char *line = lp_status_line(status))
        put(model, "%s", line);
    else
        put(model, "\nModel status is unknown (%d).\n", status);
    if (r.failed) put(model, "%s", kErrorLine);
    return 0;
}

int KXI_DispSolStatsMIP(KXmodel model)
{
    if (!model || !model->log_relay) return 0;
    Reader r{model};
    put(model, "\n");
    int status = 12;
    if (read_item(model, 11300, &status) == 0)
        put(model, "%s", status_line(model, status, false));
    else
        r.failed = true, status = 12;
    double obj = 1e30, pfeas = 0.0, ifeas = 0.0;
    if (status != 3 && status != 4 && status != 9) {
        obj = r.d(11301, 1e30);
        pfeas = r.d(11353);
        ifeas = r.d(11354);
    }
    const double bound = r.d(11302, -1e30);
    const int branches = r.i(11306), lps = r.i(11308);
    const double total = r.d(11347), ttb = r.d(11376);
    const int sim = r.i(11303), nlp = r.i(11305), bar = r.i(11304);
    const double abs_gap = r.d(11369), rel_gap = r.d(11370);
    const int cutoff = model->mipsol ? model->mipsol->cutoff_nodes : 0;
    int counts[sizeof kCutCounters / sizeof kCutCounters[0]];
    int sum = 0, k = 0;
    for (const CutCounter &c : kCutCounters) {
        counts[k] = r.i(c.item);
        if (c.in_sum) sum += counts[k];
        ++k;
    }
    const int total_cuts = r.i(11312);

    put(model, "\nStatus                       : %22d\n", status);
    put(model, "Objective Value              : %22.12g\n", obj);
    put(model, "Best Bound                   : %22.12g\n", bound);
    put(model, "Rel. MIP Gap                 : %22e\n", rel_gap);
    put(model, "Abs. MIP Gap                 : %22e\n", abs_gap);
    put(model, "\nPrimal Infeasibility         : %22e\n", pfeas);
    put(model, "Integer Infeasibility        : %22e\n", ifeas);
    put(model, "\nTotal Branches               : %22d\n", branches);
    put(model, "Total LPs Solved             : %22d\n", lps);
    put(model, "Simplex Iterations           : %22d\n", sim);
    put(model, "Barrier Iterations           : %22d\n", bar);
    put(model, "Nonlinear Iterations         : %22d\n", nlp);
    if (cutoff != 0) put(model, "Total Cutoff Nodes           : %22d\n", cutoff);
    put(model, "Cutting planes applied       : %22d (%d)\n", sum, total_cuts);
    k = 0;
    for (const CutCounter &c : kCutCounters) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        if (counts[k] != 0) put(model, c.line, counts[k]); /* the table's own formats */
#pragma GCC diagnostic pop
        ++k;
    }
    if (ttb < 1e30) put(model, "Time to Best (sec.)          : %22g (%4.2f%%)\n", ttb, share(ttb, total));
    put(model, "Total Time (sec.)            : %22g\n", total);
    put(model, " \n\n");
    std::fflush(stdout);
    if (r.failed) put(model, "%s", kErrorLine);
    return 0;
}

int KXI_DispSolStatsGOP(KXmodel model)
{
    if (!model || !model->log_relay) return 0;
    Reader r{model};
    put(model, "\n\n");
    int status = 12;
    if (read_item(model, 11605, &status) == 0)
        put(model, "%s", status_line(model, status, true));
    else
        r.failed = true, status = 12;
    double obj = 1e30;
    if (status != 3 && status != 4 && status != 9) obj = r.d(11600, 1e30);
    const double bound = r.d(11604, -1e30);
    const int boxes = r.i(11610), bb_iter = r.i(11611);
    const double total = r.d(11630);
    const int depth = r.i(11616), sim = r.i(11601), nlp = r.i(11603), bar = r.i(11602);
    const double first = r.d(11628), best = r.d(11629);
    const int warn = r.i(11635);
    const int t = r.i(21522), ok = r.i(21520), stb = r.i(21521);
    const double abs_gap = r.d(11633), rel_gap = r.d(11634);

    put(model, " Objective value              : %22.12g\n", obj);
    put(model, " Best Bound                   : %22.12g\n", bound);
    put(model, " Rel. GOP Gap                 : %22e\n", rel_gap);
    put(model, " Abs. GOP Gap                 : %22e\n", abs_gap);
    put(model, " Factors (ok,stb)             : %22u (%.2f,%.2f)\n", (unsigned)t, share(ok, t), share(stb, t));
    put(model, " Simplex iterations           : %22d\n", sim);
    put(model, " Barrier iterations           : %22d\n", bar);
    put(model, " Nonlinear iterations         : %22d\n", nlp);
    put(model, " Box iterations               : %22d\n", bb_iter);
    put(model, " Total number of boxes        : %22d\n", boxes);
    put(model, " Max. Depth                   : %22d\n", depth);
    put(model, " First solution time (sec.)   : %22d\n", (int)first);
    put(model, " Best solution time (sec.)    : %22d\n", (int)best);
    put(model, " Total time (sec.)            : %22d\n", (int)total);
    if (warn != 0) put(model, "\n*** Global Solver Warning: possible missing optimal solution ***\n");
    put(model, " \n\n");
    if (r.failed) put(model, "%s", kErrorLine);
    return 0;
}

void KXI_DisplayEnabledCutTypes(KXmodel model)
{
    if (!model) return;
    int root = 0, tree = 0, print = 0;
    KXgetModelIntParameter(model, KX_IPARAM_MIP_CUTLEVEL_TOP, &root);
    KXgetModelIntParameter(model, KX_IPARAM_MIP_CUTLEVEL_TREE, &tree);
    KXgetModelIntParameter(model, KX_IPARAM_MIP_PRINTLEVEL, &print);
    const int level = print > 4 ? 1 : 0;
    KXlogmod(model, level, "\n%-26s %8s %8s %8s", "CUT TYPE", "ROOT", "TREE", "BITMASK");
    for (const CutClass &c : kCutClasses)
        KXlogmod(model, level, "\n%-26s %8s %8s %8d", c.name, (root & c.bit) ? "Enabled" : "Disabled",
                 (tree & c.bit) ? "Enabled" : "Disabled", c.bit);
    KXlogmod(model, level, "\n%-26s %8d %8d %8s", "CURRENT SETTING", root, tree, "");
    KXlogmod(model, level, "\n");
}
