// The framed solution report: header, solver status with iteration and
// cut statistics, objective, one line per variable and per constraint,
// optionally the sensitivity ranges, and the matrices of semidefinite
// blocks.  Type 0 shows the continuous solution, 1 the MIP solution, 2 the
// continuous solution as the interior-point solver left it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "env/memory.h"
#include "env/timer.h"
#include "io/mps.h"
#include "io/report_standin_calls.h"
#include "io/solution_files.h"
#include "model/model.h"

namespace {

const char *const kNotice[3] = {
    "Values are those of the solution records held by the model.",
    "NON marks a value that could not be computed for this report.",
    "Basis statuses are shown for linear programs solved by the simplex method.",
};

/* "%22.9f" unless the magnitude calls for an exponent. */
std::string value_text(double v)
{
    char buf[64];
    const double a = std::fabs(v);
    if (a <= 1.0 || std::log10(a) < 11.0) std::snprintf(buf, sizeof buf, "%22.9f", v);
    else std::snprintf(buf, sizeof buf, "%22.14e", v);
    return buf;
}

std::string non_text() { return std::string(19, ' ') + "NON"; }

const char *col_basis_text(int s)
{
    if (s >= 0) return "KX_BASTYPE_BAS ";
    switch (s) {
    case -1: return "KX_BASTYPE_ATLO";
    case -2: return "KX_BASTYPE_ATUP";
    case -3: return "KX_BASTYPE_FNUL";
    case -4: return "KX_BASTYPE_SBAS";
    default: return "UNKNOWN";
    }
}

const char *row_basis_text(int s)
{
    if (s >= 0) return "KX_BASTYPE_BAS ";
    if (s == -1) return "KX_BASTYPE_ATLO";
    if (s == -2) return "KX_BASTYPE_ATUP";
    return "UNKNOWN";
}

/* The solver status line of a report head; true when the iteration counts
 * follow.  A feasible status (5) shows only the counts for a continuous
 * solution and reads as possibly nonoptimal for a MIP one. */
bool status_line(FILE *f, const char *cls, int status, bool continuous)
{
    switch (status) {
    case 1:
    case 2: std::fprintf(f, "*   %s GLOBAL OPTIMUM FOUND\n* \n", cls); return true;
    case 8: std::fprintf(f, "*   %s LOCAL OPTIMUM FOUND\n* \n", cls); return true;
    case 3:
    case 9: std::fprintf(f, "*   %s SOLUTION INFEASIBLE\n* \n", cls); return false;
    case 4: std::fprintf(f, "*   %s SOLUTION UNBOUNDED\n* \n", cls); return false;
    case 5:
        if (continuous) return true;
        [[fallthrough]];
    default: std::fprintf(f, "*   %s SOLUTION MAY BE NONOPTIMAL\n* \n", cls); return false;
    }
}

struct Report {
    Report(KXmodel model, int t) : m(model), type(t) {}
    KXmodel m;
    int type;
    int L = 0;
    FILE *f = nullptr;
    int W = 13;
    int n = 0, rows = 0, cones = 0, annz = 0, qnnz = 0, conennz = 0, nlpnnz = 0, nlpobjnnz = 0;
    int namelen_v = 0, namelen_c = 0;
    int nposd = 0;
    int ipm_variant = 0;
    std::string cls;
    /* working data: reduced costs, slacks and duals in one zeroed block;
     * basis statuses (columns, then rows); the semidefinite maps */
    double *dj = nullptr, *slack = nullptr, *dual = nullptr;
    int *cstat = nullptr, *rstat = nullptr;
    int *pblock = nullptr, *prow = nullptr, *pcol = nullptr;
    char *namebuf = nullptr;
    ~Report()
    {
        KXI_Free(&dj);
        KXI_Free(&cstat);
        KXI_Free(&pblock);
        KXI_Free(&namebuf);
    }
    int allocate();

    bool has_cb() const { return m->log_func != nullptr; }
    void callback(const char *text) const
    {
        if (L != 0 && has_cb()) m->log_func(m, text, m->log_data);
    }

