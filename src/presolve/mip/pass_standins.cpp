/* Least forms of the presolve reductions other modules provide: each one
 * reduces nothing, finds nothing and fakes nothing.  They are weak: the
 * modules' own definitions replace them.
 *
 * Test builds can script the code a least form answers and count its
 * calls (kxi_test_script_pass); a scripted answer changes no data. */
#include <cstring>

#include "presolve/mip/pass_standin_calls.h"

#define KXI_WEAK __attribute__((weak))

#if defined(KORVA_TEST_HOOKS)
#include <mutex>

#include "presolve/mip/pass_script.h"

namespace {
struct Script {
    const char *name;
    int code;
    int times; /* -1 always, 0 none left */
    int calls;
    kxi_pass_double fn;
};
/* Solves on several threads reach the same table: every use of it holds
 * the lock (a test double itself runs outside it). */
Script g_script[64];
int g_nscript = 0;
std::mutex g_lock;

Script *find(const char *name, bool make)
{
    for (int k = 0; k < g_nscript; ++k)
        if (std::strcmp(g_script[k].name, name) == 0) return &g_script[k];
    if (!make || g_nscript == 64) return nullptr;
    g_script[g_nscript] = {name, 0, 0, 0, nullptr};
    return &g_script[g_nscript++];
}

/* The scripted answer of one call, or 0. */
int answer(const char *name)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    Script *s = find(name, true);
    if (!s) return 0;
    ++s->calls;
    if (s->times == 0) return 0;
    if (s->times > 0) --s->times;
    return s->code;
}

/* The answer of a test double when one is installed, else the script's. */
int answer_with(const char *name, mippre_data *mip, mippre_size *size, poststack *stack, int arg)
{
    kxi_pass_double fn = nullptr;
    {
        const std::lock_guard<std::mutex> hold(g_lock);
        Script *s = find(name, true);
        if (s && s->fn) {
            ++s->calls;
            fn = s->fn;
        }
    }
    if (fn) return fn(mip, size, stack, arg);
    return answer(name);
}
} // namespace

extern "C" {
void kxi_test_script_pass(const char *name, int code, int times)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    Script *s = find(name, true);
    if (s) s->code = code, s->times = times;
}
int kxi_test_pass_calls(const char *name)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    const Script *s = find(name, false);
    return s ? s->calls : 0;
}
void kxi_test_reset_passes(void)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    g_nscript = 0;
}
void kxi_test_set_pass_double(const char *name, kxi_pass_double fn)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    Script *s = find(name, true);
    if (s) s->fn = fn;
}
}
#define ANSWER(name) answer(name)
#define ANSWER_WITH(name, mip, size, stack, arg) answer_with(name, mip, size, stack, arg)
#else
#define ANSWER(name) 0
#define ANSWER_WITH(name, mip, size, stack, arg) ((void)(mip), (void)(size), (void)(stack), (void)(arg), 0)
#endif

