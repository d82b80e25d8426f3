/* Other model and library queries: platform and version texts, block
 * structure, IIS and IUS results, model lists, cones, all-different
 * constraints, semidefinite blocks, data kinds and string helpers. */
#include "model/other_query.h"

#include <omp.h>

#include <cstdio>
#include <cstring>

#include "common/libtable.h"
#include "env/env.h"
#include "env/memory.h"
#include "env/params/param_catalogue.h"
#include "env/params/param_fixed.h"
#include "model/info_items.h"
#include "model/info_sources.h"
#include "model/model.h"
#include "model/query_common.h"
#include "model/query_standins.h"
#include "stoch/sp_params.h"

namespace {

const char *arch_text(char letter)
{
    switch (letter) {
    case 'B': return "Windows 64x86";
    case 'C': return "Windows Itanium";
    case 'D': return "Linux 64x86";
    case 'E': return "Linux Itanium";
    case 'F': return "MacOSX 32x86";
    case 'G': return "Linux 64arm";
    case 'H': return "MacOSX 64arm";
    case 'I': return "Solaris Sparc 64-bit";
    case 'J': return "MacOSX 64x86";
    case 'K': return "Solaris 32x86";
    case 'L': return "Linux 32x86";
    case 'M': return "Solaris 64x86";
    case 'O': return "HP Unix 64-bit";
    case 'P': return "HP Unix 32-bit";
    case 'Q': return "Linux Arm64";
    case 'R': return "Linux Arm32";
    case 'S': return "Solaris Sparc 32-bit";
    case 'W': return "Windows 32x86";
    default: return "? (unknown)";
    }
}

int copy_ints(int *out, const int *src, int n)
{
    if (out && src && n > 0) std::memcpy(out, src, sizeof(int) * static_cast<size_t>(n));
    return 0;
}

int common_refusal(KXmodel m)
{
    if (!m) return 2010;
    return kxi_query_refused(m) ? 2009 : 0;
}

}  // namespace

void KXgetLibArch(char *text, char *letter)
{
    char l = 0;
    GetProdArch(&l);
    if (letter) *letter = l;
    if (text) std::snprintf(text, KX_LIBARCH_TEXT_LENGTH, "%s", arch_text(l));
}

int kxi_get_compiler_info(char *buffer, const char *prefix)
{
    return std::sprintf(buffer, "%sGNU GCC %d.%d.%d\n", prefix ? prefix : "", 11, 2, 1);
}

void *kxi_get_global_conn_msk(void) { return nullptr; }

int MSK_vararg(...) { return 0; }

int KXgetVersionInfo(char *version, char *build)
{
    float nlp_ver = 0.0f;
    char nlp_text[256] = {0};
    kxi_COI3_Version(&nlp_ver, nlp_text, 1, nullptr, 0);
    const char first[2] = {nlp_text[0], '\0'};
    char nlp_line[96];
    std::snprintf(nlp_line, sizeof(nlp_line), "Nonlinear Solver Version %g%s", static_cast<double>(nlp_ver), first);
    int bar[3] = {0, 0, 0};
    (void)kxi_get_global_conn_msk(); /* no connection: the numbers stay 0 */
    char bar_line[64];
    std::snprintf(bar_line, sizeof(bar_line), "Barrier Solver Version %d.%d.%03d", bar[0], bar[1], bar[2]);
    char arch[KX_LIBARCH_TEXT_LENGTH];
    char letter = 0;
    KXgetLibArch(arch, &letter);
    int written = 0;
    if (version)
        written = std::sprintf(version, "%d.%d.%d.%03d", KXI_VERSION_MAJOR, KXI_VERSION_MINOR, KXI_VERSION_BUILD,
                               KXI_VERSION_REVISION);
    if (build) {
        /* __DATE__ is "Mmm dd yyyy" with the day padded by a blank. */
        written = std::snprintf(build, KX_MAX_INFO_TEXT_LENGTH, "%s %s\n%s, %s\nPlatform %s (%c)%s%s", __DATE__,
                                __TIME__, bar_line, nlp_line, arch, letter, "", "");
    }
    return written;
}

int KXgetBlockStructure(KXmodel model, int *n_blocks, int *row_block, int *col_block, int *link_type)
{
    if (int rc = common_refusal(model)) return rc;
    const BlockInfo *b = model->block_info;
    if (!b) return 2009;
    copy_ints(col_block, b->col_block, model->n_vars);
    copy_ints(row_block, b->row_block, model->n_cons);
    if (n_blocks) *n_blocks = b->n_blocks;
    if (link_type) *link_type = b->link_type;
    return 0;
}

