/* Logarithmic (Gray-code) encoding of SOS2 sets: the code tables, the
 * routine that counts, builds or evaluates the rows and binaries of one
 * set, and the small driver that prints the tables. */
#ifndef KORVA_MIP_ENTRY_GRAY_CODE_H
#define KORVA_MIP_ENTRY_GRAY_CODE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Work record of one set.  Modes: 1 count, 2 build, 3 values, anything
 * else print only.  In build mode the counters are the running positions
 * in the work arrays; in value mode the column counter is the number of
 * added columns met so far. */
typedef struct gcode_ctx {
    int mode;
    int *nrows, *ncols;   /* rows and columns added */
    int *nrnz, *ncnz;     /* row entries in existing columns, column entries */
    char *sense;          /* build mode: new rows */
    int *rbeg, *rcols;
    double *rvals, *rhs;
    char *types;          /* build mode: new columns */
    int *cbeg, *crows;
    double *cvals, *obj, *lo, *up;
    const double *best_lo, *best_up;
    double M;
    const int *members;   /* column indices of the set */
    int m, n;             /* rows and columns before the reformulation */
    double *values;       /* value mode: n user values then the new ones */
    double tol;
} gcode_ctx;

unsigned kxi_gcode_bin2gray(unsigned v);
/* Smallest w with 2^w >= count (0 for count <= 1). */
int kxi_gcode_width(unsigned count);
/* Fills gray[j - first] and bin[j - first] for j = first..last with the
 * `width` low bits of the Gray and the binary code of j, most significant
 * first; prints one line per j when verbose. */
void kxi_gcode_pop_arr(char **gray, char **bin, int first, int last, int width, int verbose, char *scratch);
/* One SOS2 set over the member positions first..last, using the `width`
 * low bits of codes `gwidth` characters long.  ctx may be NULL. */
void kxi_gcode_process(gcode_ctx *ctx, char **gray, char **bin, int first, int last, int gwidth, int width,
                       int verbose);
void kxi_gcode_print_bin(unsigned v, int width);
/* Code tables of 0..count-1, `width` characters each: one block each for
 * the pointers and the characters.  2001 when out of memory. */
int kxi_gcode_tables(int count, int width, char ***gray, char ***bin);
void kxi_gcode_free_tables(char ***gray, char ***bin);
/* Test driver: argv[0] the largest index, argv[1] the verbosity. */
int kxi_gcode_test(int argc, char **argv);

#ifdef __cplusplus
}
#endif

#endif
