// The generic progress items 11700-11713: mapped onto the items of whatever
// solver runs (quick-back query) or onto the result the model holds (final
// query).
#include <climits>

#include "model/model.h"
#include "nlp/gop_pam.h"
#include "optimize/progress.h"
#include "simplex/splex_pam.h"

namespace {

#if defined(KORVA_TEST_HOOKS)
kxi_cbinfo_fn g_cbinfo = nullptr;
#endif

int cbinfo(KXmodel m, int loc, int item, void *out)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_cbinfo) return g_cbinfo(m, loc, item, out);
#endif
    return KXgetCallbackInfo(m, loc, item, out);
}

enum Op {
    DASH,       // 2009
    OBJ,        // the objective of the running simplex
    READ,       // one item into out
    FIXED_I,    // a fixed int
    FIXED_D,    // a fixed double
    ONE_THEN,   // 1.0, then the item
    AS_DOUBLE,  // an int item as a double
    SUM_I,      // every read made, capped int sum, smallest error
    SUM_D,      // every read made, double sum, smallest error
    ADD_D,      // ints added into a double from 0.0, first error stops
    ADD_I,      // ints added, first error stops
    REMAINING,  // multistart passes left
    SELF        // the item itself
};

struct Entry {
    Op op;
    int a = 0, b = 0, c = 0;
    double v = 0;
};

enum Kind { IIS, IUS, GOP, MIP, BNB, MSW, CONT, NKINDS };

constexpr Entry R(int id) { return Entry{READ, id}; }
constexpr Entry D{DASH};

/* Columns IIS, IUS, GOP, MIP, BNB, MSW, CONT of the running solve. */
const Entry kQuick[14][NKINDS] = {
    /*11700*/ {{OBJ}, {OBJ}, {OBJ}, {OBJ}, {OBJ}, {OBJ}, {OBJ}},
    /*11701*/ {R(11203), R(11203), R(11203), R(11203), R(11203), R(11203), R(11203)},
    /*11702*/ {{ADD_D, 11028, 11030}, {OBJ}, R(11600), R(11301), R(11301), R(11213), {OBJ}},
    /*11703*/ {{SUM_I, 11851, 11850}, {SUM_I, 11876, 11875}, {SUM_I, 11601, 11602, 11603},
               {SUM_I, 11362, 11363, 11364}, {SUM_I, 11362, 11363, 11364}, {SUM_I, 22001, 22002, 22003},
               {SUM_I, 11210, 11209, 11211}},
    /*11704*/ {{ADD_D, 11028, 11030, 11857}, {AS_DOUBLE, 11032}, R(11604), R(11302), R(11302), D, D},
    /*11705*/ {{FIXED_I, 0, 0, 0, 3}, {FIXED_I, 0, 0, 0, 4}, R(11605), R(11300), R(11300), R(22005), R(11205)},
    /*11706*/ {R(11858), R(11883), R(11606), R(11308), R(11308), D, D},
    /*11707*/ {{ADD_I, 11858, 11859, 11860}, {ADD_I, 11883, 11884, 11885}, R(11611), R(11306), R(11306),
               R(11214), R(11214)},
    /*11708*/ {R(11857), R(11882), R(11614), R(11309), R(11309), {REMAINING}, {FIXED_I, 0, 0, 0, 0}},
    /*11709*/ {R(11859), R(11884), R(11607), R(11308), D, R(11214), R(11214)},
    /*11710*/ {R(11860), R(11885), R(11608), D, D, D, D},
    /*11711*/ {D, D, D, R(11312), D, D, D},
    /*11712*/ {{SUM_D, 11851, 11850}, {SUM_D, 11876, 11875}, {SUM_D, 11601, 11602, 11603},
               {SUM_D, 11362, 11363, 11364}, {SUM_D, 11362, 11363, 11364}, {SUM_D, 22001, 22002, 22003},
               {SUM_D, 11210, 11209, 11211}},
    /*11713*/ {D, D, D, R(11347), D, D, D},
};

enum FKind { F_GOP, F_MIP, F_MSW, F_IIS, F_IUS, F_CONT, NFKINDS };

/* Columns of the result held: global optimiser, MIP, multistart, IIS, IUS,
 * continuous. */
