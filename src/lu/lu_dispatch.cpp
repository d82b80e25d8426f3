/* Routing of the basis factorisation calls of a simplex instance to its LU
 * engine, with the parameter feed at creation, the choice of solve kernels,
 * result counters, profiler timing and factor dump names. */
#include "lu/lu_dispatch.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <atomic>

#include "env/timer.h"
#include "lu/clu.h"
#include "lu/lu_standins.h"
#include "lu/slu.h"
#include "lu/xhlu.h"
#include "model/model.h"
#include "simplex/spx_trace.h"
#include "simplex/splex_pam.h"

namespace {

/* Machine epsilon: what counts as a nonzero in a sparsified result. */
const double kMachEps = 2.220446049250313e-16;
const int kPrtfgLuPrint = 0x8000;
const int kLuModePivcol = 1;
const int kProfilerLuSteps = 256;

slu *S(glp *g) { return static_cast<slu *>(g->slu); }
clu *C(glp *g) { return static_cast<clu *>(g->clu); }

bool core4(glp *g) { return g != nullptr && g->lucore == 4; }
bool core3(glp *g) { return g != nullptr && g->lucore == 3; }
xhlu *X(glp *g) { return static_cast<xhlu *>(g->xhlu); }
bool core7(glp *g) { return g != nullptr && g->lucore == 7; }

/* The pivot entry of the entering column with its true sign.  The column
 * is held negated when pivdir is 1; while it still carries its pivot entry
 * that entry decides, otherwise pivcoe (true sign) does. */
double tableau_pivot(glp *g) {
    const sparsv &c = g->pivcol;
    double held = 0.0;
    if (c.nnz < 0) {
        if (g->pivi >= 0 && g->pivi < g->m) held = c.val[g->pivi];
    } else {
        for (int k = 0; k < c.nnz; ++k)
            if (c.ind[k] == g->pivi) held = c.val[k];
    }
    if (held == 0.0) return g->pivcoe;
    return g->pivdir == 1 ? -held : held;
}

/* The kit's version is logged once per process. */
std::atomic<int> xhlu_version_logged{0};

SplexPam *pam(glp *g) { return (g && g->model) ? g->model->SplexPam : nullptr; }

profiler_entry *prow(glp *g, int k) {
    if (g == nullptr || !(g->proflevel & 1) || g->profrec == nullptr) return nullptr;
    return static_cast<profiler_entry *>(g->profrec) + k;
}

void prof_start(glp *g, int k) {
    if (profiler_entry *r = prow(g, k)) {
        r->start = lt_tic_cputime();
        r->calls += 1;
    }
}

void prof_stop(glp *g, int k) {
    if (profiler_entry *r = prow(g, k)) r->cpu += lt_tic_cputime() - r->start;
}

void count_result(sparsv *v) {
    if (v == nullptr) return;
    if (v->nnz < 0)
        v->ndense += 1;
    else
        v->nsparse += 1;
}

/* A solve asked of an engine without a usable factor: an empty result and
 * a request for a fresh factor. */
int refuse_solve(glp *g, sparsv *out1, sparsv *out2) {
    if (out1) out1->nnz = 0;
    if (out2) out2->nnz = 0;
    if (g->wfact == WFACT_NO) kxi_new_wfact(g, WFACT_NUMERR, "lu_dispatch", 1);
    return 2015;
}

/* Cores 5 and 6 and any core without an engine here answer as an absent
 * engine: every operation does nothing and answers its fixed value. */

}  // namespace

