/* Exported calls that count, name, describe and find parameters. */
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "env/env.h"
#include "env/params/param_catalogue.h"

namespace {

const par_list_t *catalogue_row(int id) {
    const par_list_t *r = gss_getitem_by_id(parlist, KXI_NPARAMS, id, NULL);
    return (r && r->xxx_szid) ? r : NULL;
}

int copy_text(KXenv env, const char *text, char *buf) {
    if (!env || !buf) return KXERR_ILLEGAL_NULL_POINTER;
    if (!text) return KXERR_INVALID_PARAMETER_ID;
    memcpy(buf, text, strlen(text) + 1);
    return 0;
}

/* A catalogue name look-up through the environment's name index. */
const par_list_t *by_name(KXenv env, const char *name) {
    return gss_getitem_by_szid(env->AllPamItems, env->nParams, env->AllPamIndex, name, NULL);
}

}  // namespace

extern "C" {

int KXgetParamCount(KXenv env, int selector) {
    (void)selector;
    return env ? env->nParams : 0;
}

const char *KXgetParamMacroNamePtr(KXenv env, int id) {
    if (!env) return NULL;
    const par_list_t *r = catalogue_row(id);
    return (r && r->xxx_szid[0]) ? r->xxx_szid : NULL;
}

const char *KXgetParamLongDescPtr(KXenv env, int id) {
    if (!env) return NULL;
    const par_list_t *r = catalogue_row(id);
    return (r && r->xxx_help && r->xxx_help[0]) ? r->xxx_help : NULL;
}

const char *KXgetParamShortDescPtr(KXenv env, int id) {
    if (!env) return NULL;
    const char *t = KXI_GetNamePar(env->AllPamItems, env->nParams, id);
    return (t && t[0]) ? t : NULL;
}

int KXgetParamMacroName(KXenv env, int id, char *buf) {
    return copy_text(env, KXgetParamMacroNamePtr(env, id), buf);
}

int KXgetParamShortDesc(KXenv env, int id, char *buf) {
    return copy_text(env, KXgetParamShortDescPtr(env, id), buf);
}

int KXgetParamLongDesc(KXenv env, int id, char *buf) {
    return copy_text(env, KXgetParamLongDescPtr(env, id), buf);
}

int KXgetParamMacroID(KXenv env, const char *name, int *type, int *id) {
    if (!env || !name || !type || !id) return KXERR_ILLEGAL_NULL_POINTER;
    const par_list_t *r = by_name(env, name);
    if (!r) {
        const char *current = NULL;
        for (int k = 0; parrenamelist[k][0]; ++k)
            if (strcasecmp(parrenamelist[k][0], name) == 0) {
                current = parrenamelist[k][1];
                break;
            }
        if (!current) return KXERR_INVALID_PARAMETER_ID;
        r = by_name(env, current);
        if (!r) return KXERR_INVALID_PARAMETER_ID;
    }
    *type = r->xxx_type;
    *id = r->xxx_id;
    return 0;
}

int KXsearchParamHasKeyword(KXenv env, const char *key, int *position, int *id) {
    if (!env || !key) return KXERR_ILLEGAL_NULL_POINTER;
    int start = (position && *position >= 0) ? *position : 0;
    if (id) *id = -1;
    const int n = env->nParams;
    if (start >= n) return KXERR_INDEX_OUT_OF_RANGE;
    long number = strtol(key, NULL, 10);
    for (int k = start; k < n; ++k) {
        const par_list_t *r = &parlist[k];
        bool hit = number > 0 ? r->xxx_id == number : strstr(r->xxx_szid, key) != NULL;
        if (hit) {
            if (id) *id = r->xxx_id;
            if (position) *position = k;
            return 0;
        }
    }
    if (position) *position = n;
    return 0;
}

}  // extern "C"
