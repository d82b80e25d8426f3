/* Slack counters, slack bounds and the choice of cuts to deactivate,
 * re-activate or remove.  The functions that fold fixed columns expect the
 * global (root) bounds; while the cuts are attached they compute as if
 * folded but store nothing. */
#include <algorithm>
#include <cmath>

#include "mip/cuts/cut_pool_int.h"

using namespace cutpool;

namespace {

struct Measure {
    double act = 0.0, h = 0.0, rhs = 0.0;
};

/* Activity of cut i at x over its nonzero entries; with fold, entries on
 * fixed columns go into the right-hand side (stored back when detached). */
Measure measure(KXmodel m, cut_pool *cp, int i, const double *x, const double *lb, const double *ub, bool fold)
{
    Measure r;
    r.rhs = cp->rhs[i];
    if (!cp->cuts) return r;
    lmat *A = cp->cuts;
    const bool store = fold && !m->cuts_in_use;
    bool folded = false;
    for (int p = A->adjlist[i]; p < A->adjlist[i + 1]; ++p) {
        const double a = A->vals[p];
        if (a == 0.0) continue;
        const int j = A->subs[p];
        if (fold && lb && ub && lb[j] == ub[j]) {
            r.rhs -= a * lb[j];
            if (store) A->vals[p] = 0.0;
            folded = true;
            continue;
        }
        r.act += a * x[j];
        r.h = std::max(r.h, std::fabs(a));
    }
    if (store && folded) {
        cp->rhs[i] = r.rhs;
        m->cut_flag = 0;
    }
    return r;
}

/* Signed slack, u <= 0 when satisfied. */
double signed_slack(const cut_pool *cp, int i, const Measure &v)
{
    return cp->type[i] == 'L' ? v.act - v.rhs : v.rhs - v.act;
}

double scaled_slack(const cut_pool *cp, int i, const Measure &v)
{
    const double u = signed_slack(cp, i, v);
    const double s = std::max(std::max(v.h, 1e-16), std::fabs(v.rhs));
    return s > 1.0 ? u / s : u;
}

bool usable_basis(KXmodel m) { return m->sol && m->sol->basic_status != KXI_STATUS_UNLOADED; }

bool row_basic(KXmodel m, int i)
{
    const int r = own_rows(m) + i;
    return m->sol && m->sol->row_status && r < m->sol->rows_cap && m->sol->row_status[r] >= 0;
}

bool untouchable(const cut_pool *cp, int i) { return (cp->flag[i] & (CUT_FLAG_KEEP | CUT_FLAG_NOTOUCH)) != 0; }

double slack_bound_of(const cut_pool *cp, int i, const double *lb, const double *ub, bool *computed)
{
    *computed = true;
    if (cp->cut_class[i] == CUT_CLASS_BRANCH) return kInf;
    const char t = cp->type[i];
    if (t == 'E') return 0.0;
    if (t != 'G' && t != 'L') {
        *computed = false;
        return kInf;
    }
    const double sg = t == 'G' ? -1.0 : 1.0;
    double h = sg * cp->rhs[i];
    for (int p = beg_of(cp, i); p < beg_of(cp, i + 1); ++p) {
        const double mm = sg * cp->cuts->vals[p];
        const int j = cp->cuts->subs[p];
        if (mm > 0.0) {
            if (lb[j] <= -1e28) return kInf;
            h -= mm * lb[j];
        } else {
            if (mm < 0.0 && ub[j] >= 1e28) return kInf;
            h -= mm * ub[j];
        }
    }
    return h;
}

} // namespace

