/* Gray-code encoding of SOS2 sets.  Segment k of a set is named by the
 * Gray code of k and one binary per code bit chooses the segment; member i
 * lies on the segments i-1 and i, whose codes differ in one bit, so it is
 * tied to every other bit: with the bit at 0 the members whose two codes
 * read 1 there are held at 0, with the bit at 1 those whose codes read 0. */
#include "mip/entry/gray_code.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "env/memory.h"
#include "korva.h"

namespace {

/* Character of bit k (1 = least significant) in a code gwidth long. */
char bit_of(const char *code, int gwidth, int k) { return code[gwidth - k]; }

/* Sign and bound of a member on its bounded side. */
void sign_bound(const gcode_ctx *c, int j, double *s, double *b)
{
    if (c->best_up[j] < 0) {
        *s = -1;
        *b = std::min(c->M, std::max(0.0, -c->best_lo[j]));
    } else {
        *s = 1;
        *b = std::min(std::max(c->best_up[j], 0.0), c->M);
    }
}

} // namespace

extern "C" {

unsigned kxi_gcode_bin2gray(unsigned v) { return v ^ (v >> 1); }

int kxi_gcode_width(unsigned count)
{
    int w = 0;
    while (w < 32 && (1ull << w) < count) ++w;
    return w;
}

void kxi_gcode_pop_arr(char **gray, char **bin, int first, int last, int width, int verbose, char *scratch)
{
    for (int j = first; j <= last; ++j) {
        const unsigned g = kxi_gcode_bin2gray(static_cast<unsigned>(j));
        char *gs = gray[j - first], *bs = bin[j - first];
        for (int b = 0; b < width; ++b) {
            const int shift = width - 1 - b;
            gs[b] = (g >> shift) & 1u ? '1' : '0';
            bs[b] = (static_cast<unsigned>(j) >> shift) & 1u ? '1' : '0';
        }
        gs[width] = bs[width] = 0;
    }
    if (!verbose) return;
    for (int j = first; j <= last; ++j) {
        const char *gs = gray[j - first];
        for (int b = 0; b < width; ++b) scratch[b] = gs[b] == '1' ? '0' : '1';
        scratch[width] = 0;
        printf("%5d %10s %10s %10s\n", j, bin[j - first], gs, scratch);
    }
}

void kxi_gcode_process(gcode_ctx *ctx, char **gray, char **, int first, int last, int gwidth, int width,
                       int verbose)
{
    const int mode = ctx ? ctx->mode : 0;
    /* P_k: both codes 1 at the bit; N_k: the first member, then both 0 */
    auto in_p = [&](int i, int k) {
        return bit_of(gray[i - first], gwidth, k) == '1' && bit_of(gray[i - first - 1], gwidth, k) == '1';
    };
    auto in_n = [&](int i, int k) {
        return i == first ||
               (bit_of(gray[i - first], gwidth, k) == '0' && bit_of(gray[i - first - 1], gwidth, k) == '0');
    };
    for (int k = 1; k <= width; ++k) {
        if (mode == 1) {
            int np = 0, nn = 0;
            for (int i = first; i <= last; ++i) np += i > first && in_p(i, k), nn += in_n(i, k);
            *ctx->nrows += 2, *ctx->ncols += 1, *ctx->nrnz += np + nn, *ctx->ncnz += 2;
        } else if (mode == 2) {
            gcode_ctx &c = *ctx;
            double sp = 0, sn = 0, s = 0, b = 0;
            const int row_p = *c.nrows;
            for (int i = first + 1; i <= last; ++i) {
                if (!in_p(i, k)) continue;
                const int j = c.members[i - first];
                sign_bound(&c, j, &s, &b);
                c.rcols[*c.nrnz] = j, c.rvals[*c.nrnz] = s, ++*c.nrnz;
                sp += b;
            }
            c.sense[row_p] = 'L', c.rhs[row_p] = 0, c.rbeg[++*c.nrows] = *c.nrnz;
            const int row_n = *c.nrows;
            for (int i = first; i <= last; ++i) {
                if (!in_n(i, k)) continue;
                const int j = c.members[i - first];
                sign_bound(&c, j, &s, &b);
                c.rcols[*c.nrnz] = j, c.rvals[*c.nrnz] = s, ++*c.nrnz;
                sn += b;
            }
            sp = std::min(sp, c.M), sn = std::min(sn, c.M);
            c.sense[row_n] = 'L', c.rhs[row_n] = sn, c.rbeg[++*c.nrows] = *c.nrnz;
            const int q = *c.ncols;
            c.cbeg[q] = *c.ncnz;
            c.crows[*c.ncnz] = c.m + row_p, c.cvals[*c.ncnz] = -sp, ++*c.ncnz;
            c.crows[*c.ncnz] = c.m + row_n, c.cvals[*c.ncnz] = sn, ++*c.ncnz;
            c.types[q] = 'B', c.obj[q] = 0, c.lo[q] = 0, c.up[q] = 1;
            c.cbeg[++*c.ncols] = *c.ncnz;
        } else if (mode == 3) {
            gcode_ctx &c = *ctx;
            double sum = 0, s = 0, b = 0;
            for (int i = first; i <= last; ++i) {
                if (!in_n(i, k)) continue;
                const int j = c.members[i - first];
                sign_bound(&c, j, &s, &b);
                sum += s * c.values[j];
            }
            c.values[c.n + *c.ncols] = std::fabs(sum) <= c.tol ? 1.0 : 0.0;
            *c.nrows += 2, *c.ncols += 1;
        }
        if (verbose) {
            printf(" [GP%d] ", k);
            for (int i = first + 1; i <= last; ++i)
                if (in_p(i, k)) printf("w%d + ", i);
            printf(" 0 <= y_%d;\n", k);
            printf(" [GN%d] ", k);
            for (int i = first; i <= last; ++i)
                if (in_n(i, k)) printf("w%d + ", i);
            printf(" 0 <= 1 - y_%d;\n", k);
        }
    }
    if (verbose)
        for (int k = 1; k <= width; ++k) printf("@BIN(y_%d);\n", k);
}

void kxi_gcode_print_bin(unsigned v, int width)
{
    for (int b = width - 1; b >= 0; --b) printf("%u", (v >> b) & 1u);
}

int kxi_gcode_tables(int count, int width, char ***gray, char ***bin)
{
    *gray = *bin = nullptr;
    const uint64_t n = static_cast<uint64_t>(std::max(count, 1));
    const uint64_t stride = static_cast<uint64_t>(width) + 1;
    void *ptrs = nullptr, *chars = nullptr;
    if (KXI_BytesCalloc(&ptrs, 2 * n * sizeof(char *), __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    if (KXI_BytesCalloc(&chars, 2 * n * stride, __FILE__, __LINE__)) {
        KXI_Free(&ptrs);
        return KXERR_OUT_OF_MEMORY;
    }
    char **p = static_cast<char **>(ptrs);
    char *s = static_cast<char *>(chars);
    for (uint64_t i = 0; i < 2 * n; ++i) p[i] = s + i * stride;
    *gray = p;
    *bin = p + n;
    return 0;
}

void kxi_gcode_free_tables(char ***gray, char ***bin)
{
    if (*gray) {
        void *chars = (*gray)[0];
        KXI_Free(&chars);
        KXI_Free(gray);
    }
    *gray = *bin = nullptr;
}

int kxi_gcode_test(int argc, char **argv)
{
    const int max = argc >= 2 && argv && argv[0] ? atoi(argv[0]) : -1;
    if (argc < 2 || max < 0 || max == INT32_MAX) {
        printf("usage: bin2gray <max-index> [verb]\n");
        return KXERR_ILLEGAL_NULL_POINTER;
    }
    const int verbose = argv[1] ? atoi(argv[1]) : 0;
    const int width = kxi_gcode_width(static_cast<unsigned>(max) + 1);
    printf("width=%d\n", width);
    printf("%5s %10s %10s %10s\n", "Dec", "Bin", "Gray", "Gray'");
    printf("--------------------------------------\n");
    char **gray = nullptr, **bin = nullptr;
    char *scratch = nullptr;
    if (kxi_gcode_tables(max + 1, width, &gray, &bin) ||
        CharCalloc(&scratch, static_cast<uint64_t>(width) + 1, __FILE__, __LINE__)) {
        kxi_gcode_free_tables(&gray, &bin);
        return KXERR_OUT_OF_MEMORY;
    }
    kxi_gcode_pop_arr(gray, bin, 0, max, width, verbose, scratch);
    kxi_gcode_process(nullptr, gray, bin, 0, max, width, width, verbose);
    KXI_Free(&scratch);
    kxi_gcode_free_tables(&gray, &bin);
    return 0;
}

} // extern "C"
