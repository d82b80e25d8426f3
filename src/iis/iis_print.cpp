/* Progress printing of the IIS search: banner, phase lines, progress
 * table, the solver's progress hook, the summary and the member listing.
 * Everything goes to the model's log; nothing is printed without a log
 * function. */
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "env/memory.h"
#include "iis/iis_uinfo.h"
#include "model/model.h"
#include "model/model_class.h"

namespace {

const char *kNormLabels[] = {"", "L-one (obj)", "L-inf (obj)", "L-one (org)", "L-one (bnd)"};
const char *kMethodNames[] = {"",
                              "Deletion Filter",
                              "Additive Filter",
                              "Generalized Binary Search Filter",
                              "Depth First Binary Search Filter",
                              "Fast Scan Filter",
                              "Elastic Filter"};

void type_heading(KXmodel model, char *buf, size_t len)
{
    const char *t = KXI_model_type_str(model);
    std::snprintf(buf, len, "#%s", t ? t : "");
}

int count_or_zero(const int *p) { return p ? *p : 0; }

}  // namespace

extern "C" {

int iis_com_logger(iis_uinfo *u, int level, const char *format, ...)
{
    if (!u || u->printLevel < level || !u->model || !u->model->log_relay) return 0;
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(u->text, sizeof(u->text), format, ap);
    va_end(ap);
    if (n < 0) return 0;
    KXlogmod(u->model, 1, "%s", u->text);
    return n;
}

void iis_com_prn_banner(KXmodel model, iis_uinfo *u)
{
    if (u->printLevel < 1 || !model->log_relay) return;
    int level = 0;
    KXgetModelIntParameter(model, KX_IPARAM_IIS_ANALYZE_LEVEL, &level);
    const int norm = u->norm >= 0 && u->norm <= 4 ? u->norm : 0;
    const int method = u->method >= 0 && u->method <= 6 ? u->method : 0;
    KXlogmod(model, 1,
             "\n\n\nIIS finder version ..........: %s\nSensitivity filter ..........: %d\nAnalysis level "
             "..............: %d\nPrint level .................: %d\nInfeasibility norm ..........: %s\nAnalysis "
             "method .............: %s\n",
             "9.0.16", u->useSFilter, level, u->printLevel, kNormLabels[norm], kMethodNames[method]);
    const int nint = u->nBin + u->nInt;
    const int nl = u->nQCNonz + u->nNLPNonz + u->nNLPObjNonz;
    if (nl > 0)
        KXlogmod(model, 1, "\nOri. size (m, n, nz, nlpnz, nint ): %6d, %6d, %8d, %6d, %6d", u->nRows, u->nCols,
                 u->nNonz, nl, nint);
    else
        KXlogmod(model, 1, "\nOri. size (m, n, nz, nint ): %6d, %6d, %8d, %6d", u->nRows, u->nCols, u->nNonz, nint);
    const int anl = u->augSize[3] + u->augSize[4] + u->augSize[5];
    if (anl > 0)
        KXlogmod(model, 1, "\nAug. size (m, n, nz, nlpnz, nint ): %6d, %6d, %8d, %6d, %6d\n", u->augSize[0],
                 u->augSize[1], u->augSize[2], anl, nint);
    else
        KXlogmod(model, 1, "\nAug. size (m, n, nz, nint ): %6d, %6d, %8d, %6d \n", u->augSize[0], u->augSize[1],
                 u->augSize[2], nint);
}

void iis_com_prn_start(iis_uinfo *u, int phase)
{
    const char *line = nullptr;
    switch (phase) {
    case IIS_PHASE_NEC_ROWS: line = "\n\nSearching for necessary constraints.\n"; break;
    case IIS_PHASE_NEC_BNDS: line = "\n\nSearching for necessary variable bounds.\n"; break;
    case IIS_PHASE_SUF_ROWS: line = "\n\nSearching for sufficient constraints.\n"; break;
    case IIS_PHASE_SUF_BNDS: line = "\n\nSearching for sufficient variable bounds.\n"; break;
    case IIS_PHASE_NEC_INTS: line = "\n\nSearching for necessary integrality restrictions.\n"; break;
    case IIS_PHASE_SUF_INTS: line = "\n\nSearching for sufficient integrality restrictions.\n"; break;
    default: return;
    }
    iis_com_logger(u, 1, "%s", line);
}

void iis_com_prn_finish(KXmodel model, iis_uinfo *u, int phase)
{
    if (u->printLevel < 1) return;
    const IISInfo *r = iis_record(model);
    if (!r) return;
    const char *bnds = "variable bounds";
    const char *ints = "variables with integrality restrictions";
    switch (phase) {
    case IIS_PHASE_NEC_ROWS:
        if (r->n_iis_rows > 0)
            iis_com_logger(u, 1, "\n\nIsolated %d IIS constraints.\n", r->n_iis_rows);
        else
            iis_com_logger(u, 1, "\n\nNo IIS contraints were found.\n");
        break;
    case IIS_PHASE_NEC_BNDS:
        if (r->n_iis_cols > 0)
            iis_com_logger(u, 1, "\n\nIsolated %d IIS %s.\n", r->n_iis_cols, bnds);
        else
            iis_com_logger(u, 1, "\n\nNo IIS %s were found.\n", bnds);
        break;
    case IIS_PHASE_SUF_ROWS:
        if (r->n_suf_rows > 0)
            iis_com_logger(u, 1, "\n\nIsolated %d sufficient constraints in the IIS.\n", r->n_suf_rows);
        else
            iis_com_logger(u, 1, "\n\nNo sufficient constraints were found.\n");
        break;
    case IIS_PHASE_SUF_BNDS:
        if (r->n_suf_cols > 0)
            iis_com_logger(u, 1, "\n\nIsolated %d sufficient %s in the IIS.\n", r->n_suf_cols, bnds);
        else
            iis_com_logger(u, 1, "\n\nNo sufficient %s were found.\n", bnds);
        break;
    case IIS_PHASE_NEC_INTS:
        if (r->n_iis_ints > 0)
            iis_com_logger(u, 1, "\n\nIsolated %d IIS %s.\n", r->n_iis_ints, ints);
        else
            iis_com_logger(u, 1, "\n\nNo IIS %s were found.\n", ints);
        break;
    case IIS_PHASE_SUF_INTS:
        if (r->n_suf_ints > 0)
            iis_com_logger(u, 1, "\n\nIsolated %d sufficient %s in the IIS.\n", r->n_suf_ints, ints);
        else
            iis_com_logger(u, 1, "\n\nNo sufficient %s were found.\n", ints);
        break;
    default: break;
    }
}

void iis_com_prn_header(KXmodel model, iis_uinfo *u)
{
    char th[64];
    type_heading(model, th, sizeof(th));
    if (u->printLevel >= 3)
        iis_com_logger(u, 1, "\n\n%-18s %8s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s\n", "KEEP/DELE(ROW/COL)", "ITER",
                       "TIME", th, "IIS_R", "IIS_B", "IIS_I", "SUFF_R", "SUFF_B", "SUFF_I", "ACTV_R", "ACTV_B",
                       "ACTV_I");
    else if (u->printLevel == 2)
        iis_com_logger(u, 1, "\n\n%8s %6s %6s %12s %6s %6s %6s %6s %6s %6s %6s %6s %6s %4s\n", "ITER", "TIME", th,
                       "INFEAS", "IIS_R", "IIS_B", "IIS_I", "SUFF_R", "SUFF_B", "SUFF_I", "ACTV_R", "ACTV_B", "ACTV_I",
                       "STAT");
    else if (u->printLevel == 1)
        iis_com_logger(u, 1, "\n\n%8s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s\n", "ITER", th, "IIS_R", "IIS_B", "IIS_I",
                       "SUFF_R", "SUFF_B", "SUFF_I", "ACTV_R", "ACTV_B", "ACTV_I");
    u->lineCount = 0;
}

static void progress_line(KXmodel model, iis_uinfo *u, const int *iisRows, const int *iisBounds, const int *iisInts,
                          const int *sufRows, const int *sufBounds, const int *sufInts, int activeRows,
                          int activeBounds, int activeInts, const char *label, int force, double infeas)
{
    if (u->printLevel < 1) return;
    IISInfo *r = iis_record(model);
    double secs = 0.0;
    if (r) {
        lt_time now = iis_clock_now();
        r->total_time = lt_diff_time(&now, &r->start);
        secs = lt_get_dsec(r->total_time);
    }
    const double tick = lt_tic_cputime();
    if (!force && tick - u->lastLineTime < 0.85) return;
    u->lastLineTime = tick;
    int iter = 0;
    KXgetInfo(model, KX_IINFO_CUR_ITER, &iter);
    if (u->lineCount % 25 == 0) iis_com_prn_header(model, u);
    u->lineCount++;
    const char *lab = label ? label : "";
    if (u->printLevel >= 3)
        iis_com_logger(u, 1, "\n%18s %8d %6d %6d %6d %6d %6d %6d %6d %6d %6d %6d %6d", lab, iter, (int)secs,
                       u->nSolves, count_or_zero(iisRows), count_or_zero(iisBounds), count_or_zero(iisInts),
                       count_or_zero(sufRows), count_or_zero(sufBounds), count_or_zero(sufInts), activeRows,
                       activeBounds, activeInts);
    else if (u->printLevel == 2)
        iis_com_logger(u, 1, "\n%8d %6d %6d %12.3e %6d %6d %6d %6d %6d %6d %6d %6d %6d %4s", iter, (int)secs,
                       u->nSolves, infeas, count_or_zero(iisRows), count_or_zero(iisBounds), count_or_zero(iisInts),
                       count_or_zero(sufRows), count_or_zero(sufBounds), count_or_zero(sufInts), activeRows,
                       activeBounds, activeInts, lab);
    else
        iis_com_logger(u, 1, "\n%8d %6d %6d %6d %6d %6d %6d %6d %6d %6d %6d", iter, u->nSolves,
                       count_or_zero(iisRows), count_or_zero(iisBounds), count_or_zero(iisInts),
                       count_or_zero(sufRows), count_or_zero(sufBounds), count_or_zero(sufInts), activeRows,
                       activeBounds, activeInts);
}

static double infeas_measure(KXmodel model, iis_uinfo *u)
{
    if (u->printLevel != 2) return 0.0;
    double v = 0.0;
    if (u->norm == 1 || u->norm == 2) {
        KXgetInfo(model, u->isMIP ? KX_DINFO_MIP_OBJ : KX_DINFO_POBJ, &v);
        return v < 0 ? -v : v;
    }
    KXgetInfo(model, u->isMIP ? KX_DINFO_MIP_PFEAS : KX_DINFO_PINFEAS, &v);
    return v;
}

void iis_com_prn_progress(KXmodel model, iis_uinfo *u, const int *iisRows, const int *iisBounds, const int *iisInts,
                          const int *sufRows, const int *sufBounds, const int *sufInts, int activeRows,
                          int activeBounds, int activeInts, const char *label, int force)
{
    progress_line(model, u, iisRows, iisBounds, iisInts, sufRows, sufBounds, sufInts, activeRows, activeBounds,
                  activeInts, label, force, infeas_measure(model, u));
}

/* Active counts of the running phase, as the solver's hook reports them. */
static void active_counts(const IISInfo *r, const iis_uinfo *u, int *ar, int *ab, int *ai)
{
    if (u->phase <= 2 || u->phase == IIS_PHASE_NEC_INTS) {
        *ar = u->nRows - r->n_iis_rows - r->n_elim_rows;
        *ab = u->nCols - r->n_iis_cols - r->n_elim_cols;
        *ai = (u->nBin + u->nInt) > 0 ? u->nCols - r->n_iis_ints - r->n_elim_ints : 0;
    } else {
        *ar = r->n_iis_rows - u->keptRows;
        *ab = r->n_iis_cols - u->keptBounds;
        *ai = r->n_iis_ints - u->keptInts;
    }
}

void iis_com_prn_step(KXmodel model, iis_uinfo *u, const char *label, int force)
{
    IISInfo *r = iis_record(model);
    if (!r || u->printLevel < 1) return;
    int ar, ab, ai;
    active_counts(r, u, &ar, &ab, &ai);
    iis_com_prn_progress(model, u, &r->n_iis_rows, &r->n_iis_cols, &r->n_iis_ints, &r->n_suf_rows, &r->n_suf_cols,
                         &r->n_suf_ints, ar, ab, ai, label, force);
}

int fn_call_back(KXmodel model, int location, void *)
{
    IISInfo *r = model->iis_info;
    if (!r && model->parent) r = model->parent->iis_info;
    if (!r) return -1;
    if (!r->iis_work) return 0;
    if (location != 0 && location != 1 && location != 2 && location != 3 && location != 4 && location != 11)
        return 0;
    if (model->sol && model->sol->in_final_cb && location != 11) return 0;
    auto *u = static_cast<iis_uinfo *>(r->iis_work);
    static const char *letters[] = {"P", "D", "B", "C", "N"};
    const char *lab = location == 11 ? "I" : letters[location];
    int ar, ab, ai;
    active_counts(r, u, &ar, &ab, &ai);
    progress_line(model, u, &r->n_iis_rows, &r->n_iis_cols, &r->n_iis_ints, &r->n_suf_rows, &r->n_suf_cols,
                  &r->n_suf_ints, ar, ab, ai, lab, 0, infeas_measure(model, u));
    return 0;
}

void iis_com_prn_summary(KXmodel model, const char *title)
{
    const IISInfo *r = model->iis_info;
    if (!r || !model->log_relay) return;
    const double *ic = model->iter_counts;
    const double sum = ic ? ic[0] + ic[1] + ic[2] : 0.0;
    int nodes = r->lp_count;
    if (r->nlp_count > nodes) nodes = r->nlp_count;
    if (r->mip_count > nodes) nodes = r->mip_count;
    KXlogmod(model, 1,
             "\n*** %s ***\n\nNumber of necessary  rows   = %8d \nNumber of sufficient rows   = %8d \nNumber of "
             "necessary  bounds = %8d \nNumber of sufficient bounds = %8d \nNumber of necessary  ints.  = %8d "
             "\nNumber of sufficient ints.  = %8d \nSimplex iters               = %8g (%g)\nBarrier iters        "
             "       = %8g\nNonlinear iters             = %8g\nNumber of nodes             = %8d\nTime (sec.)     "
             "            = %8d\n\n",
             title, r->n_iis_rows - r->n_suf_rows, r->n_suf_rows, r->n_iis_cols - r->n_suf_cols, r->n_suf_cols,
             r->n_iis_ints - r->n_suf_ints, r->n_suf_ints, r->sim_iter, sum, r->bar_iter, r->nlp_iter, nodes,
             lt_get_sec(r->total_time));
}

void iis_com_prn_members(KXmodel model)
{
    const IISInfo *r = model->iis_info;
    if (!r || !model->log_relay) return;
    char name[1024];
    if (r->level & 1) {
        KXlogmod(model, 1, "\nIIS Rows: %d", r->n_iis_rows);
        /* Listed in ascending row order; sufficient rows keep their mark. */
        std::vector<std::pair<int, int>> rows;
        for (int k = 0; k < r->n_iis_rows; ++k) rows.emplace_back(r->iis_rows[k], k < r->n_suf_rows);
        std::sort(rows.begin(), rows.end());
        for (size_t k = 0; k < rows.size(); ++k) {
            name[0] = '\0';
            KXgetConstraintNamei(model, rows[k].first, name);
            KXlogmod(model, 1, "\nIIS row index:%03d: row[%3d]: %s %s", (int)k, rows[k].first, name,
                     rows[k].second ? "(S)" : "");
        }
    }
    if (r->level & 2) {
        KXlogmod(model, 1, "\nIIS Columns: %d", r->n_iis_cols);
        for (int k = 0; k < r->n_iis_cols; ++k) {
            name[0] = '\0';
            KXgetVariableNamej(model, r->iis_cols[k], name);
            KXlogmod(model, 1, "\nIIS col index:%03d: col[%3d].%s: %s %s", k, r->iis_cols[k],
                     r->iis_bnds[k] < 0 ? "L" : "U", name, k < r->n_suf_cols ? "(S)" : "");
        }
    }
    if (r->level & 16) {
        KXlogmod(model, 1, "\nIIS Integer Restrictions: %d", r->n_iis_ints);
        for (int k = 0; k < r->n_iis_ints; ++k) {
            name[0] = '\0';
            KXgetVariableNamej(model, r->iis_ints[k], name);
            KXlogmod(model, 1, "\nIIS int index:%03d: int[%3d]: %s %s", k, r->iis_ints[k], name,
                     k < r->n_suf_ints ? "(S)" : "");
        }
    }
}

}  // extern "C"