int KXgetIISInts(KXmodel model, int *n_suf, int *n_iis, int *cols)
{
    if (int rc = common_refusal(model)) return rc;
    const IISInfo *r = model->iis_info;
    if (!r) return 2009;
    if (n_suf) *n_suf = r->n_suf_ints;
    if (n_iis) *n_iis = r->n_iis_ints;
    return copy_ints(cols, r->iis_ints, r->n_iis_ints);
}

int KXgetIIS(KXmodel model, int *n_suf_rows, int *n_iis_rows, int *rows, int *n_suf_bnds, int *n_iis_bnds,
             int *bnd_cols, int *bnd_types)
{
    if (int rc = common_refusal(model)) return rc;
    const IISInfo *r = model->iis_info;
    if (!r) return 2009;
    if (n_iis_rows) *n_iis_rows = r->n_iis_rows;
    if (n_suf_rows) *n_suf_rows = r->n_suf_rows;
    copy_ints(rows, r->iis_rows, r->n_iis_rows);
    int mode = 0;
    KXgetModelIntParameter(model, KX_IPARAM_IIS_GETMODE, &mode);
    if (mode == 1) return KXgetIISInts(model, n_suf_bnds, n_iis_bnds, bnd_cols);
    if (n_suf_bnds) *n_suf_bnds = r->n_suf_cols;
    if (n_iis_bnds) *n_iis_bnds = r->n_iis_cols;
    copy_ints(bnd_cols, r->iis_cols, r->n_iis_cols);
    return copy_ints(bnd_types, r->iis_bnds, r->n_iis_cols);
}

int KXgetIISSETs(KXmodel model, int *n_suf, int *n_iis, int *sets)
{
    if (int rc = common_refusal(model)) return rc;
    const IISInfo *r = model->iis_info;
    if (!r) return 2009;
    if (n_suf) *n_suf = r->n_suf_sets;
    if (n_iis) *n_iis = r->n_iis_sets;
    return copy_ints(sets, r->iis_sets, r->n_iis_sets);
}

int KXgetIUS(KXmodel model, int *n_suf, int *n_ius, int *cols)
{
    if (int rc = common_refusal(model)) return rc;
    const IUSInfo *r = model->ius_info;
    if (!r) return 2009;
    if (n_suf) *n_suf = r->n_suf_cols;
    if (n_ius) *n_ius = r->n_ius_cols;
    return copy_ints(cols, r->ius_cols, r->n_ius_cols);
}

int KXgetModelEnv(KXmodel model, KXenv *env)
{
    if (!model) return 2009;
    if (env) *env = model->env;
    return 0;
}

int KXgetEnvModelList(KXenv env, KXmodel *models)
{
    if (!env) return 2009;
    if (!models) return 2010;
    int k = 0;
    for (const KXlistNode *n = env->modelList; n; n = n->next) models[k++] = static_cast<KXmodel>(n->item);
    return 0;
}

int KXgetEnvModelCount(KXenv env, int *count)
{
    if (!env) return 2009;
    if (!count) return 2010;
    *count = 0;
    for (const KXlistNode *n = env->modelList; n; n = n->next) ++*count;
    return 0;
}

int KXgetConeDatai(KXmodel model, int k, char *type, double *alpha, int *n_members, int *members)
{
    if (int rc = common_refusal(model)) return rc;
    if (k < 0 || k >= model->n_cones) return 2012;
    const char t = model->cone_type[k];
    const int cnt = model->cone_len ? model->cone_len[k] : model->cone_beg[k + 1] - model->cone_beg[k];
    if (type) *type = t;
    if (alpha) *alpha = (t == 'P' && model->cone_alpha) ? model->cone_alpha[k] : 0.0;
    if (n_members) *n_members = cnt;
    return copy_ints(members, model->cone_cols + model->cone_beg[k], cnt);
}

int KXgetALLDIFFData(KXmodel model, int *n, int *n_members, int *lowest, int *highest, int *begin, int *members)
{
    if (!model) return 2010;
    if (n) *n = model->n_alldiff;
    int pos = 0;
    for (int k = 0; k < model->n_alldiff; ++k) {
        const AlldiffCon &a = model->AlldiffCon[k];
        if (n_members) n_members[k] = a.ad_count;
        if (lowest) lowest[k] = a.ad_lower;
        if (highest) highest[k] = a.ad_upper;
        if (begin) begin[k] = pos;
        if (members) copy_ints(members + pos, a.ad_vars, a.ad_count);
        pos += a.ad_count;
    }
    return 0;
}