extern "C" {

int KXI_lu_datacol(void *user, int j, int **ind, double **val) {
    glp *g = static_cast<glp *>(user);
    colrec *c = &g->col[j];
    *ind = c->ind;
    *val = c->val;
    return c->len;
}

static void lback_slu(slu *, const char *text, void *user) {
    glp *g = static_cast<glp *>(user);
    KXlogmod(g->model, 1, "%s", text);
}

static void lback_xhlu(xhlu *, const char *text, void *user) {
    glp *g = static_cast<glp *>(user);
    KXlogmod(g->model, 1, "\n%s", text);
}

#if defined(KORVA_TEST_HOOKS)
void kxi_test_reset_xhlu_version_log(void) { xhlu_version_logged.store(0); }
#endif

int KXI_lu_create(glp *g) {
    if (g == nullptr || g->model == nullptr) return 2010;
    int result = 2029;
    switch (g->lucore) {
        case 4: {
            int err = 0;
            slu *e = slu_create(g->m, g, KXI_lu_datacol, &err);
            if (err == 2 || e == nullptr) return 2001;
            g->slu = e;
            result = 0;
            slu_set_logback(e, lback_slu, g);
            break;
        }
        case 3: {
            int status = 0;
            g->clu = clu_create(g->col, g->m, g->n, g->nzmax, g->palloc, g->refacfrq, &status);
            result = status;
            break;
        }
        case 7: {
            int err = 0;
            xhlu *e = xhlu_create(g->m, g, KXI_lu_datacol, g->nzmax, &err);
            g->xhlu = e;
            result = err == 0 ? 0 : 2029;
            xhlu_set_logback(e, lback_xhlu, g);
            if (e != nullptr && xhlu_version_logged.fetch_add(1) == 0) {
                char buf[256] = {0};
                const char *rev = xhlu_get_version(e, buf);
                if (rev != nullptr)
                    KXlogmod(g->model, 1, "\nXHLU version: %s (%s)", buf, rev);
                else
                    KXlogmod(g->model, 1, "\nXHLU version: %s", buf);
            }
            break;
        }
        case 5:
        case 6:
            /* no engine object for these cores here */
            result = 2029;
            break;
        default: return 2029;
    }
    SplexPam *p = pam(g);
    if (p == nullptr) return result;
    const int prt = p->lp_prtfg & kPrtfgLuPrint;
    KXI_lu_set_ipar(g, 1000, p->lu_num_candits);
    KXI_lu_set_ipar(g, 1001, p->lu_max_updates);
    KXI_lu_set_ipar(g, 1002, prt > p->lu_print_level ? prt : p->lu_print_level);
    KXI_lu_set_ipar(g, 1003, p->lu_update_type);
    KXI_lu_set_ipar(g, 1007, p->lu_mode);
    KXI_lu_set_ipar(g, 1004, (p->lu_mode & kLuModePivcol) ? 1 : 0);
    KXI_lu_set_ipar(g, 1001, p->lu_max_updates);
    KXI_lu_set_ipar(g, 1008, (p->profiler_level & kProfilerLuSteps) ? 1 : 0);
    KXI_lu_set_dpar(g, 1100, p->lu_eps_diag);
    KXI_lu_set_dpar(g, 1101, p->lu_eps_nonz);
    KXI_lu_set_dpar(g, 1102, p->lu_eps_pivabs);
    KXI_lu_set_dpar(g, 1103, g->mkweps);
    KXI_lu_set_dpar(g, 1104, p->lu_ini_rcond);
    KXI_lu_set_dpar(g, 1105, p->lu_spvtol_update);
    KXI_lu_set_dpar(g, 1106, p->lu_spvtol_ftran);
    KXI_lu_set_dpar(g, 1107, p->lu_spvtol_btran);
    if (p->lu_mode & kLuModePivcol) KXI_lu_set_vinfo(g, 3202, &g->pivcol);
    return result;
}

void KXI_lu_delete(glp *g) {
    if (g == nullptr) return;
    if (g->lucore == 4 && g->slu) {
        slu *e = S(g);
        slu_delete(&e);
        g->slu = nullptr;
    }
    if (g->lucore == 7 && g->xhlu) {
        xhlu *e = X(g);
        xhlu_delete(&e);
        g->xhlu = nullptr;
    }
    if (g->lucore == 3 && g->clu) {
        clu *e = C(g);
        clu_delete(&e);
        g->clu = nullptr;
    }
}

int KXI_lu_fact(glp *g) {
    if (g == nullptr) return CLU_NO_FACTOR;
    prof_start(g, LU_PROF_FACT);
    int status = 0;
    if (g->lucore == 4) {
        int it = 0, lp = 0;
        if (kxi_lu_quickback_info(g->model, 1, 11703, &it) != 0) it = 0;
        if (kxi_lu_quickback_info(g->model, 1, 11706, &lp) != 0) lp = 0;
        slu_set_iinfo(S(g), 3001, it);
        slu_set_iinfo(S(g), 3002, lp);
        status = slu_do_factor(S(g), g->rbas);
    } else if (core3(g)) {
        clu *c = C(g);
        if (c == nullptr) return CLU_NO_FACTOR;
        c->droptol = g->aij_zerotol;
        c->ncand = g->ratrange < 1 ? 1 : g->ratrange > 10 ? 10 : g->ratrange;
        status = clu_fact(c, g->col, g->rbas);
    } else if (core7(g)) {
        status = xhlu_do_factor(X(g), g->rbas);
    }
    if (status != 0) return status;
    g->cond2est_B = KXI_lu_get_condest(g, 2);
    g->cond4est_B = KXI_lu_get_condest(g, 4);
    g->rcond = KXI_lu_get_rcond(g);
    double mk = 0.0;
    if ((g->lucore == 4 || g->lucore == 7) && KXI_lu_get_dpar(g, 1103, &mk) == 0) g->mkweps = mk;
    prof_stop(g, LU_PROF_FACT);
    if (g->prtfg_bit25) KXI_lu_dump(g, nullptr);
    return 0;
}

int KXI_lu_ftran(glp *g, sparsv *in, sparsv *out, int flag) {
    if (g == nullptr) return 0;
    if (core3(g)) {
        if (KXI_lu_stat(g) != 0) return refuse_solve(g, out, nullptr);
        prof_start(g, LU_PROF_FTRAN);
        C(g)->slackbas = g->slackbas;
        clu_do_ftran(C(g), in, out);
        count_result(out);
        prof_stop(g, LU_PROF_FTRAN);
        return 0;
    }
    if (g->lucore != 4 && g->lucore != 7) return 0;
    if (KXI_lu_stat(g) != 0) return refuse_solve(g, out, nullptr);
    prof_start(g, LU_PROF_FTRAN);
    SplexPam *p = pam(g);
    const double t = g->m * (p ? p->lu_spvtol_ftran : 0.2);
    const bool ss = t > g->pcolalv || g->lupdtype == 0;
    if (core7(g)) {
        if (ss)
            xhlu_do_ftran_ss(X(g), in, out, flag);
        else
            xhlu_do_ftran_sd(X(g), in, out, flag);
    } else if (ss) {
        slu_do_ftran_ss(S(g), in, out, flag);
    } else {
        slu_do_ftran_sd(S(g), in, out, flag);
    }
    count_result(out);
    prof_stop(g, LU_PROF_FTRAN);
    return 0;
}

int KXI_lu_ftran2(glp *g, sparsv *in1, sparsv *out1, sparsv *in2, sparsv *out2, int flag) {
    if (core3(g)) {
        if (KXI_lu_stat(g) != 0) return refuse_solve(g, out1, out2);
        prof_start(g, LU_PROF_FTRAN);
        C(g)->slackbas = g->slackbas;
        clu_do_ftran(C(g), in1, out1);
        clu_do_ftran(C(g), in2, out2);
        count_result(out1);
        count_result(out2);
        prof_stop(g, LU_PROF_FTRAN);
        return 0;
    }
    if (g == nullptr || (g->lucore != 4 && g->lucore != 7)) return 0;
    if (KXI_lu_stat(g) != 0) return refuse_solve(g, out1, out2);
    prof_start(g, LU_PROF_FTRAN);
    if (core7(g))
        xhlu_do_ftran_ssss(X(g), in1, out1, in2, out2, flag);
    else
        slu_do_ftran_ssss(S(g), in1, out1, in2, out2, flag);
    count_result(out1);
    count_result(out2);
    prof_stop(g, LU_PROF_FTRAN);
    return 0;
}

int KXI_lu_btran(glp *g, sparsv *in, sparsv *out) {
    if (core3(g)) {
        if (KXI_lu_stat(g) != 0) return refuse_solve(g, out, nullptr);
        prof_start(g, LU_PROF_BTRAN);
        C(g)->slackbas = g->slackbas;
        clu_do_btran(C(g), in, out);
        count_result(out);
        prof_stop(g, LU_PROF_BTRAN);
        return 0;
    }
    if (g == nullptr || (g->lucore != 4 && g->lucore != 7)) return 0;
    if (KXI_lu_stat(g) != 0) return refuse_solve(g, out, nullptr);
    prof_start(g, LU_PROF_BTRAN);
    SplexPam *p = pam(g);
    const double t = g->m * (p ? p->lu_spvtol_btran : 0.1);
    const bool ss = t > g->avgbinvi || sparsv_scattered(out) || g->lupdtype == 0;
    if (core7(g)) {
        if (ss)
            xhlu_do_btran_ss(X(g), in, out);
        else
            xhlu_do_btran_sd(X(g), in, out);
    } else if (ss) {
        slu_do_btran_ss(S(g), in, out);
    } else {
        slu_do_btran_sd(S(g), in, out);
    }
    count_result(out);
    prof_stop(g, LU_PROF_BTRAN);
    return 0;
}

int KXI_lu_update(glp *g) {
    if (core3(g)) return clu_update(C(g), g->pivdir, &g->pivcol, g->pivi, g->pivcl, g->pivcoe);
    if (core7(g)) {
        xhlu_set_dinfo(X(g), 3101, tableau_pivot(g));
        xhlu_set_iinfo(X(g), 3003, g->pivdir);
        return xhlu_update(X(g), g->pivi);
    }
    if (!core4(g)) return 0;
    slu_set_dinfo(S(g), 3101, g->pivcoe);
    return slu_update(S(g), g->pivi);
}

int KXI_lu_get_wfact(glp *g) {
    if (core3(g)) return clu_get_wfact(C(g), g->refacfrq, g->refacmin);
    if (core7(g)) return xhlu_get_wfact(X(g), g->refacfrq, g->refacmin);
    return core4(g) ? slu_get_wfact(S(g), g->refacfrq, g->refacmin) : 0;
}
/* A factor whose pool was released is never rebuilt: the caller
 * refactorises. */
int KXI_lu_tpos(glp *g) {
    if (!core3(g)) return 0;
    if (clu_get_lu_stat(C(g)) != CLU_OK) return CLU_NO_FACTOR;
    return clu_tpos(C(g));
}
int KXI_lu_eta_size(glp *g) {
    if (core3(g)) return clu_eta_size(C(g));
    if (core7(g)) return xhlu_eta_size(X(g));
    return core4(g) ? slu_eta_size(S(g)) : 0;
}
void KXI_lu_eta_roll(glp *g, int k) {
    if (core4(g)) slu_eta_roll(S(g), k);
    if (core3(g)) clu_eta_roll(C(g), k);
}
void KXI_lu_reset_lusp(glp *g) {
    if (core4(g)) slu_reset_lusp(S(g));
    if (core3(g)) clu_reset_lusp(C(g));
}
int KXI_lu_lusp_len(glp *g) {
    if (core3(g)) return clu_lusp_len(C(g));
    if (core7(g)) return xhlu_lusp_len(X(g));
    return core4(g) ? slu_lusp_len(S(g)) : 0;
}
int KXI_lu_num_lnonz(glp *g) {
    if (core3(g)) return clu_num_lnonz(C(g));
    if (core7(g)) return xhlu_num_lnonz(X(g));
    return core4(g) ? slu_num_lnonz(S(g)) : 0;
}
int KXI_lu_num_unonz(glp *g) {
    if (core3(g)) return clu_num_unonz(C(g));
    if (core7(g)) return xhlu_num_unonz(X(g));
    return core4(g) ? slu_num_unonz(S(g)) : 0;
}
int KXI_lu_num_pnonz(glp *g) {
    if (core3(g)) return clu_num_pnonz(C(g));
    if (core7(g)) return xhlu_num_pnonz(X(g));
    return core4(g) ? slu_num_pnonz(S(g)) : 0;
}
int KXI_lu_num_spsize(glp *g) {
    if (core3(g)) return clu_num_spsize(C(g));
    if (core7(g)) return xhlu_num_spsize(X(g));
    return core4(g) ? slu_num_spsize(S(g)) : 0;
}
int KXI_lu_npcand(glp *g) {
    if (core3(g)) return clu_get_npcand(C(g));
    if (core7(g)) return xhlu_get_npcand(X(g));
    return core4(g) ? slu_get_npcand(S(g)) : 0;
}
int KXI_lu_get_rank(glp *g) {
    if (core3(g)) return clu_get_rank(C(g));
    if (core7(g)) return xhlu_get_rank(X(g));
    return core4(g) ? slu_get_rank(S(g)) : 0;
}

double KXI_lu_get_rcond(glp *g) {
    if (g == nullptr) return 1.0;
    if (g->lucore == 4) return slu_get_rcond(S(g));
    if (core7(g)) return xhlu_get_rcond(X(g));
    if (g->lucore == 6) return 0.0; /* no object: rank below the dimension */
    return 1.0;
}

double KXI_lu_get_condest(glp *g, int type) {
    if (g == nullptr) return 1.0;
    if (g->lucore == 4) {
        if (type == 1) return slu_get_condest1(S(g));
        if (type == 2) return slu_get_condest2(S(g));
        return slu_get_condest4(S(g));
    }
    if (core7(g)) {
        if (type == 1) return xhlu_get_condest1(X(g));
        if (type == 2) return xhlu_get_condest2(X(g));
        return xhlu_get_condest4(X(g));
    }
    if (g->lucore == 6) return 0.0;
    return 1.0;
}

int KXI_lu_stat(glp *g) {
    if (g == nullptr) return CLU_NO_FACTOR;
    if (g->lucore == 4) return slu_get_lu_stat(S(g));
    if (core3(g)) return clu_get_lu_stat(C(g));
    if (core7(g)) return xhlu_get_lu_stat(X(g));
    return CLU_NO_FACTOR;
}

int KXI_lu_map_stat(int) { return 0; }

int KXI_lu_sing_num(glp *g, int *count) {
    if (count) *count = 0;
    if (core4(g)) return slu_get_singular_cnt(S(g), count);
    if (core7(g)) return xhlu_get_singular_cnt(X(g), count);
    return 0;
}

int KXI_lu_sing_idx(glp *g, int *position, int *row, int i) {
    if (position) *position = -1;
    if (row) *row = -1;
    if (core4(g)) return slu_get_singular_idx(S(g), position, row, i);
    if (core7(g)) return xhlu_get_singular_idx(X(g), position, row, i);
    return 2009;
}

int KXI_lu_set_ipar(glp *g, int code, int value) {
    if (core3(g)) return clu_set_ipar(C(g), code, value);
    if (core7(g)) return xhlu_set_ipar(X(g), code, value);
    return core4(g) ? slu_set_ipar(S(g), code, value) : 0;
}
int KXI_lu_get_ipar(glp *g, int code, int *value) {
    if (core3(g)) return clu_get_ipar(C(g), code, value);
    if (core7(g)) return xhlu_get_ipar(X(g), code, value);
    return core4(g) ? slu_get_ipar(S(g), code, value) : 0;
}

int KXI_lu_set_dpar(glp *g, int code, double value) {
    int rc = core4(g) ? slu_set_dpar(S(g), code, value) : 0;
    if (core3(g)) rc = clu_set_dpar(C(g), code, value);
    if (core7(g)) rc = xhlu_set_dpar(X(g), code, value);
    if (g != nullptr && code == SLU_DPAR_EPS_PIVREL) g->mkweps = value;
    return rc;
}

int KXI_lu_get_dpar(glp *g, int code, double *value) {
    if (core3(g)) return clu_get_dpar(C(g), code, value);
    if (core7(g)) return xhlu_get_dpar(X(g), code, value);
    return core4(g) ? slu_get_dpar(S(g), code, value) : 0;
}

int KXI_lu_get_iinfo(glp *g, int id, int *value) {
    if (id < 21500 || id > 21503) return 2009;
    if (core3(g)) return clu_get_iinfo(C(g), id - 18496, value);
    if (core7(g)) return xhlu_get_iinfo(X(g), id - 18496, value);
    return core4(g) ? slu_get_iinfo(S(g), id - 18496, value) : 0;
}

int KXI_lu_get_dinfo(glp *g, int id, double *value) {
    if (id < 3101 || id > 3105) return 2009;
    if (core3(g)) return clu_get_dinfo(C(g), id, value);
    if (core7(g)) return xhlu_get_dinfo(X(g), id, value);
    return core4(g) ? slu_get_dinfo(S(g), id, value) : 0;
}

int KXI_lu_set_vinfo(glp *g, int id, sparsv *vec) {
    if (core7(g)) return xhlu_set_vinfo(X(g), id, vec);
    return core4(g) ? slu_set_vinfo(S(g), id, vec) : 0;
}

void KXI_lu_disp_params(glp *g) {
    if (core4(g)) slu_disp_params(S(g));
    if (core7(g)) xhlu_disp_params(X(g));
}

int kxi_lu_dump_path(char *buf, size_t size, const char *folder, const char *file_name, int lucore, int m, int n,
                     int nfact) {
    int len;
    if (file_name != nullptr && file_name[0] != '\0') {
        const char *ext = lucore == 4 ? ".slu" : lucore == 3 ? ".clu" : ".xlu";
        const char *dot = strrchr(file_name, '.');
        int stem = dot ? static_cast<int>(dot - file_name) : static_cast<int>(strlen(file_name));
        len = snprintf(buf, size, "%s/lu/%.*s%s.%dx%d.%d", folder ? folder : ".", stem, file_name, ext, m, n, nfact);
    } else {
        len = snprintf(buf, size, "%s/lu/%s.lu.%dx%d.%d", ".", "temp", m, n, nfact);
    }
    if (len < 0 || static_cast<size_t>(len) >= size) {
        if (size > 0) buf[0] = '\0';
        return -1;
    }
    return 0;
}

int KXI_lu_dump(glp *g, const char *path) {
    if (path != nullptr && g == nullptr) return -1;
    if (g == nullptr) return 2009;
    char built[256];
    if (path == nullptr) {
        const char *folder = nullptr, *name = nullptr;
        KXmodel owner = g->model;
        if (kxi_lu_model_file(owner, &folder, &name) != 0 || name == nullptr || name[0] == '\0') {
            folder = name = nullptr;
            if (owner && owner->parent &&
                (kxi_lu_model_file(owner->parent, &folder, &name) != 0 || name == nullptr || name[0] == '\0'))
                folder = name = nullptr;
        }
        if (kxi_lu_dump_path(built, sizeof built, folder, name, g->lucore, g->m, g->n, g->nfact) != 0) return 0;
        path = built;
    }
    if (g->lucore == 4) {
        slu_print_fact(S(g), path);
        return 0;
    }
    if (core3(g)) {
        clu_print_fact(C(g), path, g->col, g->rbas);
        return 0;
    }
    if (core7(g)) {
        xhlu_print_fact(X(g), path);
        return 0;
    }
    if (g->lucore == 6) return 0;
    return 2009;
}

int KXI_lu_redim(glp *g, int m) {
    if (g == nullptr) return 0;
    switch (g->lucore) {
        case 3:
        case 5:
        case 6: return 2029;
        case 4: return slu_redim(S(g), m);
        case 7: return xhlu_redim(X(g), m);
        default: return 0;
    }
}

profiler_entry *KXI_lu_profiles(glp *g) { return core4(g) ? slu_profiles(S(g)) : nullptr; }

int KXI_lu_num_profiled(glp *g) { return slu_num_profiled(g ? S(g) : nullptr); }

int KXI_lu_sparsify(int n, sparsv *v, double tol) {
    if (n <= 0) {
        if (n * tol > 0) v->nnz = 0;
        return 0;
    }
    int k = 0;
    for (int i = 0; i < n; ++i)
        if (fabs(v->val[i]) > kMachEps) ++k;
    if (n * tol > k) {
        int j = 0;
        for (int i = 0; i < n; ++i) {
            if (fabs(v->val[i]) > kMachEps) {
                v->val[j] = v->val[i];
                v->ind[j] = i;
                ++j;
            }
        }
        v->nnz = j;
    }
    return 0;
}

}  // extern "C"
