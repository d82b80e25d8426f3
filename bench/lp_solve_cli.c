/* Reads a model file, solves it with the default method and prints one
 * line: "objective <f> status <s> iterations <n> seconds <t>". Used by the
 * netlib comparison with peer solvers. */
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
        fprintf(stderr, "usage: %s MODEL.mps[.gz] [method [lu-core]]\n", argv[0]);
        return 2;
    }
    const int method = argc > 2 ? atoi(argv[2]) : KX_METHOD_FREE;
    int err = 0;
    KXenv env = KXcreateEnv(&err, NULL);
    if (!env) {
        fprintf(stderr, "environment: %d\n", err);
        return 1;
    }
    KXmodel model = KXcreateModel(env, &err);
    int rc = model ? KXreadMPSFile(model, argv[1], 1) : err;
    if (rc == 0 && argc > 3) rc = KXsetModelIntParameter(model, KX_IPARAM_LU_CORE, atoi(argv[3]));
    int status = 0, iters = 0;
    double obj = 0.0, t = 0.0;
    if (rc == 0) {
        const double t0 = now();
        rc = KXoptimize(model, method, &status);
        t = now() - t0;
    }
    if (rc == 0) rc = KXgetInfo(model, KX_DINFO_POBJ, &obj);
    if (rc == 0) rc = KXgetInfo(model, KX_IINFO_SIM_ITER, &iters);
    if (rc == 0)
        printf("objective %.12g status %d iterations %d seconds %.6f\n", obj, status, iters, t);
    else
        printf("error %d\n", rc);
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
    return rc == 0 ? 0 : 1;
}
