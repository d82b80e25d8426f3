/* A small host program of the library: creates an environment and a model,
 * reads a model file (MPS, fixed form; gzip-compressed when its name ends in
 * ".gz"), solves it with the default method (a model with integer columns
 * with the MIP solver), prints the status and the optimum, and deletes
 * everything again.
 *
 *   korva_example [model-file [file-type]]
 *
 * file-type: 0 free form, 1 fixed form (default).  Without a file the
 * program only prints the library's build information. */
#include <stdio.h>
#include <stdlib.h>

#include "korva.h"

static void print_line(KXmodel model, const char *line, void *userData) {
    (void)model;
    (void)userData;
    printf("%s", line);
}

int main(int argc, char **argv) {
    int err = 0;
    char message[KX_MAX_ERRMSG_LENGTH];
    char info[2048];
    KXenv env = KXcreateEnv(&err, NULL);
    if (env == NULL) {
        fprintf(stderr, "KXcreateEnv failed with %d\n", err);
        return 1;
    }
    KXgetErrorMessage(env, KXERR_OUT_OF_MEMORY, message);
    printf("%d: %s\n", KXERR_OUT_OF_MEMORY, message);
    KXgetCComInfo(env, info, 1);
    printf("%s", info);
    int status = 0;
    if (argc > 1) {
        const int fileType = argc > 2 ? atoi(argv[2]) : 1;
        KXmodel model = KXcreateModel(env, &err);
        if (model == NULL) {
            fprintf(stderr, "KXcreateModel failed with %d\n", err);
            KXdeleteEnv(&env);
            return 1;
        }
        KXsetModelLogfunc(model, print_line, NULL);
        KXsetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, 1);
        err = KXreadMPSFile(model, argv[1], fileType);
        KXgetErrorMessage(env, err, message);
        printf("\nKXreadMPSFile(%s): %d %s\n", argv[1], err, err == 0 ? "(model read)" : message);
        if (err != 0) {
            int line = 0;
            char text[KX_MAX_ERRMSG_LENGTH];
            KXgetFileError(model, &line, text);
            if (line > 0) printf("line %d: %s\n", line, text);
            status = 1;
        } else {
            int solveStatus = 0, nBin = 0, nInt = 0;
            double objective = 0.0;
            KXgetInfo(model, KX_IINFO_NUM_BIN, &nBin);
            KXgetInfo(model, KX_IINFO_NUM_INT, &nInt);
            const int mip = nBin + nInt > 0;
            if (mip) {
                err = KXsolveMIP(model, &solveStatus);
                if (err == 0) err = KXgetInfo(model, KX_DINFO_MIP_OBJ, &objective);
            } else {
                err = KXoptimize(model, KX_METHOD_FREE, &solveStatus);
                if (err == 0) err = KXgetInfo(model, KX_DINFO_POBJ, &objective);
            }
            if (err == 0) {
                printf("\n%s status %d, objective value %.10g\n", mip ? "MIP" : "Model", solveStatus, objective);
            } else {
                KXgetErrorMessage(env, err, message);
                printf("\n%s: %d %s\n", mip ? "KXsolveMIP" : "KXoptimize", err, message);
                status = 1;
            }
        }
        KXdeleteModel(&model);
    }
    err = KXdeleteEnv(&env);
    return (err == 0 && status == 0) ? 0 : 1;
}