const Entry kFinal[14][NFKINDS] = {
    /*11700*/ {R(11600), R(11301), R(11213), {ADD_D, 11028, 11030}, {AS_DOUBLE, 11032}, R(11201)},
    /*11701*/ {{ONE_THEN, 11617}, {ONE_THEN, 11353}, {ONE_THEN, 11203}, {FIXED_D, 0, 0, 0, 1.0},
               {FIXED_D, 0, 0, 0, 0.0}, {ONE_THEN, 11203}},
    /*11702*/ {R(11600), R(11301), R(11213), {ADD_D, 11028, 11030}, {AS_DOUBLE, 11032}, R(11201)},
    /*11703*/ {{SUM_I, 11601, 11602, 11603}, {SUM_I, 11362, 11363, 11364}, {SUM_I, 11209, 11210, 11211},
               {SUM_I, 11851, 11850}, {SUM_I, 11876, 11875}, {SUM_I, 11209, 11210, 11211}},
    /*11704*/ {R(11604), R(11302), D, {ADD_D, 11028, 11030, 11857}, {AS_DOUBLE, 11032}, R(11202)},
    /*11705*/ {R(11605), R(11300), R(22005), {FIXED_I, 0, 0, 0, 3}, {FIXED_I, 0, 0, 0, 4}, R(11205)},
    /*11706*/ {R(11606), R(11308), D, R(11858), R(11883), D},
    /*11707*/ {R(11611), R(11306), R(11214), R(11858), R(11883), R(11214)},
    /*11708*/ {R(11614), R(11309), {REMAINING}, R(11857), R(11882), {FIXED_I, 0, 0, 0, 0}},
    /*11709*/ {R(11607), R(11308), R(11214), R(11859), R(11884), R(11214)},
    /*11710*/ {R(11608), {SELF}, {SELF}, R(11860), R(11885), {SELF}},
    /*11711*/ {{SELF}, R(11312), D, D, D, D},
    /*11712*/ {{SUM_D, 11601, 11602, 11603}, {SUM_D, 11362, 11363, 11364}, {SUM_D, 11209, 11210, 11211},
               {SUM_D, 11851, 11850}, {SUM_D, 11876, 11875}, {SUM_D, 11209, 11210, 11211}},
    /*11713*/ {R(11630), R(11347), {AS_DOUBLE, 11212}, {AS_DOUBLE, 11856}, {AS_DOUBLE, 11881}, {AS_DOUBLE, 11212}},
};

bool double_item(int id) { return id >= 11362 && id <= 11364; }

/* One read of the chosen query. */
struct Reader {
    KXmodel m;
    int loc;
    bool final;
    int operator()(int id, void *out) const { return final ? KXgetInfo(m, id, out) : cbinfo(m, loc, id, out); }
};

int eval(const Entry &e, const Reader &rd, int item, void *out)
{
    const int ids[3] = {e.a, e.b, e.c};
    const int n = e.c ? 3 : e.b ? 2 : 1;
    switch (e.op) {
    case DASH: return KXERR_INFO_NOT_AVAILABLE;
    case OBJ: return rd.loc == KXLOC_DUAL ? rd(11202, out) : rd(11201, out);
    case READ: return rd(e.a, out);
    case SELF: return rd(item, out);
    case FIXED_I: *static_cast<int *>(out) = static_cast<int>(e.v); return 0;
    case FIXED_D: *static_cast<double *>(out) = e.v; return 0;
    case ONE_THEN: {
        *static_cast<double *>(out) = 1.0;
        double t = 0;
        const int rc = rd(e.a, &t);
        if (rc == 0) *static_cast<double *>(out) = t;
        return rc;
    }
    case AS_DOUBLE: {
        int t = 0;
        const int rc = rd(e.a, &t);
        if (rc == 0) *static_cast<double *>(out) = t;
        return rc;
    }
    case SUM_I:
    case SUM_D: {
        double sum = 0;
        int worst = 0;
        for (int k = 0; k < n; ++k) {
            int rc;
            if (double_item(ids[k])) {
                double t = 0;
                if ((rc = rd(ids[k], &t)) == 0) sum += t;
            } else {
                int t = 0;
                if ((rc = rd(ids[k], &t)) == 0) sum += t;
            }
            if (rc != 0 && (worst == 0 || rc < worst)) worst = rc;
        }
        if (e.op == SUM_D)
            *static_cast<double *>(out) = sum;
        else
            *static_cast<int *>(out) = sum >= static_cast<double>(INT_MAX) ? INT_MAX
                                       : sum <= static_cast<double>(INT_MIN) ? INT_MIN
                                                                              : static_cast<int>(sum);
        return worst;
    }
    case ADD_D:
    case ADD_I: {
        long long sum = 0;
        for (int k = 0; k < n; ++k) {
            int t = 0;
            const int rc = rd(ids[k], &t);
            if (rc != 0) return rc;
            sum += t;
        }
        if (e.op == ADD_D)
            *static_cast<double *>(out) = static_cast<double>(sum);
        else
            *static_cast<int *>(out) = static_cast<int>(sum);
        return 0;
    }
    case REMAINING: {
        int max_search = 0, passes = 0;
        int rc = KXgetModelIntParameter(rd.m, KX_IPARAM_NLP_MAXLOCALSEARCH, &max_search);
        if (rc != 0) return rc;
        if ((rc = rd(11214, &passes)) != 0) return rc;
        *static_cast<int *>(out) = max_search - passes;
        return 0;
    }
    }
    return KXERR_INFO_NOT_AVAILABLE;
}