extern "C" {

void KXresetSlackCounter(KXmodel model)
{
    cut_pool *cp = pool_of(model);
    if (!cp) return;
    for (int i = 0; i < cp->ncuts; ++i) cp->slack_count[i] = 0;
}

void KXupdateSlackCounter(KXmodel model, const int *rowstat, int)
{
    cut_pool *cp = pool_of(model);
    if (!cp || !rowstat) return;
    const int nrows = own_rows(model);
    for (int i = 0; i < cp->ncuts; ++i) {
        if (cp->status[i] <= 0) continue;
        cp->slack_count[i] = rowstat[nrows + i] >= 0 ? cp->slack_count[i] + 1 : 0;
    }
}

int KXcheckBasisSlackCounter(KXmodel model, const int *rowstat, int limit, int keep_active, int min_entries)
{
    cut_pool *cp = pool_of(model);
    if (!model) return 0;
    if (!cp || !rowstat) {
        if (!model->cut_flag) KXfreeSolverMemory(model);
        return 0;
    }
    const bool push = model->cut_flag && prepare_work(model, cp);
    if (model->cuts_in_use && (!push || active_rows_only(model))) return 0;
    if (!model->cut_flag && cp->ncuts == 0) {
        KXfreeSolverMemory(model);
        return 0;
    }
    const int nrows = own_rows(model);
    int cnt = 0, back = 0;
    for (int i = 0; i < cp->ncuts; ++i) {
        if (cp->flag[i] & CUT_FLAG_KEEP) continue;
        const int r = nrows + i;
        char letter = 0;
        if (cp->status[i] == 1 && !keep_active && rowstat[r] >= 0 && cp->slack_count[i] >= limit &&
            nnz_of(cp, i) >= min_entries) {
            cp->status[i] = 0;
            letter = 'N';
        } else if (cp->status[i] == 0 && rowstat[r] < 0) {
            cp->status[i] = 1;
            cp->slack_count[i] = 0;
            letter = cp->type[i];
            ++back;
        }
        if (!letter) continue;
        if (push) {
            cp->work[cnt] = r;
            work_letters(cp)[cnt] = letter;
            ++cnt;
        } else {
            model->cut_flag = 0;
        }
    }
    if (model->cut_flag) push_or_rebuild(model, cp, cnt);
    if (!model->cut_flag) KXfreeSolverMemory(model);
    return back;
}

int cp_check_for_vio_cuts(KXmodel model, const double *x, const double *lb, const double *ub, int *list, int *count,
                          double tol, int max_count, int max_entries)
{
    *count = 0;
    cut_pool *cp = pool_of(model);
    if (!cp) return 0;
    for (int i = 0; i < cp->ncuts && *count < max_count; ++i) {
        if (cp->status[i] != 0 || (cp->flag[i] & CUT_FLAG_KEEP)) continue;
        const Measure v = measure(model, cp, i, x, lb, ub, !(cp->flag[i] & CUT_FLAG_NOTOUCH));
        double d = signed_slack(cp, i, v);
        if (v.h > 1.0) d /= v.h;
        if ((d > tol && (max_entries < 0 || nnz_of(cp, i) < max_entries)) || d > std::max(tol, 0.0055625))
            list[(*count)++] = i;
    }
    return *count > 0 ? 1 : 0;
}

int cp_check_for_inactive_cut(KXmodel model, const double *x, const double *, const double *, int pos, int force,
                              double tol1, double tol2)
{
    cut_pool *cp = pool_of(model);
    if (!valid(cp, pos)) return 0;
    if (cp->status[pos] <= 0 && !force) return 0;
    if (untouchable(cp, pos) || cp->type[pos] == 'E') return 0;
    const bool usable = usable_basis(model);
    if (usable && !row_basic(model, pos)) return 0;
    const double u = scaled_slack(cp, pos, measure(model, cp, pos, x, nullptr, nullptr, false));
    if (u < -std::min(tol1, 1e-4)) return 1;
    return u <= -tol2 && usable && row_basic(model, pos) ? 1 : 0;
}

int cp_check_for_inactive_cuts(KXmodel model, const double *x, const double *lb, const double *ub,
                               cut_slack_rec *records, int *count, double tol, int max_count, int min_entries)
{
    *count = 0;
    cut_pool *cp = pool_of(model);
    if (!cp) return 0;
    const bool usable = usable_basis(model);
    for (int i = 0; i < cp->ncuts && *count < max_count; ++i) {
        if (cp->status[i] <= 0) continue;
        if (nnz_of(cp, i) < min_entries && !(cp->flag[i] & CUT_FLAG_SLACK) && cp->cut_class[i] != CUT_CLASS_IBOU)
            continue;
        if (untouchable(cp, i) || cp->type[i] == 'E') continue;
        const bool basic = row_basic(model, i);
        if (usable && !basic) continue;
        const double u = scaled_slack(cp, i, measure(model, cp, i, x, lb, ub, true));
        if (u < -std::min(tol, 1e-4) || ((u < -tol || (cp->flag[i] & CUT_FLAG_SLACK)) && usable && basic)) {
            records[*count].pos = i;
            records[*count].slack = std::fabs(u);
            ++*count;
        }
    }
    return *count > 0 ? 1 : 0;
}

int cp_get_inactive_basis_cuts(KXmodel model, int *list, int *count, int max_count, int min_entries, int, double tol,
                               const double *x)
{
    *count = 0;
    cut_pool *cp = pool_of(model);
    if (!cp) return 0;
    for (int i = 0; i < cp->ncuts && *count < max_count; ++i) {
        if (cp->status[i] != 0 || nnz_of(cp, i) < min_entries) continue;
        if (!(cp->flag[i] & CUT_FLAG_BASIS) || untouchable(cp, i) || cp->type[i] == 'E') continue;
        if (scaled_slack(cp, i, measure(model, cp, i, x, nullptr, nullptr, false)) < -tol) list[(*count)++] = i;
    }
    return *count > 0 ? 1 : 0;
}

int cp_get_inactive_cuts(KXmodel model, int first_new, int *list, int *count, int max_count, int min_entries,
                         double tol, int long_entries, int, int count_limit, const double *x)
{
    *count = 0;
    cut_pool *cp = pool_of(model);
    if (!cp || cp->ncuts < std::max(first_new, 0)) return 0;
    const bool usable = usable_basis(model);
    if (count_limit > 0 && first_new > 0) {
        for (int i = 0; i < first_new; ++i) {
            const bool active = cp->status[i] != 0;
            if (active && !(usable && row_basic(model, i))) continue;
            const int nz = nnz_of(cp, i);
            if (nz < min_entries || untouchable(cp, i)) continue;
            if (cp->type[i] == 'E' || cp->slack_count[i] <= count_limit) continue;
            if (*count >= max_count) break;
            if (active || scaled_slack(cp, i, measure(model, cp, i, x, nullptr, nullptr, false)) <= -tol)
                list[(*count)++] = i;
        }
    }
    for (int i = std::max(first_new, 0); i < cp->ncuts; ++i) {
        const bool active = cp->status[i] != 0;
        if (active && !(usable && row_basic(model, i))) continue;
        const int nz = nnz_of(cp, i);
        if (nz < min_entries || untouchable(cp, i) || cp->type[i] == 'E') continue;
        if (*count >= max_count) break;
        if ((active && nz > long_entries) ||
            scaled_slack(cp, i, measure(model, cp, i, x, nullptr, nullptr, false)) < -tol)
            list[(*count)++] = i;
    }
    return *count > 0 ? 1 : 0;
}

int cp_get_inactive_cuts_cut_class(KXmodel model, int *list, int *count, int max_count, int mode, const double *x,
                                   double tol, int cls)
{
    *count = 0;
    cut_pool *cp = pool_of(model);
    if (!cp) return 0;
    const bool usable = usable_basis(model);
    for (int i = 0; i < cp->ncuts && *count < max_count; ++i) {
        if (cp->cut_class[i] != cls) continue;
        const bool active = cp->status[i] != 0;
        const bool basic = usable && row_basic(model, i);
        if (!(!active || mode > 1 || basic)) continue;
        if (untouchable(cp, i) || cp->type[i] == 'E') continue;
        if (mode != 0 && !active) {
            list[(*count)++] = i;
            continue;
        }
        const double v = scaled_slack(cp, i, measure(model, cp, i, x, nullptr, nullptr, false));
        if (v <= -tol || (active && basic && v <= 1e-7)) list[(*count)++] = i;
    }
    return *count > 0 ? 1 : 0;
}

void cp_cal_slack_bounds(KXmodel model, int first, const double *lb, const double *ub)
{
    cut_pool *cp = pool_of(model);
    if (!cp || !lb || !ub) return;
    for (int i = std::max(first, 0); i < cp->ncuts; ++i) {
        bool computed = false;
        const double h = slack_bound_of(cp, i, lb, ub, &computed);
        if (!computed) continue;
        cp->slack_bound[i] = h < 1e8 ? std::max(h, 0.0) : kInf;
    }
}

double cp_cal_slack_bound(KXmodel model, int pos, const double *lb, const double *ub)
{
    const cut_pool *cp = pool_of(model);
    if (!valid(cp, pos) || !lb || !ub) return kInf;
    bool computed = false;
    const double h = slack_bound_of(cp, pos, lb, ub, &computed);
    if (!computed || h >= kInf) return kInf;
    return std::max(h, 0.0);
}

double cp_get_slack_bound(KXmodel model, int pos)
{
    const cut_pool *cp = pool_of(model);
    return valid(cp, pos) ? cp->slack_bound[pos] : kInf;
}

void cp_set_slack_bound(KXmodel model, int pos, double value)
{
    cut_pool *cp = pool_of(model);
    if (valid(cp, pos)) cp->slack_bound[pos] = std::min(cp->slack_bound[pos], value);
}

double cp_get_cut_coef_max(KXmodel model, int pos)
{
    const cut_pool *cp = pool_of(model);
    return valid(cp, pos) ? cp->coef_max[pos] : 1.0;
}

int cp_reduce_nnz_last_ncuts(KXmodel model, int last, const double *lb, const double *ub, const int *colstat,
                             int keep_pos)
{
    cut_pool *cp = pool_of(model);
    if (!cp || !cp->cuts || model->cuts_in_use || !lb || !ub || !colstat) return 0;
    lmat *A = cp->cuts;
    const int first = std::max(cp->ncuts - last, 0);
    const int before = used_entries(cp);
    int wp = A->adjlist[first];
    for (int i = first; i < cp->ncuts; ++i) {
        const int b = A->adjlist[i], e = A->adjlist[i + 1];
        A->adjlist[i] = wp;
        for (int p = b; p < e; ++p) {
            const double a = A->vals[p];
            const int j = A->subs[p];
            const bool keep = i == keep_pos ||
                              (a != 0.0 && (lb[j] != ub[j] || (colstat[j] >= 0 && cp->status[i] != 0)));
            if (!keep) {
                cp->rhs[i] -= a * lb[j];
                continue;
            }
            A->subs[wp] = j;
            A->vals[wp] = a;
            ++wp;
        }
    }
    A->adjlist[cp->ncuts] = wp;
    if (wp == before) return 0;
    model->cut_flag = 0;
    KXfreeSolverMemory(model);
    return 1;
}

} // extern "C"
