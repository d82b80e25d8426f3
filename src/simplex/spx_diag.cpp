/* Debug exports and trace displays of a simplex instance.  Nothing here
 * changes the instance. */
#include "simplex/spx_diag.h"

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/model.h"
#include "simplex/int_lists.h"

#include "io/mps_neighbours.h"

/* Basis writer of the structural loaders; resolved when that module is
 * linked in. */

namespace {

std::atomic<int> g_lpcnt{0};

void sanitize(char *s)
{
    for (; *s; ++s) {
        const unsigned char c = static_cast<unsigned char>(*s);
        if (!(std::isalnum(c) || c == '.' || c == '_' || c == '-')) *s = '_';
    }
}

bool is_symlink(const char *path)
{
    struct stat st;
    return lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
}

/* Opens a file for writing, never through a symbolic link. */
FILE *open_nofollow(const char *path, const char *mode)
{
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | (mode && mode[0] == 'a' ? O_APPEND : O_TRUNC);
    const int fd = open(path, flags, 0644);
    if (fd < 0) return nullptr;
    FILE *f = fdopen(fd, mode && mode[0] == 'a' ? "a" : "w");
    if (!f) close(fd);
    return f;
}

int write_mps(KXmodel m, const char *file)
{
    if (is_symlink(file)) return 2002;
    return KXwriteMPSFile(m, file, 0);
}
int write_kvt(KXmodel m, const char *file)
{
    if (is_symlink(file)) return 2002;
    return KXwriteKORVAFile(m, file);
}
int write_basis(KXmodel m, const char *file, int fmt)
{
    if (is_symlink(file)) return 2009;
    return KXwriteBasis(m, file, fmt);
}

} // namespace