extern "C" {

KXI_WEAK int mip_check_rows(mippre_data *, poststack *, BandBPam *, mippre_size *, double *, int *, int, int, int, int,
                            int, int, int, int)
{
    return ANSWER("mip_check_rows");
}

KXI_WEAK int check_for_empty_and_singleton_cols(mippre_data *, poststack *, BandBPam *, int, int *more, mippre_size *,
                                                int *, int)
{
    if (more) *more = 0;
    return ANSWER("check_for_empty_and_singleton_cols");
}

KXI_WEAK int mip_pre_one_row_knap(mippre_data *, BandBPam *, poststack *, mippre_size *, double *, int *)
{
    return ANSWER("mip_pre_one_row_knap");
}

KXI_WEAK int check_int_eq_rows(double, mippre_data *mip, BandBPam *, mippre_size *size, poststack *stack, double *,
                               int *)
{
    return ANSWER_WITH("check_int_eq_rows", mip, size, stack, 0);
}

KXI_WEAK int tighten_rhs(mippre_data *, mippre_size *, poststack *, int *, BandBPam *, int, int)
{
    return ANSWER("tighten_rhs");
}

KXI_WEAK int dup_row_col(double, mippre_data *, BandBPam *, poststack *, double *, int *, int, int *, int *, int *,
                         int *, int *, int *, int *, int *, int *more, int *, int *, int, mippre_size *, lt_time,
                         int *first_a, int *first_b, int *)
{
    /* Its one-time parts count as done, so the first search runs once. */
    if (more) *more = 0;
    if (first_a) *first_a = 0;
    if (first_b) *first_b = 0;
    return ANSWER("dup_row_col");
}

/* Probing is not available: it says so through probe_off. */
KXI_WEAK int do_probe(double, mippre_data *, BandBPam *, mippre_size *, poststack *, int *, int *probe_off, int, int,
                      int, int, int, int *, int *probe_count, int *fixed_ints, int *, double *, int *, int, int,
                      lt_time)
{
    if (probe_off) *probe_off = 1;
    if (probe_count) ++*probe_count;
    if (fixed_ints) *fixed_ints = 0;
    return ANSWER("do_probe");
}

KXI_WEAK int check_transfer_cons(mippre_data *, BandBPam *, mippre_size *, int *)
{
    return ANSWER("check_transfer_cons");
}

KXI_WEAK int cont_redu_doubleton(mippre_data *, BandBPam *, mippre_size *, poststack *, int, int *, int *, double *,
                                 int, double *)
{
    return ANSWER("cont_redu_doubleton");
}

/* Never reached while check_cont_col2 refuses every pair; if it were, no
 * merge is faked: the caller reads 3 and stops. */
KXI_WEAK int convert_col2(mippre_data *, mippre_size *, poststack *, int *, double *, int, int, int)
{
#if defined(KORVA_TEST_HOOKS)
    (void)answer("convert_col2");
#endif
    return 3;
}

KXI_WEAK int check_for_zero_coefs(double, double, mippre_data *, mippre_size *)
{
    return ANSWER("check_for_zero_coefs");
}

KXI_WEAK int mippre_check_imp_ints(mippre_data *, BandBPam *, mippre_size *, poststack *, int *)
{
    return ANSWER("mippre_check_imp_ints");
}

KXI_WEAK int check_for_doubleton_rows(mippre_data *, poststack *, BandBPam *, mippre_size *, int *, double *, int, int,
                                      int)
{
    return ANSWER("check_for_doubleton_rows");
}

KXI_WEAK int check_for_doubleton_int_cols(mippre_data *, poststack *, BandBPam *, mippre_size *, int *, double *)
{
    return ANSWER("check_for_doubleton_int_cols");
}

KXI_WEAK int check_cones(mippre_data *, KXmodel, mippre_size *, poststack *, int *, int *, BandBPam *)
{
    return ANSWER("check_cones");
}

KXI_WEAK int check_qp_transfer_vars(mippre_data *, KXmodel, mippre_size *, poststack *, int *, double *, BandBPam *,
                                    qp_transfer *)
{
    return ANSWER("check_qp_transfer_vars");
}

KXI_WEAK int mippre_bound_tighing(mippre_data *, BandBPam *, double *, poststack *, int, mippre_size *, int *, int,
                                  int *coef_rows, int *, int)
{
    if (coef_rows) *coef_rows = 0;
    return ANSWER("mippre_bound_tighing");
}

KXI_WEAK int bound_tighing_only_new(mippre_data *, BandBPam *, poststack *, mippre_size *, double *, int *,
                                    int *coef_rows)
{
    if (coef_rows) *coef_rows = 0;
    return ANSWER("bound_tighing_only_new");
}

KXI_WEAK int try_coef_reduction(mippre_data *, BandBPam *, mippre_size *, poststack *, int, int)
{
    return ANSWER("try_coef_reduction");
}

KXI_WEAK int kx_rows_tighting(mippre_data *, BandBPam *, mippre_size *, poststack *, int *, double *)
{
    return ANSWER("kx_rows_tighting");
}

/* Refuses every merge. */
KXI_WEAK int check_cont_col2(double, double, mippre_data *, int, int, int)
{
#if defined(KORVA_TEST_HOOKS)
    (void)answer("check_cont_col2");
#endif
    return 0;
}

KXI_WEAK int mip_eliminator(mippre_data *mip, lpdata *, ipdata *, double *, double *, double *, double *, int *,
                            int *, double *, BandBPam *, poststack *stack, mippre_size *size, int *, uint8_t *, int,
                            int, int, int max_fill, int *fail, int, int *stop)
{
    if (fail) *fail = 0;
    if (stop) *stop = 0;
    return ANSWER_WITH("mip_eliminator", mip, size, stack, max_fill);
}

KXI_WEAK int mip_elim_doubleton_cons(mippre_data *, int *, double *, int, BandBPam *, poststack *, mippre_size *,
                                     int *, int)
{
    return ANSWER("mip_elim_doubleton_cons");
}

KXI_WEAK int mip_dual_fixing(mippre_data *, poststack *, BandBPam *, mippre_size *, int *, double *, int, int, int)
{
    return ANSWER("mip_dual_fixing");
}

KXI_WEAK int mip_dup_check_onebin_rows(mippre_data *, BandBPam *, mippre_size *, int *, double *, int, int,
                                       poststack *)
{
    return ANSWER("mip_dup_check_onebin_rows");
}

KXI_WEAK int mip_dup_check_semibin_cols(mippre_data *, BandBPam *, mippre_size *, int *, double *, int, int,
                                        poststack *)
{
    return ANSWER("mip_dup_check_semibin_cols");
}

KXI_WEAK int mip_dup_row2(mippre_data *, BandBPam *, mippre_size *, double *, int *, int, double, int, lt_time)
{
    return ANSWER("mip_dup_row2");
}

KXI_WEAK int mip_gub_fixing(mippre_data *, poststack *, BandBPam *, mippre_size *, int *, double *, int, int, int, int,
                            int, int, int)
{
    return ANSWER("mip_gub_fixing");
}

KXI_WEAK int mip_check_cgraph(mippre_data *, poststack *, BandBPam *, mippre_size *, int *, double *, int, int)
{
    return ANSWER("mip_check_cgraph");
}

KXI_WEAK int mip_gub_tightning(mippre_data *, poststack *, BandBPam *, mippre_size *, int *, double *, int, int, int,
                               int, int)
{
    return ANSWER("mip_gub_tightning");
}

KXI_WEAK int mip_glb_tightning(mippre_data *, poststack *, BandBPam *, mippre_size *, int *, double *, int, int)
{
    return ANSWER("mip_glb_tightning");
}

KXI_WEAK int mip_gub_fixing_simple(mippre_data *, poststack *, BandBPam *, mippre_size *, int *, double *, int, int,
                                   int *, int)
{
    return ANSWER("mip_gub_fixing_simple");
}

/* Finds no solution: the model's MIP record is left as it is. */
KXI_WEAK int mip_try_get_round_mip_solution(double, lpdata *, ipdata *, double *, double *, double *, double *,
                                            BandBPam *, int *, int *, double *, int *, int, int, int, KXmodel,
                                            int *, double *, const lt_time *, int, int, int, int, int, int, int, int)
{
    return ANSWER("mip_try_get_round_mip_solution");
}

} // extern "C"
