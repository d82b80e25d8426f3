/* A host program built against an installed tree: reads a model file and
 * solves it. */
#include <stdio.h>
#include <korva.h>

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s MODEL.mps[.gz]\n", argv[0]);
        return 2;
    }
    int err = 0;
    KXenv env = KXcreateEnv(&err, NULL);
    if (!env) {
        fprintf(stderr, "environment: %d\n", err);
        return 1;
    }
    KXmodel model = KXcreateModel(env, &err);
    int rc = model ? KXreadMPSFile(model, argv[1], 1) : err;
    int status = 0;
    if (rc == 0) rc = KXoptimize(model, KX_METHOD_FREE, &status);
    double obj = 0.0;
    if (rc == 0) rc = KXgetInfo(model, KX_DINFO_POBJ, &obj);
    if (rc == 0) printf("status %d objective %.10g\n", status, obj);
    else printf("error %d\n", rc);
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
    return rc == 0 ? 0 : 1;
}
