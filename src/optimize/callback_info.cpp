// The callback information query: the generic information items, adjusted
// by what only the running solver knows at its location.
#include <climits>

#include "env/env.h"
#include "iis/iis_pam.h"
#include "model/model.h"
#include "nlp/gop_pam.h"
#include "optimize/external_ops.h"
#include "optimize/progress.h"
#include "simplex/splex_pam.h"

namespace {

/* q(L, i) of the nested reads; q(3, 11209) comes from the outside solver. */
int q_int(KXmodel m, int loc, int item, int *v)
{
    if (loc == 3 && item == 11209) return MOSEKgetCallbackInfo(m, 3, 11209, v);
    return KXgetCallbackInfo(m, loc, item, v);
}

int q_trunc(KXmodel m, int loc, int item, int *v)
{
    double d = 0;
    const int rc = KXgetCallbackInfo(m, loc, item, &d);
    if (rc == 0) *v = static_cast<int>(d);
    return rc;
}

int generic_trunc(KXmodel m, int item, int *v)
{
    double d = 0;
    const int rc = KXgetInfo(m, item, &d);
    if (rc == 0) *v = static_cast<int>(d);
    return rc;
}

/* The running solve's own simplex (0), barrier (1) or NLP (2) count. */
int own_count(KXmodel m, int loc, int kind, bool ms, int *v)
{
    static const int kMs[3] = {22001, 22002, 22003};
    static const int kOwn[3] = {11210, 11209, 11211};
    return q_int(m, loc, ms ? kMs[kind] : kOwn[kind], v);
}

struct State {
    bool mip, bnb, nlp_sub, ms, gop, iis, ext, reporting;
};

State state_of(KXmodel m)
{
    const SplexPam *sp = m->SplexPam;
    State s{};
    s.mip = kxi_mip_running(m);
    s.bnb = sp && sp->bnp_sub;
    s.nlp_sub = sp && sp->nlp_sub;
    s.ms = kxi_msw_running(m);
    s.gop = m->GOPPam && m->GOPPam->gop_active;
    s.iis = kxi_iis_running(m);
    s.ext = m->ext_task && sp && sp->use_external && m->env && m->env->divivizOps;
    /* the end-of-run progress call of a driver holds the installed result
     * too: the instance's counts are already folded into the record */
    s.reporting = m->sol && (m->sol->report_flag || m->sol->in_final_cb);
    return s;
}

/* Kind of an enclosing-search item: 0 simplex, 1 barrier, 2 NLP, -1 other. */
int search_kind(int item)
{
    switch (item) {
    case 11601: case 11851: case 14000: return 0;
    case 11602: case 11850: return 1;
    case 11603: case 11852: return 2;
    default: return -1;
    }
}

bool search_active(const State &s, int item)
{
    if (item == 14000) return s.bnb;
    if (item >= 11601 && item <= 11603) return s.gop;
    return s.iis;
}

/* Rules shared by the locations 0 to 4 and 14. */
int shared_rules(KXmodel m, int loc, int item, void *out, const State &s)
{
    int *vi = static_cast<int *>(out);
    double *vd = static_cast<double *>(out);
    const bool nlp_loc = loc == 4 || loc == 14;
    int t = 0, rc = 0;
    switch (item) {
    case 11205:
        if (!s.ms) return 0;
        if ((rc = q_int(m, loc, 22005, &t)) == 0) *vi = t;
        return rc;
    case 11303:
        if (!s.mip) return 0;
        if (nlp_loc && *vi == INT_MAX) return 0;
        if ((rc = own_count(m, loc, 0, s.ms, &t)) != 0) return rc;
        if (loc == 2 || loc == 3) {
            *vi = (*vi < 0 ? 0 : *vi) + t;
        } else {
            *vi += t;
            if (*vi < 0) *vi = 0;
        }
        return 0;
    case 11304:
    case 11305:
        if (!s.mip) return 0;
        if ((rc = own_count(m, loc, item == 11304 ? 1 : 2, s.ms, &t)) == 0) *vi += t;
        return rc;
    case 11362:
    case 11363:
    case 11364:
        if (!s.mip || ((loc == 0 || loc == 1) && s.ext && !s.ms)) return 0;
        if ((rc = own_count(m, loc, item - 11362, s.ms, &t)) == 0) *vd += t;
        return rc;
    case 22001:
    case 22002:
    case 22003: {
        if (!s.ms || (nlp_loc && !s.nlp_sub)) return 0;
        static const int kOwn[3] = {11210, 11209, 11211};
        if ((rc = q_int(m, loc, kOwn[item - 22001], &t)) == 0) *vi += t;
        return rc;
    }
    default: break;
    }
    const int kind = search_kind(item);
    if (kind < 0 || !search_active(s, item)) return 0;
    rc = s.mip ? q_trunc(m, loc, 11362 + kind, &t) : own_count(m, loc, kind, s.ms, &t);
    if (rc == 0) *vi += t;
    return rc;
}

int simplex_rules(KXmodel m, int loc, int item, void *out, const State &s)
{
    if (item >= 11201 && item <= 11204) {
        if (s.reporting) return 0;
        if (s.ext) return m->env->divivizOps->GetInfo(m, m->ext_task, item, out);
        return KXgetInfo(m, 21003 + (item - 11201), out);
    }
    if (item == 11210) {
        if (s.reporting) return 0;
        if (s.ext) {
            int t = 0;
            const int rc = m->env->divivizOps->GetInfo(m, m->ext_task, 11210, &t);
            if (rc != 0) return rc;
            *static_cast<int *>(out) = t + (m->sol ? static_cast<int>(m->sol->sim_iter) : 0);
            return 0;
        }
        return KXgetInfo(m, 21001, out);
    }
    return shared_rules(m, loc, item, out, s);
}

int mip_location_rules(KXmodel m, int item, void *out, const State &s)
{
    const int kind = search_kind(item);
    if (kind < 0 || !s.mip) return 0;
    int t = 0;
    const int rc = generic_trunc(m, 11362 + kind, &t);
    if (rc == 0) *static_cast<int *>(out) += t;
    return rc;
}

int search_location_rules(KXmodel m, int loc, int item, void *out, const State &s)
{
    int t = 0, rc = 0;
    if (item >= 11303 && item <= 11305) {
        if (!s.mip || !s.ms) return 0;
        if ((rc = q_int(m, loc, 22001 + (item - 11303), &t)) != 0) return rc;
        int *v = static_cast<int *>(out);
        *v += t;
        if (item == 11303 && *v < 0) *v = 0;
        return 0;
    }
    if (item >= 11362 && item <= 11364) {
        if (!s.mip || !s.ms) return 0;
        if ((rc = q_int(m, loc, 22001 + (item - 11362), &t)) != 0) return rc;
        double *v = static_cast<double *>(out);
        *v += t;
        if (item == 11362 && *v < 0) *v = 0;
        return 0;
    }
    const int kind = search_kind(item);
    if (kind < 0 || !search_active(s, item)) return 0;
    if (s.mip)
        rc = q_trunc(m, loc, 11362 + kind, &t);
    else if (s.ms)
        rc = q_int(m, loc, 22001 + kind, &t);
    if (rc == 0) *static_cast<int *>(out) += t;
    return rc;
}

}  // namespace