bool has_stoc(KXmodel m) { return m->stoc || (m->parent && m->parent->stoc); }

/* IUS when the running analysis is on a model that holds IUS data. */
bool ius_kind(KXmodel m)
{
    KXmodel p = m->parent;
    return (m->ius_info && !m->iis_info) || (p && p->ius_info && !p->iis_info);
}

int quickback(KXmodel m, int loc, int item, void *out)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (has_stoc(m)) {
        int reentry = 0;
        (void)XSP_getStocInfo(m, 13301, &reentry);
        if (reentry == 0) return XSP_getStocQuickBackInfo(m->stoc ? m->stoc : m->parent->stoc, m, loc, item, out);
    }
    const SplexPam *sp = m->SplexPam;
    Kind kind;
    if (kxi_iis_running(m)) {
        kind = ius_kind(m) ? IUS : IIS;
    } else if (m->GOPPam && m->GOPPam->gop_active) {
        kind = GOP;
    } else if (!kxi_mip_running(m) && !(sp && sp->bnp_sub) && !m->lp_running && !m->dual_running &&
               !m->ipm_running) {
        return KXgetFinalInfo(m, item, out);
    } else if (kxi_mip_running(m)) {
        kind = MIP;
    } else if (sp && sp->bnp_sub) {
        kind = BNB;
    } else if (kxi_msw_running(m)) {
        kind = MSW;
    } else {
        kind = CONT;
    }
    if (item < 11700 || item > 11713) return KXERR_INFO_NOT_AVAILABLE;
    return eval(kQuick[item - 11700][kind], Reader{m, loc, false}, item, out);
}

}  // namespace

extern "C" {

#if defined(KORVA_TEST_HOOKS)
void kxi_test_set_cbinfo(kxi_cbinfo_fn fn) { g_cbinfo = fn; }
#endif

int KXgetQuickbackInfo(KXmodel m, int loc, int item, void *out) { return quickback(m, loc, item, out); }

int KXgetProgressInfo(KXmodel m, int loc, int item, void *out) { return quickback(m, loc, item, out); }

int KXgetFinalInfo(KXmodel m, int item, void *out)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    int type = 0;
    const int rc = KXgetInfo(m, 12952, &type);
    if (rc != 0) return rc;
    FKind kind = F_CONT;
    if (m->gopsol)
        kind = F_GOP;
    else if (m->mipsol)
        kind = F_MIP;
    else if (m->sol && m->sol->msw_flag)
        kind = F_MSW;
    else if (m->iis_info)
        kind = F_IIS;
    else if (m->ius_info)
        kind = F_IUS;
    const Reader rd{m, 0, true};
    if (item < 11700 || item > 11713) return rd(item, out);
    return eval(kFinal[item - 11700][kind], rd, item, out);
}

}  // extern "C"