    std::string var_name(int j)
    {
        namebuf[0] = '\0';
        if (KXgetVariableNamej(m, j, namebuf) != 0 || namebuf[0] == '\0') {
            char b[32];
            std::snprintf(b, sizeof b, "%c%07d", kxi_vtype(m, j), j);
            return b;
        }
        return namebuf;
    }
    /* missing_offset: added to the index of a constraint whose name is not
     * stored at all (the MIP table and the ranges number those from 2) */
    std::string con_name(int i, int missing_offset)
    {
        namebuf[0] = '\0';
        const int rc = KXgetConstraintNamei(m, i, namebuf);
        if (rc == 0 && namebuf[0] != '\0') return namebuf;
        char b[32];
        std::snprintf(b, sizeof b, "R%07d", rc == 0 ? i : i + missing_offset);
        return b;
    }

    void head(const char *text) { std::fprintf(f, "* %-*s", W, text); }
    void data(const std::string &name) { std::fprintf(f, "  %-*s", W, name.c_str()); }

    int prepare();
    void header();
    int continuous();
    int ranges();
    int mip();
    int posd_listing();
    int fetch_posd();
};

int Report::allocate()
{
    const uint64_t un = static_cast<uint64_t>(n), um = static_cast<uint64_t>(rows);
    if (DoubleCalloc(&dj, un + 2 * um + 1, __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
    slack = dj + n;
    dual = slack + rows;
    if (IntCalloc(&cstat, un + um + 1, __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
    rstat = cstat + n;
    if (nposd > 0) {
        if (IntMalloc(&pblock, 3 * un + 1, __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
        std::fill(pblock, pblock + 3 * un, -1);
        prow = pblock + n;
        pcol = prow + n;
    }
    if (CharCalloc(&namebuf, static_cast<uint64_t>(std::max(namelen_v, namelen_c)) + 64, __FILE__, __LINE__) != 0)
        return KXERR_OUT_OF_MEMORY;
    return 0;
}

int Report::prepare()
{
    if (int rc = KXgetDimensions(m, &n, &rows, &cones, &annz, &qnnz, &conennz, &nlpnnz, &nlpobjnnz, &namelen_v,
                                 &namelen_c, nullptr))
        return rc;
    return 0;
}

void Report::header()
{
    std::fprintf(f, "* -----------------------------------------------------------------");
    std::fprintf(f, "\n*                    SOLUTION REPORT                               ");
    int date = 0;
    double time = 0.0;
    KXdateNow(&date, &time);
    std::fprintf(f, "\n*                    %08d:%.3f                                    ", date, time);
    char version[KX_MAX_INFO_TEXT_LENGTH] = {0}, build[KX_MAX_INFO_TEXT_LENGTH] = {0};
    KXgetVersionInfo(version, build);
    std::string b;
    for (const char *p = build; *p; ++p) {
        b += *p;
        if (*p == '\n') b += "* ";
    }
    std::fprintf(f, "\n* KORVA API Version %s built on %s\n*", version, b.c_str());
    for (const char *line : kNotice) std::fprintf(f, "\n* %s", line);
    std::fprintf(f, "\n* -----------------------------------------------------------------");
    std::fprintf(f, "\n* \n");
}

/* Fetches X and Z of the semidefinite blocks into the MIP solution record. */
int Report::fetch_posd()
{
    MIPSolution *ms = m->mipsol;
    if (ms == nullptr || ms->posd_x == nullptr || ms->posd_y == nullptr) return KXERR_INFO_NOT_AVAILABLE;
    return KXgetMIPSDPSolution(m, ms->posd_x, ms->posd_y) != 0 ? KXERR_INFO_NOT_AVAILABLE : 0;
}

int Report::continuous()
{
    const ModelSolution *S = m->sol;
    const bool gop = m->gopsol != nullptr;
    int status = ipm_variant == 1 ? S->ipm_status : S->primal_status;
    if (gop) KXgetInfo(m, KX_IINFO_GOP_STATUS, &status);
    if (m->title && m->title[0]) std::fprintf(f, "* PROBLEM NAME     %s\n* \n", m->title);
    else std::fprintf(f, "* PROBLEM NAME\n* \n");

    double bar = 0, nlp = 0, sim = 0, obj = 0;
    int elapsed = 0;
    if (!gop) {
        KXgetInfo(m, KX_DINFO_BAR_ITER, &bar);
        KXgetInfo(m, KX_DINFO_NLP_ITER, &nlp);
        KXgetInfo(m, KX_DINFO_SIM_ITER, &sim);
        KXgetInfo(m, KX_DINFO_POBJ, &obj);
        KXgetInfo(m, KX_IINFO_ELAPSED_TIME, &elapsed);
    } else {
        double t = 0;
        KXgetInfo(m, KX_DINFO_GOP_BAR_ITER, &bar);
        KXgetInfo(m, KX_DINFO_GOP_NLP_ITER, &nlp);
        KXgetInfo(m, KX_DINFO_GOP_SIM_ITER, &sim);
        KXgetInfo(m, KX_DINFO_GOP_OBJ, &obj);
        KXgetInfo(m, KX_DINFO_GOP_TOT_TIME, &t);
        elapsed = static_cast<int>(t);
    }
    if (status_line(f, cls.c_str(), status, true)) {
        std::fprintf(f, "*   ITERATIONS BY SIMPLEX METHOD = %11.0f\n", sim);
        std::fprintf(f, "*   ITERATIONS BY BARRIER METHOD = %11.0f\n", bar);
        std::fprintf(f, "*   ITERATIONS BY NLP METHOD     = %11.0f\n", nlp);
        std::fprintf(f, "*   TIME ELAPSED (s)             = %11d\n* \n", elapsed);
    }
    std::fprintf(f, "*   OBJECTIVE FUNCTION VALUE\n* \n");
    std::fprintf(f, "*    1)      %s\n* \n", value_text(obj).c_str());

    /* vectors */
    const double *x = ipm_variant == 1 ? S->ipm_x : S->x;
    bool dj_ok = false, dual_ok = false;
    int rc = 0;
    if (ipm_variant == 1) {
        dj_ok = KXgetSolution(m, 18, dj) == 0;
        rc = KXgetSolution(m, 17, slack);
        if (dj_ok) dual_ok = KXgetSolution(m, 16, dual) == 0;
    } else {
        dj_ok = KXgetReducedCosts(m, dj) == 0;
        rc = KXgetSlacks(m, slack);
        if (dj_ok) dual_ok = KXgetDualSolution(m, dual) == 0;
    }
    if (rc != 0) return rc;
    const bool basis = cls == "LP" && type == 0 && KXgetBasis(m, cstat, rstat) == 0;

    if (nposd > 0) {
        head("");
        std::fprintf(f, " %22s   %22s   %8s  %8s  %8s\n", "XMATRIX", "ZMATRIX", "MATRIX", "MATRIX", "MATRIX");
        head("VARIABLES");
        std::fprintf(f, " %22s   %22s   %8s  %8s  %8s\n\n", "VALUE", "REDUCED COST", "BLOCK", "ROW", "COLUMN");
        if (int e = fetch_posd()) return e;
    } else if (basis) {
        head("VARIABLES");
        std::fprintf(f, " %22s   %22s  %22s\n\n", "VALUE", "REDUCED COST", "BASIS STATUS");
    } else {
        head("VARIABLES");
        std::fprintf(f, " %22s   %22s   \n", "VALUE", "REDUCED COST");
        std::fprintf(f, "\n");
    }
    for (int j = 0; j < n; ++j) {
        const std::string v = x ? value_text(x[j]) : non_text();
        const std::string d = dj_ok ? value_text(dj[j]) : non_text();
        data(var_name(j));
        if (nposd > 0) {
            std::fprintf(f, " %.22s   %.22s   %8d  %8d  %8d\n", v.c_str(), d.c_str(), pblock[j], prow[j], pcol[j]);
        } else {
            std::fprintf(f, " %.22s   %.22s  ", v.c_str(), d.c_str());
            std::fprintf(f, " %22s\n", basis ? col_basis_text(cstat[j]) : "");
        }
    }
    std::fprintf(f, "\n");
    head("CONSTRAINTS");
    if (basis) std::fprintf(f, "%22s   %22s   %22s\n\n", "SLACK OR SURPLUS", "DUAL PRICES", "BASIS STATUS");
    else std::fprintf(f, "%22s   %22s   \n\n", "SLACK OR SURPLUS", "DUAL PRICES");
    for (int i = 0; i < rows; ++i) {
        const std::string s = value_text(slack[i]);
        const std::string y = dual_ok ? value_text(dual[i]) : non_text();
        data(con_name(i, 0));
        std::fprintf(f, " %.22s   %.22s  ", s.c_str(), y.c_str());
        std::fprintf(f, " %22s\n", basis ? row_basis_text(rstat[i]) : "");
    }
    int style = 0;
    KXgetModelIntParameter(m, KX_IPARAM_SOL_REPORT_STYLE, &style);
    if (style == 2) return ranges();
    return 0;
}

int Report::ranges()
{
    double *dec = nullptr;
    if (DoubleCalloc(&dec, 2 * (static_cast<uint64_t>(rows) + n) + 1, __FILE__, __LINE__) != 0)
        return KXERR_OUT_OF_MEMORY;
    double *inc = dec + rows + n;
    struct Release {
        double *&p;
        ~Release() { KXI_Free(&p); }
    } release{dec};
    auto cost = [&](int j) { return m->obj_coef ? m->obj_coef[j] : 0.0; };
    auto rhs = [&](int i) { return m->rhs ? m->rhs[i] : 0.0; };

    double t0 = lt_tic_cputime();
    if (KXgetObjectiveRanges(m, dec, inc) == 0) {
        std::fprintf(f, "\n*\n* OBJECTIVE COEFFICIENT RANGES (%g secs)\n*\n", lt_tic_cputime() - t0);
        head("");
        std::fprintf(f, " %22s   %22s   %22s\n", "CURRENT", "ALLOWABLE", "ALLOWABLE");
        head("VARIABLES");
        std::fprintf(f, " %22s   %22s   %22s\n*\n", "COEFF.", "DECREASE", "INCREASE");
        for (int j = 0; j < n; ++j) {
            head(var_name(j).c_str());
            std::fprintf(f, " %22g   %22g   %22g\n", cost(j), dec[j], inc[j]);
        }
    }
    t0 = lt_tic_cputime();
    const int rc = KXgetConstraintRanges(m, dec, inc);
    if (rc != 0) return rc;
    std::fprintf(f, "\n*\n* RIGHTHAND SIDE RANGES (%g secs)\n*\n", lt_tic_cputime() - t0);
    head("");
    std::fprintf(f, " %22s   %22s   %22s\n", "CURRENT", "ALLOWABLE", "ALLOWABLE");
    head("CONSTRAINTS");
    std::fprintf(f, " %22s   %22s   %22s\n*\n", "RHS", "DECREASE", "INCREASE");
    for (int i = 0; i < rows; ++i) {
        namebuf[0] = '\0';
        std::string name;
        if (KXgetConstraintNamei(m, i, namebuf) == 0 && namebuf[0] != '\0') {
            name = namebuf;
        } else {
            char t[32];
            std::snprintf(t, sizeof t, "R%-7d", i + 2);
            name = t;
        }
        head(name.c_str());
        std::fprintf(f, " %22g   %22g   %22g\n", rhs(i), dec[i], inc[i]);
    }
    return 0;
}

int Report::mip()
{
    const bool gop = m->gopsol != nullptr;
    int status = 0;
    if (m->mipsol == nullptr) {
        if (!gop) return KXERR_INFO_NOT_AVAILABLE;
        if (m->model_state == 13) return KXERR_NO_MODEL_DATA;
        KXgetInfo(m, KX_IINFO_GOP_STATUS, &status);
    } else {
        if (m->model_state == 13) return KXERR_NO_MODEL_DATA;
        status = m->mipsol->MIPstatus;
        if (gop) KXgetInfo(m, KX_IINFO_GOP_STATUS, &status);
    }
    if (status < 1 || (status > 5 && status != 8)) return KXERR_INFO_NOT_AVAILABLE;
    if (m->title && m->title[0]) std::fprintf(f, "*  PROBLEM NAME     %s\n* \n", m->title);
    else std::fprintf(f, "*  PROBLEM NAME\n* \n");

    int st = 0, lps = 0, branches = 0, active = 0, cp = 0, vp = 0, np = 0, ip = 0;
    double obj = 0, bound = 0, sim = 0, bar = 0, nlp = 0, t = 0;
    int cuts[12] = {0};
    if (int rc = KXgetCurrentMIPSolutionInfo(m, &st, &obj, &bound, &sim, &bar, &nlp, &lps, &branches, &active, &cp,
                                             &vp, &np, &ip, &cuts[0], &cuts[1], &cuts[2], &cuts[3], &cuts[4],
                                             &cuts[5], &cuts[6], &cuts[7], &cuts[8], &cuts[9], &cuts[10], &cuts[11]))
        return rc;
    KXgetInfo(m, KX_DINFO_MIP_TOT_TIME, &t);
    if (gop) {
        KXgetInfo(m, KX_DINFO_GOP_SIM_ITER, &sim);
        KXgetInfo(m, KX_DINFO_GOP_BAR_ITER, &bar);
        KXgetInfo(m, KX_DINFO_GOP_NLP_ITER, &nlp);
        KXgetInfo(m, KX_DINFO_GOP_OBJ, &obj);
        KXgetInfo(m, KX_DINFO_GOP_TOT_TIME, &t);
    }
    if (status_line(f, cls.c_str(), status, false)) {
        static const char *const kCutLabels[12] = {
            "NUMBER OF CONTRA CUTS",       "NUMBER OF OBJECTIVE CUTS",       "NUMBER OF GUB CUTS",
            "NUMBER OF LIFTING CUTS",      "NUMBER OF FLOW COVER CUTS",      "NUMBER OF GOMORY CUTS",
            "NUMBER OF GCD CUTS",          "NUMBER OF CLIQUE CUTS",          "NUMBER OF DISAGGREGATION CUTS",
            "NUMBER OF PLANT LOCATION CUTS", "NUMBER OF LATTICE CUTS",       "NUMBER OF COEFF. REDUCTION CUTS"};
        std::fprintf(f, "*   ITERATIONS BY SIMPLEX METHOD    = %11g\n", sim);
        std::fprintf(f, "*   ITERATIONS BY BARRIER METHOD    = %11g\n", bar);
        std::fprintf(f, "*   ITERATIONS BY NLP METHOD        = %11g\n", nlp);
        std::fprintf(f, "*   TOTAL BRANCHES CREATED          = %11d\n", branches);
        std::fprintf(f, "*   TOTAL NUMBER OF LPs SOLVED      = %11d\n", lps);
        int total = 0;
        for (int k = 0; k < 12; ++k) {
            std::fprintf(f, "*   %-32s= %11d\n", kCutLabels[k], cuts[k]);
            total += cuts[k];
        }
        std::fprintf(f, "*   TOTAL NUMBER OF CUTS GENERATED  = %11d\n* \n", total);
        std::fprintf(f, "*   TIME ELAPSED (s)                = %11.0f\n* \n", t);
    }
    std::fprintf(f, "*   OBJECTIVE FUNCTION VALUE\n* \n");
    std::fprintf(f, "*    1)      %s\n* \n", value_text(obj).c_str());

    if (nposd > 0) {
        head("");
        std::fprintf(f, " %22s   %22s   %8s  %8s  %8s\n", "XMATRIX", "ZMATRIX", "MATRIX", "MATRIX", "MATRIX");
        head("VARIABLES");
        std::fprintf(f, "%22s   %22s   %8s  %8s  %8s\n\n", "VALUE", "REDUCED COST", "BLOCK", "ROW", "COLUMN");
        if (int e = fetch_posd()) return e;
    } else {
        head("VARIABLES");
        std::fprintf(f, "%22s   %22s\n\n", "VALUE", "REDUCED COST");
    }
    int result = 0;
    int want_duals = 0;
    KXgetModelIntParameter(m, KX_IPARAM_MIP_DUAL_SOLUTION, &want_duals);
    std::fill(dj, dj + n, 0.0);
    std::fill(dual, dual + rows, 0.0);
    if (want_duals == 1) {
        callback("\nRetrieving MIP dual solution.");
        if (KXgetMIPDualSolution(m, dual) != 0 || KXgetMIPReducedCosts(m, dj) != 0) {
            std::fill(dj, dj + n, 0.0);
            std::fill(dual, dual + rows, 0.0);
            std::fprintf(f, "\n*  Error %d in computing dual solution.\n", KXERR_INFO_NOT_AVAILABLE);
            std::fprintf(f, "*  Computation of dual solution is skipped.\n* \n");
            result = KXERR_INFO_NOT_AVAILABLE;
        }
    }
    const double *x = m->mipsol ? m->mipsol->x : nullptr;
    for (int j = 0; j < n; ++j) {
        const std::string v = x ? value_text(x[j]) : non_text();
        const std::string d = value_text(dj[j]);
        data(var_name(j));
        if (nposd > 0) std::fprintf(f, " %.22s   %.22s   %8d  %8d  %8d\n", v.c_str(), d.c_str(), pblock[j], prow[j], pcol[j]);
        else std::fprintf(f, " %.22s   %.22s\n", v.c_str(), d.c_str());
    }
    std::fprintf(f, "\n");
    head("CONSTRAINTS");
    std::fprintf(f, "%22s   %22s\n\n", "SLACK OR SURPLUS", "DUAL PRICES");
    if (int rc = KXgetMIPSlacks(m, slack)) return rc;
    for (int i = 0; i < rows; ++i) {
        data(con_name(i, 2));
        std::fprintf(f, " %.22s   %.22s\n", value_text(slack[i]).c_str(), value_text(dual[i]).c_str());
    }
    if (nposd > 0) {
        if (int rc = posd_listing()) return rc;
    }
    return result;
}

int Report::posd_listing()
{
    const MIPSolution *ms = m->mipsol;
    if (ms == nullptr || ms->posd_x == nullptr || ms->posd_y == nullptr) return KXERR_INFO_NOT_AVAILABLE;
    std::fprintf(f, "\n* XMATRIX    I     J        \t  PRIMAL                   DUAL\n\n");
    int offset = 0;
    for (int b = 0; b < m->nPOSD; ++b) {
        const int dim = m->POSDBlock[b].dim;
        for (int i = 0; i < dim; ++i)
            for (int j = 0; j <= i; ++j) {
                const int p = offset + i + dim * j - j * (j + 1) / 2;
                const double xv = p < ms->posd_len ? ms->posd_x[p] : 0.0, zv = p < ms->posd_len ? ms->posd_y[p] : 0.0;
                std::fprintf(f, "%8d %5d %5d %22.9f %22.9f\n", b, i, j, xv, zv);
            }
        std::fprintf(f, "\n");
        offset += dim * (dim + 1) / 2;
    }
    return 0;
}

} // namespace

extern "C" int KXwriteSolutionReport(KXmodel m, const char *path, int type)
{
    if (m == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    Report R(m, type);
    int nlp = 0, lp = 0, mip = 0;
    KXgetModelIntParameter(m, KX_IPARAM_NLP_PRINTLEVEL, &nlp);
    KXgetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, &lp);
    KXgetModelIntParameter(m, KX_IPARAM_MIP_PRINTLEVEL, &mip);
    R.L = std::max(3, nlp + lp + mip) - 3;
    R.callback("\nWriting model solution.");

    auto early = [&](int rc) {
        if (rc != 0 && R.L != 0 && R.has_cb()) {
            char msg[KX_MAX_ERRMSG_LENGTH] = {0};
            KXgetErrorMessage(m->env, rc, msg);
            char line[KX_MAX_ERRMSG_LENGTH + 32];
            std::snprintf(line, sizeof line, "\nError %d: %s\n", rc, msg);
            m->log_func(m, line, m->log_data);
        }
        return rc;
    };
    if (path == nullptr) return early(KXERR_ILLEGAL_NULL_POINTER);
    const bool mip_view = type != 0 && type != 2;
    if (!mip_view && (m->sol == nullptr || m->sol->x == nullptr)) return early(KXERR_INFO_NOT_AVAILABLE);
    if (mip_view && (m->mipsol == nullptr || m->mipsol->x == nullptr) && m->gopsol == nullptr)
        return early(KXERR_INFO_NOT_AVAILABLE);
    if (int rc = R.prepare()) return early(rc);

    /* the statistics stay as they are for the length of the call */
    int *stats_flag = m->stats ? &m->stats->stats_valid : nullptr;
    const int saved_flag = stats_flag ? *stats_flag : 0;
    if (stats_flag) *stats_flag = 1;
    auto restore = [&] {
        if (stats_flag) *stats_flag = saved_flag;
    };

    int rc = KXgetInfo(m, KX_IINFO_NUM_POSDS, &R.nposd);
    int ncont = 0, nbin = 0, nint = 0;
    if (rc == 0) rc = KXgetInfo(m, KX_IINFO_NUM_CONT, &ncont);
    if (rc == 0) rc = KXgetInfo(m, KX_IINFO_NUM_BIN, &nbin);
    if (rc == 0) rc = KXgetInfo(m, KX_IINFO_NUM_INT, &nint);
    if (rc != 0) {
        restore();
        return early(rc);
    }
    if (R.allocate() != 0) {
        restore();
        return early(KXERR_OUT_OF_MEMORY);
    }
    for (int b = 0; b < m->nPOSD && R.nposd > 0; ++b) {
        const POSDBlock &blk = m->POSDBlock[b];
        for (int r = 0; r < blk.dim; ++r)
            for (int c = 0; c <= r; ++c) {
                const int v = blk.var_ndx ? blk.var_ndx[r * (r + 1) / 2 + c] : -1;
                if (v < 0 || v >= R.n) continue;
                R.pblock[v] = b;
                R.prow[v] = r;
                R.pcol[v] = c;
            }
    }

    /* class word: later tests override earlier ones */
    if (!mip_view) {
        if (R.annz >= 0) R.cls = type == 2 ? "LP_IPM" : "LP";
        if (R.nlpnnz > 0 || R.nlpobjnnz > 0) R.cls = "NLP";
        if (R.qnnz > 0) R.cls = "QC";
        if (R.nposd + R.conennz > 0) R.cls = "CONIC";
        if (type == 2) {
            int ipmsol = 0;
            KXgetModelIntParameter(m, KX_IPARAM_SOLVER_IPMSOL, &ipmsol);
            R.ipm_variant = ipmsol == 0 ? 1 : 2;
        }
    } else {
        if (R.annz > 0) R.cls = "MILP";
        if (R.nlpnnz > 0 || R.nlpobjnnz > 0) R.cls = "MINLP";
        if (R.qnnz > 0) R.cls = "MIQC";
        if (R.nposd + R.conennz > 0) R.cls = "MICONIC";
    }

    /* name width */
    int longest = 8;
    for (int j = 0; j < R.n; ++j) {
        R.namebuf[0] = '\0';
        if (KXgetVariableNamej(m, j, R.namebuf) == 0)
            longest = std::max(longest, static_cast<int>(std::strlen(R.namebuf)));
    }
    for (int i = 0; i < R.rows; ++i) {
        R.namebuf[0] = '\0';
        if (KXgetConstraintNamei(m, i, R.namebuf) == 0)
            longest = std::max(longest, static_cast<int>(std::strlen(R.namebuf)));
    }
    R.W = longest + 5;

    R.f = std::fopen(path, "w");
    if (R.f == nullptr) {
        restore();
        return early(KXERR_CANNOT_OPEN_FILE);
    }
    R.header();
    const std::string &c = R.cls;
    if (c == "LP" || c == "LP_IPM" || c == "NLP" || c == "QC" || c == "CONIC") {
        rc = R.continuous();
        if (rc == 0 && R.nposd > 0) rc = R.posd_listing();
    } else if (c == "MILP" || c == "MINLP" || c == "MIQC" || c == "MICONIC") {
        rc = R.mip();
    } else {
        std::fprintf(R.f, "\n*  UNKNOWN MODEL\n");
        rc = KXERR_INFO_NOT_AVAILABLE;
    }

    restore();
    if (rc != 0) {
        char msg[KX_MAX_ERRMSG_LENGTH] = {0};
        KXgetErrorMessage(m->env, rc, msg);
        std::fprintf(R.f, "\n*  Error %d occurred while writing solution report.\n", rc);
        std::fprintf(R.f, "*  Error Message: %s.\n", msg);
        early(rc);
    } else {
        KXlogmod(m, R.L, "\nFinished writing model solution.");
    }
    std::fprintf(R.f, "\n* END OF REPORT\n");
    if (std::fclose(R.f) != 0 && rc == 0) rc = KXERR_CANNOT_OPEN_FILE;
    return rc;
}