extern "C" {

int kxi_next_lpcnt(void) { return g_lpcnt.fetch_add(1); }

void kxi_glp_stem(const glp *g, const char *tag, int b, char *buf, size_t size)
{
    const int sc = (g->spxflags & SPXF_SCALED) ? 1 : 0;
    const char *fname = (g->model && g->model->modelFileName[0]) ? g->model->modelFileName : nullptr;
    if (b < 0) {
        if (tag) std::snprintf(buf, size, "%s%06d_ow_stat%02d_sc%d", tag, -b, g->xstat, sc);
        else std::snprintf(buf, size, "glp%06d_ow_stat%02d_sc%d", -b, g->xstat, sc);
    } else if (tag || !fname) {
        if (tag) std::snprintf(buf, size, "%s%06d_xx_i%g_stat%02d_sc%d", tag, b, g->niter, g->xstat, sc);
        else std::snprintf(buf, size, "glp%06d_xx_i%g_stat%02d_sc%d", b, g->niter, g->xstat, sc);
    } else {
        char base[KXI_STEM_SIZE];
        std::snprintf(base, sizeof base, "%s", fname);
        const char *sep = std::strrchr(base, '\\');
        if (!sep) sep = std::strrchr(base, '/');
        if (!sep) {
            std::snprintf(buf, size, "glp%06d_xx_i%g_stat%02d_sc%d", b, g->niter, g->xstat, sc);
        } else {
            char *name = const_cast<char *>(sep + 1);
            char *dot = std::strrchr(name, '.');
            if (dot) *dot = '\0';
            std::snprintf(buf, size, "glp%06d_%s_i%g_stat%02d_sc%d", b, name, g->niter, g->xstat, sc);
        }
    }
    sanitize(buf);
}

int fwrite_glp(glp *g, const char *tag, int b, int parts)
{
    char stem[KXI_STEM_SIZE], file[KXI_STEM_SIZE + 16];
    kxi_glp_stem(g, tag, b, stem, sizeof stem);
    int err = 0;
    KXmodel m = glp2model(g, &err);
    if (!m) return err;
    const int lv = g->prtfg;
    if (!err) {
        std::snprintf(file, sizeof file, "%s.mps", stem);
        if (write_mps(m, file) == 0) {
            KXlogmod(g->model, lv, "\n");
            KXlogmod(g->model, lv, "\n** Exported the model as %s", file);
        }
        if (parts & 1) {
            std::snprintf(file, sizeof file, "%s.kvt", stem);
            if (write_kvt(m, file) == 0) KXlogmod(g->model, lv, "\n** Exported the model as %s", file);
        }
        if (parts & 2) {
            std::snprintf(file, sizeof file, "%s.bas", stem);
            if (write_basis(m, file, -1) == 0 || write_basis(m, file, 1) == 0)
                KXlogmod(g->model, lv, "\n** Exported the binary basis as %s", file);
        }
        if (parts & 4) {
            std::snprintf(file, sizeof file, "%s_bas.mps", stem);
            if (write_basis(m, file, -2) == 0 || write_basis(m, file, 2) == 0)
                KXlogmod(g->model, lv, "\n** Exported the basic columns in MPS file %s", file);
        }
        KXlogmod(g->model, lv, "\n");
    }
    return KXdeleteModel(&m);
}

int fwrite_glprow(glp *g, const char *tag, int b)
{
    if (!g->rowmat) {
        KXlogmod(g->model, 1, "\nGLP row structure is not ready.");
        return 2010;
    }
    char stem[KXI_STEM_SIZE], file[KXI_STEM_SIZE + 16];
    kxi_glp_stem(g, tag, b, stem, sizeof stem);
    std::snprintf(file, sizeof file, "%s_row.kvt", stem);
    FILE *f = open_nofollow(file, "w");
    if (!f) return 2002;
    if (g->objsense == 1) std::fputs("MINIMIZE\n", f);
    else if (g->objsense == -1) std::fputs("MAXIMIZE\n", f);
    else {
        std::fclose(f);
        return 2007;
    }
    char num[64], name[32];
    for (int j = 0; j < g->n; ++j) {
        if (g->cost[j] == 0.0) continue;
        std::snprintf(num, sizeof num, "%+.16f", g->cost[j]);
        std::snprintf(name, sizeof name, "C%07d", j);
        std::fprintf(f, "   %s %s\n", num, name);
    }
    if (g->objconst != 0.0) {
        std::snprintf(num, sizeof num, "%+.16f", g->objconst);
        std::fprintf(f, "   %s\n", num);
    }
    std::fputs("\nSUBJECT TO\n", f);
    const double eps = 2.220446049250313e-16;
    for (int i = 0; i < g->m; ++i) {
        std::fprintf(f, "R%07d)", i);
        for (int k = 0; k < g->rowmat[i].len; ++k) {
            const int j = g->rowmat[i].ind[k];
            if (j >= g->n) continue;
            std::snprintf(num, sizeof num, "%+.16f", g->rowmat[i].val[k]);
            std::snprintf(name, sizeof name, "C%07d", j);
            std::fprintf(f, "   %s %s\n", num, name);
        }
        const int s = g->n + i;
        const double e = g->col[s].len > 0 ? g->col[s].val[0] : 0.0;
        char rel;
        if ((std::fabs(e - 1.0) <= eps || std::fabs(e + 1.0) <= eps) && g->cub[s] == g->infinity) {
            if (g->clb[s] != 0.0) {
                std::fclose(f);
                return 2004;
            }
            rel = e > 0 ? '<' : '>';
        } else {
            if (g->clb[s] != 0.0 || g->cub[s] != 0.0) {
                std::fclose(f);
                return 2004;
            }
            rel = '=';
        }
        std::snprintf(num, sizeof num, "%+.16f", g->rhs[i]);
        std::fprintf(f, "   %c %s \n", rel, num);
    }
    std::fputs("\nEND\n", f);
    for (int j = 0; j < g->n; ++j) {
        std::snprintf(name, sizeof name, "C%07d", j);
        const bool lfree = g->clb[j] <= -g->infinity, ufree = g->cub[j] >= g->infinity;
        if (lfree && ufree) {
            std::fprintf(f, "FREE %8s\n", name);
            continue;
        }
        if (g->clb[j] != 0.0) {
            std::snprintf(num, sizeof num, "%+.16f", lfree ? -1e30 : g->clb[j]);
            std::fprintf(f, "SLB   %8s %s\n", name, num);
        }
        if (g->cub[j] < 1e30) {
            std::snprintf(num, sizeof num, "%+.16f", g->cub[j]);
            std::fprintf(f, "SUB   %s %s\n", name, num);
        }
    }
    if (!(g->spxflags & SPXF_INTMARKED)) kxi_mark_int(g);
    for (int j = 0; j < g->n; ++j) {
        if (!(g->colflag[j] & (COLF_BINARY | COLF_GENINT))) continue;
        std::snprintf(name, sizeof name, "C%07d", j);
        if (g->clb[j] == 0.0 && g->cub[j] == 1.0) std::fprintf(f, "INT  %8s\n", name);
        else std::fprintf(f, "GIN  %8s\n", name);
    }
    std::fclose(f);
    return 0;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void fwrite_fmat(const void *data, int n, const char *path, const char *mode, int kind, const char *format)
{
    if (!data || n <= 0) return;
    FILE *f = stdout;
    if (path) {
        f = open_nofollow(path, mode ? mode : "w");
        if (!f) return;
    }
    const char *fmt = format ? format : (kind == 'd' ? "%9d " : (kind == 'c' ? "%9c " : "%9.2e "));
    std::fputs("\n", f);
    for (int i = 0; i < n; ++i) {
        if (i % 10 == 0) std::fputs("\n", f);
        if (kind == 'd') std::fprintf(f, fmt, static_cast<const int *>(data)[i]);
        else if (kind == 'c') std::fprintf(f, fmt, static_cast<const char *>(data)[i]);
        else std::fprintf(f, fmt, static_cast<const double *>(data)[i]);
    }
    std::fputs("\n", f);
    std::fflush(f);
    if (path) std::fclose(f);
}
#pragma GCC diagnostic pop

void fwrite_dmat(const double *data, int n, const char *path, const char *mode, const char *format)
{
    fwrite_fmat(data, n, path, mode, 'e', format);
}

void dbg_disp_simhist(glp *g, const histlist *h, double from)
{
    KXlogmod(g->model, g->prtfg, "\nPIVOT HISTORY (top:%d)", h->top);
    if (g->prtfg <= 0 || h->top < 0 || !h->recs) return;
    auto show = [&](int k) {
        const histrec &r = h->recs[k];
        if (from > 0 && r.it < from) return;
        KXlogmod(g->model, g->prtfg,
                 "\nHIST[%03d]: it=%6g, deg=%6g, fiter:%3d, per:%d, pivi=%6d, pivj=%6d, vleave=%6d, pivcoe=%+e, "
                 "pivrdc=%+e, pivbas=%6d, mrat=%+e, nrat=%3d, npinf=%6d, ndinf=%6d, pobj=%e, dobj=%e, sumpinf=%e, "
                 "sumdinf=%e, maxpinf=%e, maxdinf=%e, bhash:%llx",
                 k, r.it, r.deg, r.fiter, r.per, r.pivi, r.pivj, r.vleave, r.pivcoe, r.pivrdc, r.pivbas, r.mrat, r.nrat,
                 r.npinf, r.ndinf, r.pobj, r.dobj, r.sumpinf, r.sumdinf, r.maxpinf, r.maxdinf,
                 static_cast<unsigned long long>(g->bhash));
    };
    if (g->niter > h->top)
        for (int k = h->top + 1; k < h->len; ++k) show(k);
    for (int k = 0; k <= h->top; ++k) show(k);
}

void dbg_disp_shifts(glp *g)
{
    const int N = g->n + g->m;
    for (int j = 0; j < N; ++j) {
        const int f = g->shiftflag[j];
        const double s = g->shift[j];
        if ((f == 0) != (s == 0.0)) {
            KXlogmod(g->model, 1, "\nWARNING: j%d, shiftmask:%d, shift:%g", j, f, s);
        } else if (f == -1 && g->clb[j] != g->clb0[j] - s && g->clb[j] == g->clb0[j]) {
            KXlogmod(g->model, 1, "\nWARNING: j%d, shiftmask:%d, shift:%g, clb0=%g, clb=%g", j, f, s, g->clb0[j],
                     g->clb[j]);
        }
    }
    int cnt = 0;
    for (int j = 0; j < N; ++j) {
        if (!g->shiftflag[j]) continue;
        const double x = kxi_var_value(g, j);
        KXlogmod(g->model, g->prtfg,
                 "\nSHIFT:%3d, j:%05d: bj:%6d, xj:%14e, rdc:%14e, shift: %14g, shiftmask: %6d, d1=%14g, d2=%14g", ++cnt,
                 j, g->cbas[j], x, g->dj[j], g->shift[j], g->shiftflag[j], x - g->clb[j], g->cub[j] - x);
    }
}

void dbg_simplex_iters(glp *g)
{
    const int i = 1755, j = 7322;
    if (!(g->m > i && g->n + g->m > j)) return;
    KXlogmod(g->model, g->prtfg,
             " i=%d, rhs1[i]=%13e, rhsf[i]=%3c, j=%6d, cbas[j]=%6d, clb[j]=%13g, cub[j]=%13g, shift[j]=%13g ", i,
             g->xbas[i], g->rhsf[i], j, g->cbas[j], g->clb[j], g->cub[j], g->shift[j]);
}

} // extern "C"
