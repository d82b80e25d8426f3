/* Reads a MIP model file, solves it with KXsolveMIP under a time limit and
 * a node limit, and prints one line:
 * "objective <f> bound <b> status <s> nodes <n> iterations <i> seconds <t> rc <e>".
 * Used by the MIPLIB comparison with peer solvers.  With a repeat count
 * above 1 the same loaded model is solved that many times and each solve
 * adds a line "solve <k> rss_kb <resident memory after it>", which shows
 * whether a solve leaves anything behind. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "korva.h"

static double now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + 1e-9 * (double)ts.tv_nsec;
}

/* Resident set size of this process in KiB, 0 when it cannot be read. */
static long resident_kb(void)
{
    long pages = 0, resident = 0;
    FILE *f = fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    fclose(f);
    return resident * 4;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s MODEL.mps[.gz] [seconds [nodes [fixed-form 0/1 [repeat]]]]\n", argv[0]);
        return 2;
    }
    const double seconds = argc > 2 ? atof(argv[2]) : 60.0;
    const int nodes = argc > 3 ? atoi(argv[3]) : 0;
    const int fixed = argc > 4 ? atoi(argv[4]) : 1;
    const int repeat = argc > 5 ? atoi(argv[5]) : 1;
    int err = 0;
    KXenv env = KXcreateEnv(&err, NULL);
    if (!env) {
        fprintf(stderr, "environment: %d\n", err);
        return 1;
    }
    KXmodel model = KXcreateModel(env, &err);
    int rc = model ? KXreadMPSFile(model, argv[1], fixed) : err;
    if (rc == 0) rc = KXsetModelDouParameter(model, KX_DPARAM_MIP_TIMLIM, seconds);
    if (rc == 0 && nodes > 0) rc = KXsetModelIntParameter(model, KX_IPARAM_MIP_BRANCH_LIMIT, nodes);
    if (rc != 0) {
        printf("error %d\n", rc);
        KXdeleteModel(&model);
        KXdeleteEnv(&env);
        return 1;
    }
    int status = 0, count = 0, iters = 0;
    double obj = 0.0, bound = 0.0;
    const double t0 = now();
    int solve = KXsolveMIP(model, &status);
    const double t = now() - t0;
    if (repeat > 1) printf("solve 1 rss_kb %ld\n", resident_kb());
    for (int k = 2; k <= repeat; ++k) {
        solve = KXsolveMIP(model, &status);
        printf("solve %d rss_kb %ld\n", k, resident_kb());
    }
    if (KXgetInfo(model, KX_DINFO_MIP_OBJ, &obj) != 0) obj = 0.0;
    if (KXgetInfo(model, KX_DINFO_MIP_BESTBOUND, &bound) != 0) bound = 0.0;
    if (KXgetInfo(model, KX_IINFO_MIP_BRANCHCOUNT, &count) != 0) count = 0;
    if (KXgetInfo(model, KX_IINFO_MIP_SIM_ITER, &iters) != 0) iters = 0;
    printf("objective %.12g bound %.12g status %d nodes %d iterations %d seconds %.6f rc %d\n", obj, bound, status,
           count, iters, t, solve);
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
    return 0;
}
