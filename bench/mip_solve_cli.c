/* Reads a MIP model file, solves it with KXsolveMIP under a time limit and
 * a node limit, and prints one line:
 * "objective <f> bound <b> status <s> nodes <n> iterations <i> seconds <t> rc <e>".
 * Used by the MIPLIB comparison with peer solvers. */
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

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s MODEL.mps[.gz] [seconds [nodes [fixed-form 0/1]]]\n", argv[0]);
        return 2;
    }
    const double seconds = argc > 2 ? atof(argv[2]) : 60.0;
    const int nodes = argc > 3 ? atoi(argv[3]) : 0;
    const int fixed = argc > 4 ? atoi(argv[4]) : 1;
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
    const int solve = KXsolveMIP(model, &status);
    const double t = now() - t0;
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
