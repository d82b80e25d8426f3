/* The node log of the search: the two-line header every 25 reports, one
 * line per report with the counts, the bound, the incumbent, the gap and
 * the times, and the finder tag of a new incumbent.  Every report also
 * publishes the counters to the MIP solution records and runs the
 * run-limit check. */
#include "mip/bnb/node_log.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "model/model.h"

namespace {

/* The last incumbent value seen by the log's profiling step, shared by
 * every search of the process. */
std::atomic<double> g_best_obj_print_banner{1e30};

enum { F_PROGRESS, F_NEW, F_NONE };
enum { V_CUT, V_HEUR, V_PLAIN };

struct line_args {
    unsigned cut_pass, pass_cuts, lps, branches, nodes;
    double bound, inc, gap, fp_sum, time, optime;
    const char *tag, *opt, *iter_node, *frac;
};

int format_line(char *buf, size_t len, int family, int variant, bool l5, const line_args &a)
{
    if (family == F_PROGRESS && variant == V_CUT)
        return l5 ? std::snprintf(buf, len, "\nC(%4u) (%6u) %8u  % e  % e %2.1e  %s   %s   %.2f  %.2f %s %s", a.cut_pass, a.pass_cuts, a.lps, a.bound, a.inc, a.gap, a.iter_node, a.frac, a.time, a.optime, a.tag, a.opt)
                  : std::snprintf(buf, len, "\nC(%4u) (%6u) %8u  % e  % e %2.1e  %.2f  %.2f %s %s", a.cut_pass, a.pass_cuts, a.lps, a.bound, a.inc, a.gap, a.time, a.optime, a.tag, a.opt);
    if (family == F_PROGRESS && variant == V_HEUR)
        return l5 ? std::snprintf(buf, len, "\n                 %8u    (%2.1e)    % e %2.1e  %s   %s   %.2f  %.2f %s %s", a.lps, a.fp_sum, a.inc, a.gap, a.iter_node, a.frac, a.time, a.optime, a.tag, a.opt)
                  : std::snprintf(buf, len, "\n                 %8u    (%2.1e)    % e %2.1e  %.2f  %.2f %s %s", a.lps, a.fp_sum, a.inc, a.gap, a.time, a.optime, a.tag, a.opt);
    if (family == F_PROGRESS && variant == V_PLAIN)
        return l5 ? std::snprintf(buf, len, "\n %8u %6u %8u  % e  % e %2.1e  %s   %s   %.2f  %.2f %s %s", a.branches, a.nodes, a.lps, a.bound, a.inc, a.gap, a.iter_node, a.frac, a.time, a.optime, a.tag, a.opt)
                  : std::snprintf(buf, len, "\n %8u %6u %8u  % e  % e %2.1e  %.2f  %.2f %s %s", a.branches, a.nodes, a.lps, a.bound, a.inc, a.gap, a.time, a.optime, a.tag, a.opt);
    if (family == F_NEW && variant == V_HEUR)
        return l5 ? std::snprintf(buf, len, "\n                 %8u    (%2.1e)    % e %2.1e  %s   %s   %.2f  %s %s", a.lps, a.fp_sum, a.inc, a.gap, a.iter_node, a.frac, a.time, a.tag, a.opt)
                  : std::snprintf(buf, len, "\n                 %8u    (%2.1e)    % e %2.1e  %.2f  %s %s", a.lps, a.fp_sum, a.inc, a.gap, a.time, a.tag, a.opt);
    if (family == F_NEW && variant == V_PLAIN)
        return l5 ? std::snprintf(buf, len, "\n %8u %6u %8u  % e  % e %2.1e  %s   %s   %.2f  %s %s", a.branches, a.nodes, a.lps, a.bound, a.inc, a.gap, a.iter_node, a.frac, a.time, a.tag, a.opt)
                  : std::snprintf(buf, len, "\n %8u %6u %8u  % e  % e %2.1e  %.2f  %s %s", a.branches, a.nodes, a.lps, a.bound, a.inc, a.gap, a.time, a.tag, a.opt);
    if (family == F_NONE && variant == V_CUT)
        return l5 ? std::snprintf(buf, len, "\nC(%4u) (%6u) %8u  % e                         %s   %s   %.2f  %.2f %s", a.cut_pass, a.pass_cuts, a.lps, a.bound, a.iter_node, a.frac, a.time, a.optime, a.tag)
                  : std::snprintf(buf, len, "\nC(%4u) (%6u) %8u  % e                         %.2f  %.2f %s", a.cut_pass, a.pass_cuts, a.lps, a.bound, a.time, a.optime, a.tag);
    if (family == F_NONE && variant == V_HEUR)
        return l5 ? std::snprintf(buf, len, "\n                 %8u    (%2.1e)                         %s   %s     %.2f  %.2f %s", a.lps, a.fp_sum, a.iter_node, a.frac, a.time, a.optime, a.tag)
                  : std::snprintf(buf, len, "\n                 %8u    (%2.1e)                           %.2f  %.2f %s", a.lps, a.fp_sum, a.time, a.optime, a.tag);
    if (family == F_NONE && variant == V_PLAIN)
        return l5 ? std::snprintf(buf, len, "\n %8u %6u %8u  % e                         %s   %s   %.2f  %.2f %s", a.branches, a.nodes, a.lps, a.bound, a.iter_node, a.frac, a.time, a.optime, a.tag)
                  : std::snprintf(buf, len, "\n %8u %6u %8u  % e                         %.2f  %.2f %s", a.branches, a.nodes, a.lps, a.bound, a.time, a.optime, a.tag);
    return 0;
}

const char *finder_tag(int code)
{
    switch (code) {
    case 2: return "(*K)";
    case 3: return "(*SB)";
    case 4: return "(*SRH)";
    case 5: return "(*T)";
    case 6: return "(*C)";
    case 7: return "(*AH)";
    case 8: return "(*AB)";
    case 9: return "(*SE)";
    case 10: return "(*SBB)";
    case 11: return "(*AHI)";
    case 12: return "(*FP)";
    case 13: return "(*USER)";
    default: return "(*)";
    }
}

/* With the outer bound reported, every tag ends in "-)" and an empty tag
 * becomes "(-)". */
void outer_tag(const char *tag, char *out, size_t len)
{
    if (!*tag) {
        std::snprintf(out, len, "(-)");
        return;
    }
    const char *close = std::strrchr(tag, ')');
    const int head = static_cast<int>(close - tag);
    std::snprintf(out, len, "%.*s-%s", head, tag, close);
}

bool has_incumbent(const bnb *b) { return b->search_status >= 3 && b->search_status <= 5; }

void publish(const bnb *b, KXmodel m, double time_left)
{
    MIPSolution *rec = m ? m->mipsol : nullptr;
    if (!rec) return;
    rec->lp_count = b->LP_count;
    rec->branch_count = b->Branch_count;
    rec->aopt_time_to_stop = time_left;
    rec->sim_iter = b->sim_iter_count;
    rec->bar_iter = b->ipm_iter_count;
    rec->nlp_iter = b->nlp_iter_count;
    rec->active_nodes = b->outer_node_count + b->node_count;
}

void send(KXmodel model, const char *line) { model->log_func(model, line, model->log_data); }

}  // namespace