int KXgetALLDIFFDatai(KXmodel model, int k, int *n_members, int *lowest, int *highest, int *members)
{
    if (!model) return 2010;
    if (k < 0 || k >= model->n_alldiff) return 2012;
    const AlldiffCon &a = model->AlldiffCon[k];
    if (n_members) *n_members = a.ad_count;
    if (lowest) *lowest = a.ad_lower;
    if (highest) *highest = a.ad_upper;
    return copy_ints(members, a.ad_vars, a.ad_count);
}

namespace {

/* Walks a block's packed lower triangle; returns the entries written. */
int posd_block(const POSDBlock &b, int *rows, int *cols, int *vars)
{
    int e = 0;
    for (int r = 0; r < b.dim; ++r)
        for (int c = 0; c <= r; ++c) {
            const int v = b.var_ndx ? b.var_ndx[r * (r + 1) / 2 + c] : -1;
            if (v == -1) continue;
            if (rows) rows[e] = r;
            if (cols) cols[e] = c;
            if (vars) vars[e] = v;
            ++e;
        }
    return e;
}

}  // namespace

int KXgetPOSDData(KXmodel model, int *n, int *dim, int *n_entries, int *begin, int *rows, int *cols, int *vars)
{
    if (!model) return 2010;
    if (n) *n = model->nPOSD;
    if (begin) begin[0] = 0;
    int pos = 0;
    for (int b = 0; b < model->nPOSD; ++b) {
        const POSDBlock &blk = model->POSDBlock[b];
        if (dim) dim[b] = blk.dim;
        const int e = posd_block(blk, rows ? rows + pos : nullptr, cols ? cols + pos : nullptr, vars ? vars + pos : nullptr);
        if (n_entries) n_entries[b] = e;
        pos += e;
        if (begin) begin[b + 1] = pos;
    }
    return 0;
}

int KXgetPOSDDatai(KXmodel model, int k, int *dim, int *n_entries, int *rows, int *cols, int *vars)
{
    if (!model) return 2010;
    if (k < 0 || k >= model->nPOSD) return 2012;
    const POSDBlock &blk = model->POSDBlock[k];
    if (dim) *dim = blk.dim;
    const int e = posd_block(blk, rows, cols, vars);
    if (n_entries) *n_entries = e;
    return 0;
}

int KXgetThreadNum(void) { return omp_get_thread_num(); }

int KXgetDataType(void *handle, int id)
{
    (void)handle;
    if (int_info_ok(id)) return 4;
    if (dou_info_ok(id)) return 8;
    if (string_info_ok(id)) return 0;
    /* A block parameter has the width its typed calls pass: an integer view
     * such as KX_IPARAM_SOLVER_TIMLMT is an int there, although its
     * catalogue row is typed double after the field it shares. */
    if (int_par_ok(id)) return 4;
    if (dou_par_ok(id)) return 8;
    if (string_par_ok(id)) return 0;
    if (int_sp_par_ok(id)) return 4;
    if (dou_sp_par_ok(id)) return 8;
    if (string_sp_par_ok(id)) return 0;
    /* Parameters held only in the item tables: the catalogue's type. */
    for (int r = 0; r < KXI_NPARAMS && parlist[r].xxx_szid; ++r)
        if (parlist[r].xxx_id == id) return parlist[r].xxx_type == 4 ? 4 : parlist[r].xxx_type == 8 ? 8 : 0;
    return -1;
}

char *kxi_strdup(const char *s)
{
    if (!s) return nullptr;
    char *p = nullptr;
    const size_t n = std::strlen(s) + 1;
    if (CharMalloc(&p, n, __FILE__, __LINE__)) return nullptr;
    std::memcpy(p, s, n);
    return p;
}

char *kxi_strdup_prefix(const char *s, const char *prefix)
{
    if (!s || !prefix) return nullptr;
    const size_t a = std::strlen(prefix), b = std::strlen(s);
    char *p = nullptr;
    if (CharMalloc(&p, a + b + 2, __FILE__, __LINE__)) return nullptr;
    std::memcpy(p, prefix, a);
    std::memcpy(p + a, s, b + 1);
    return p;
}