extern "C" {

int kxi_mip_running(KXmodel m) { return m->SplexPam && m->SplexPam->mip_mode ? 1 : 0; }

int kxi_msw_running(KXmodel m) { return m->msw_running ? 1 : 0; }

int kxi_iis_running(KXmodel m)
{
    if (m->IISPam && m->IISPam->analysis_active) return 1;
    KXmodel p = m->parent;
    return p && p != m && p->IISPam && p->IISPam->analysis_active ? 1 : 0;
}

int KXgetCallbackInfo(KXmodel m, int loc, int item, void *out)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (loc >= 7 && loc <= 9) {
        switch (item) {
        case 11800: *static_cast<double *>(out) = m->gen_percent; return 0;
        case 11801: *static_cast<int *>(out) = m->gen_nonz_ttl; return 0;
        case 11802: *static_cast<int *>(out) = m->gen_nonz_nl; return 0;
        case 11803: *static_cast<int *>(out) = m->gen_row_nl; return 0;
        case 11804: *static_cast<int *>(out) = m->gen_var_nl; return 0;
        default: return KXERR_INFO_NOT_AVAILABLE;
        }
    }
    if (loc == 12) {
        if (m->prestat_mark != 1 || item < 11900 || item > 11905) return KXERR_INFO_NOT_AVAILABLE;
        *static_cast<int *>(out) = m->prestat[item - 11900];
        return 0;
    }
    int rc = KXgetInfo(m, item, out);
    if (rc != 0) return rc;
    const State s = state_of(m);
    switch (loc) {
    case 0:
    case 1: return simplex_rules(m, loc, item, out, s);
    case 2:
        if ((item >= 11201 && item <= 11204) || item == 11209) return MOSEKgetCallbackInfo(m, 2, item, out);
        return shared_rules(m, loc, item, out, s);
    case 3:
        if ((item >= 11201 && item <= 11204) || item == 11210) return MOSEKgetCallbackInfo(m, 3, item, out);
        return shared_rules(m, loc, item, out, s);
    case 4:
    case 14:
        if (item >= 11209 && item <= 11211 && s.nlp_sub && m->sol) {
            const ModelSolution *so = m->sol;
            const double add = item == 11209 ? so->bar_iter : item == 11210 ? so->sim_iter : so->nlp_iter;
            *static_cast<int *>(out) += static_cast<int>(add);
            return 0;
        }
        return shared_rules(m, loc, item, out, s);
    case 5: return mip_location_rules(m, item, out, s);
    case 6:
    case 13: return search_location_rules(m, loc, item, out, s);
    default: return 0;
    }
}

int KXgetMIPCallbackInfo(KXmodel m, int item, void *out)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    const bool accepted = item == 11203 || (item >= 11300 && item <= 11312) || item == 11350 || item == 11351 ||
                          (item >= 11362 && item <= 11364);
    if (!accepted) return KXERR_INFO_NOT_AVAILABLE;
    return KXgetCallbackInfo(m, KXLOC_MIP, item, out);
}

}  // extern "C"