int print_banner(bnb *b, int kind, int code, double time_allowance)
{
    KXmodel model = b->model;
    const double s = b->lpdata.objsign < 0 ? -1.0 : 1.0;
    if (b->sub_mode != 0) kind = 0;
    /* profiling: the last incumbent value the log saw */
    if (b->nested_level == 0 &&
        ((b->sub_mode == 0 && (has_incumbent(b) || b->strat.use_cutoff_obj >= 2)) || b->sub_mode >= 2) &&
        g_best_obj_print_banner.load() - b->best_obj > b->tol.rel_opt_tol)
        g_best_obj_print_banner.store(b->best_obj);
    if (b->is_sub_mip == 0 && b->ipdata.nint == 0) return 0;

    double rb = b->global_bound;
    if (b->outer_bound_mode == 1) rb = b->outer_bound;
    else if (b->outer_bound_mode >= 2) rb = std::fmax(b->global_bound, b->outer_bound);
    double gap = 1e30, time_left = -1;
    bnb_check_approx_opt(b, &gap, &time_left);
    publish(b, model, time_left);
    publish(b, b->orig_model, time_left);

    MIPSolution *rec = model ? model->mipsol : nullptr;
    const int reports = rec ? rec->n_reports : 0;
    const bool writes = b->print_level > 0 && model && model->log_func;
    int mip_print = 0;
    if (model) KXgetModelIntParameter(model, KX_IPARAM_MIP_PRINTLEVEL, &mip_print);
    const bool l5 = mip_print >= 5;
    if (writes && reports % 25 == 0) {
        const bool nl = b->nonlinear != 0;
        if (!l5) {
            send(model, nl ? "\n\n#BRANCHs  #NODEs    #NLPs   BEST BOUND      BEST  IP     RGAP    TIME  OPTIME\n"
                           : "\n\n#BRANCHs  #NODEs    #LPs    BEST BOUND      BEST  IP     RGAP    TIME  OPTIME\n");
            send(model, "(CUTPASS) (NUMCUT)            (SUMFP)                                   (CODE)\n");
        } else {
            send(model, nl ? "\n\n#BRANCHs  #NODEs    #NLPs   BEST BOUND      BEST  IP     RGAP  ITER/NODE  #FRAC  TIME  OPTIME\n"
                           : "\n\n#BRANCHs  #NODEs    #LPs    BEST BOUND      BEST  IP     RGAP  ITER/NODE  #FRAC  TIME  OPTIME\n");
            send(model, "(CUTPASS) (NUMCUT)            (SUMFP)                                                  (CODE)\n");
        }
    }
    bnb_set_bestbound(b, rb * s);
    bnb_timelapsed(model, b->lim.start_time, 5, 0, time_allowance);
    if (rec) ++rec->n_reports;
    if (!writes) return 0;

    /* the family of the line and the incumbent it shows */
    int family = F_NONE;
    double inc = 0;
    if (b->sub_mode >= 2) {
        family = F_PROGRESS;
        inc = b->outer_best_obj;
    } else if (b->sub_mode == 0) {
        const double capped = s * std::fmin(s * b->best_obj, s * b->strat.cutoff_obj);
        if (has_incumbent(b)) {
            family = F_PROGRESS;
            inc = b->strat.use_cutoff_obj >= 2 ? capped : b->best_obj;
        } else if (b->strat.use_cutoff_obj >= 2) {
            family = F_PROGRESS;
            inc = capped;
        }
        if (family == F_PROGRESS && inc == b->best_obj && (kind == 1 || kind == 2)) family = F_NEW;
    }
    const char *tag = "";
    if (family == F_NEW) tag = kind == 2 ? "(*H) " : finder_tag(code < 0 ? -code : code);
    else if (code == 20) tag = "(CAT)";
    char tagbuf[16];
    if (b->outer_bound_mode == 1) {
        outer_tag(tag, tagbuf, sizeof tagbuf);
        tag = tagbuf;
    }
    int variant = V_PLAIN;
    if (b->in_cut_pass && b->outer_bound_mode != 1 && family != F_NEW) variant = V_CUT;
    else if (b->in_heuristic) variant = V_HEUR;

    double mul = 1.0;
    KXgetModelDouParameter(model, KX_DPARAM_OBJPRINTMUL, &mul);
    char opt[32] = "";
    if (family != F_NONE && time_left >= 0) std::snprintf(opt, sizeof opt, "(%.2fopt)", time_left);
    char iter_node[32] = "      ", frac[16] = "    ";
    if (b->loop_lp_count > 0)
        std::snprintf(iter_node, sizeof iter_node, "%6.2f", b->node_lp.sim_iter_total / b->loop_lp_count);
    if (b->nnum >= 0 && b->node_pool.nodes)
        std::snprintf(frac, sizeof frac, "%4d", static_cast<int>(b->node_pool.nodes[b->nnum].nfrac));
    line_args a{};
    a.cut_pass = rec ? static_cast<unsigned>(rec->cut_pass_count) : 0u;
    a.pass_cuts = static_cast<unsigned>(b->pass_cut_count);
    a.lps = static_cast<unsigned>(b->LP_count);
    a.branches = static_cast<unsigned>(b->Branch_count);
    a.nodes = static_cast<unsigned>(b->outer_node_count + b->node_count);
    a.bound = rb * s * mul;
    a.inc = inc * mul;
    a.gap = gap;
    a.fp_sum = b->fp_sum;
    a.time = bnb_seconds_since(b->lim.start_time);
    a.optime = rec ? lt_get_dsec(rec->opt_time) : 0.0;
    a.tag = tag;
    a.opt = opt;
    a.iter_node = iter_node;
    a.frac = frac;
    char line[256];
    char *buf = b->msg_buf && b->msg_len >= static_cast<int>(sizeof line) ? b->msg_buf : line;
    const size_t len = buf == line ? sizeof line : static_cast<size_t>(b->msg_len);
    format_line(buf, len, family, variant, l5, a);
    send(model, buf);
    return 0;
}

int bnb_print_iplog(bnb *b) { return b->search_status == 3 ? print_banner(b, 2, 0, -1.0) : 0; }
