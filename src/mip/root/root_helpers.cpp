/* Helpers shared by the steps of the root phase. */
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "mip/bnb/bnb_calls.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/root/root_phase_standin_calls.h"
#include "mip/root/root_internal.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"

namespace root {

int mip_status(const bnb *b) { return b->model && b->model->mipsol ? b->model->mipsol->MIPstatus : 12; }

void set_mip_status(bnb *b, int status)
{
    if (b->model && b->model->mipsol) b->model->mipsol->MIPstatus = status;
}

double record_obj(const bnb *b) { return b->model && b->model->mipsol ? b->model->mipsol->mip_obj : b->best_obj; }

void log_line(bnb *b, char *buf, const char *fmt, ...)
{
    KXmodel model = b->model;
    if (!model || !model->log_func) return;
    char local[512];
    char *out = buf && b->msg_len > 0 ? buf : local;
    const size_t len = buf && b->msg_len > 0 ? static_cast<size_t>(b->msg_len) : sizeof local;
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(out, len, fmt, ap);
    va_end(ap);
    model->log_func(model, out, model->log_data);
}

int mip_print_level(const bnb *b)
{
    int lv = 0;
    if (!b->model || KXgetModelIntParameter(b->model, KX_IPARAM_MIP_PRINTLEVEL, &lv)) lv = 0;
    return lv;
}

bool outside_bounds(const bnb *b, const double *x, double tol)
{
    if (!x) return false;
    for (int j = 0; j < b->lpdata.n; ++j)
        if (x[j] < b->col_lb[j] - tol || x[j] > b->col_ub[j] + tol) return true;
    return false;
}

void settle_optimal(bnb *b)
{
    if (b->search_status == 3) b->search_status = 4;
    set_mip_status(b, 1);
    b->global_bound = record_obj(b) * sense(b);
    bnb_set_bestbound(b, record_obj(b));
}

void settle_decided(bnb *b)
{
    if (b->search_status == 3 || b->search_status == 4) {
        settle_optimal(b);
        return;
    }
    b->search_status = 2;
    set_mip_status(b, 3);
    if (b->strat.use_cutoff_obj >= 2) {
        b->global_bound = record_obj(b) * sense(b);
        bnb_set_bestbound(b, record_obj(b));
    }
}

void exhausted_bound_update(bnb *b, bool with_optimal)
{
    const double s = sense(b);
    double bd = 0;
    if (b->search_status == 3 || (with_optimal && b->search_status == 4))
        bd = b->best_obj * s;
    else if (b->strat.use_cutoff_obj >= 1)
        bd = std::max(b->global_bound, b->strat.cutoff_obj * s);
    else
        return;
    bnb_update_global_bound(b, nullptr, nullptr, 0, 0, -1, bd, -1.0);
}

int fractional_list(bnb *b, const double *x, int *list)
{
    int nweak = 0, nfix = 0;
    return ipdata_x_vio_list(&b->ipdata, x, list, &nweak, &nfix, b->tol.int_tol, b->tol.rel_int_tol);
}

}  // namespace root

namespace root {

bool infeasible_exit(bnb *b, run &r)
{
    b->search_status = 2;
    set_mip_status(b, 3);
    return close(r, 0);
}

bool bound_closing(bnb *b, run &r, int rc, bool with_optimal)
{
    exhausted_bound_update(b, with_optimal);
    b->stop_reason = 0;
    return close(r, rc);
}

}  // namespace root

#if defined(KORVA_TEST_HOOKS)
namespace {
kxi_root_doubles g_doubles{};
}
kxi_root_doubles *kxi_test_root_doubles(void) { return &g_doubles; }
#define ROOT_DOUBLE(name, ...)                                   \
    do {                                                         \
        if (g_doubles.name) return g_doubles.name(__VA_ARGS__);  \
    } while (0)
#else
#define ROOT_DOUBLE(name, ...) \
    do {                       \
    } while (0)
#endif

namespace root {

int tighten(bnb *b, int mode)
{
    ROOT_DOUBLE(tighten, b, mode);
    return bound_tighing(b, mode);
}

int probe(bnb *b, int top, int again, int resolve, int spare, int *nfix, int *err, int *lpstatus)
{
    ROOT_DOUBLE(probe, b, top, again, resolve, spare, nfix, err, lpstatus);
    return bnb_do_probe(b, top, again, resolve, spare, nfix, err, lpstatus);
}

int rc_fixing(bnb *b, int mode, int *nfixed)
{
    ROOT_DOUBLE(rc_fixing, b, mode, nfixed);
    return bnb_rec_cost_fixing_ini(b, mode, nfixed);
}

int enumerate(bnb *b, const double *xref, const double *dj, int *found, int stop_first)
{
    ROOT_DOUBLE(enumerate, b, xref, dj, found, stop_first);
    return bnb_simple_enumerator(b, xref, dj, found, b->int_work, b->dbl_work, b->int_work_len, b->dbl_work_len,
                                 stop_first, 0, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace root
