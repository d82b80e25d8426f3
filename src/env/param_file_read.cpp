/* Reading parameter files: one pass over the file, then one look-up per
 * catalogue item; the first setting line of a name that scans wins. */
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "env/env.h"
#include "env/param_file.h"
#include "env/params/param_catalogue.h"
#include "model/model.h"
#include "model/model_stats.h"

namespace {

const size_t kLineMax = 255;

/* Splits a setting line "NAME = value": false when the line is not one. */
bool split_setting(const char *line, std::string *name, std::string *value) {
    const char *p = line;
    while (*p && std::isspace((unsigned char)*p)) p++;
    const char *start = p;
    while (*p && !std::isspace((unsigned char)*p) && *p != '=') p++;
    if (p == start) return false;
    name->assign(start, (size_t)(p - start));
    while (*p == ' ' || *p == '\t') p++;
    if (*p != '=') return false;
    p++;
    while (*p && std::isspace((unsigned char)*p)) p++;
    if (*p == '\0') return false;
    const char *end = p + std::strlen(p);
    while (end > p && std::isspace((unsigned char)end[-1])) end--;
    value->assign(p, (size_t)(end - p));
    return true;
}

bool log_enabled(KXenv env) { return env != nullptr && env->envLogCallback != nullptr; }
bool log_enabled(KXmodel model) { return model != nullptr && model->log_relay != nullptr; }

} // namespace

int kxi_parfile_index(const char *file, KXIParFileIndex *index) {
    FILE *f = std::fopen(file, "r");
    if (f == nullptr) return 2002;
    char buf[kLineMax + 2];
    std::string name, value;
    while (std::fgets(buf, sizeof buf, f) != nullptr) {
        size_t len = std::strlen(buf);
        if (len > 0 && buf[len - 1] != '\n' && !std::feof(f)) {
            /* Longer than the buffer: the rest of this line is dropped. */
            int c;
            while ((c = std::fgetc(f)) != EOF && c != '\n') {
            }
        }
        if (split_setting(buf, &name, &value)) index->values[name].push_back(value);
    }
    std::fclose(f);
    return 0;
}

bool kxi_parfile_int(const KXIParFileIndex &index, const char *key, int *value) {
    auto it = index.values.find(key);
    if (it == index.values.end()) return false;
    for (const std::string &text : it->second) {
        int v;
        if (std::sscanf(text.c_str(), "%d", &v) == 1) {
            *value = v;
            return true;
        }
    }
    return false;
}

bool kxi_parfile_dou(const KXIParFileIndex &index, const char *key, double *value) {
    auto it = index.values.find(key);
    if (it == index.values.end()) return false;
    for (const std::string &text : it->second) {
        double v;
        if (std::sscanf(text.c_str(), "%le", &v) == 1) {
            *value = v;
            return true;
        }
    }
    return false;
}

int KXloadEnvParameter(KXenv env, const char *file, int count, const par_list_t *items) {
    if (env == nullptr || file == nullptr) return 2010;
    const bool logging = log_enabled(env);
    if (logging) KXlogenv(env, 1, "\nReading environment parameters from %s\n", file);
    KXIParFileIndex index;
    bool indexed = false;
    int rc = 0, lines = 0;
    for (int i = 0; i < count && items[i].xxx_szid != nullptr; i++) {
        const par_list_t &it = items[i];
        if (it.xxx_type != 4 && it.xxx_type != 8) return 2012;
        if (it.xxx_szid[0] == '\0') continue;
        if (!indexed) {
            if (kxi_parfile_index(file, &index) != 0) return 2002;
            indexed = true;
        }
        int iv = 0;
        double dv = 0;
        if (it.xxx_type == 4 ? !kxi_parfile_int(index, it.xxx_szid, &iv) : !kxi_parfile_dou(index, it.xxx_szid, &dv))
            continue;
        rc = it.xxx_type == 4 ? KXsetEnvIntParameter(env, it.xxx_id, iv) : KXsetEnvDouParameter(env, it.xxx_id, dv);
        if (!logging) continue;
        if (rc != 0) {
            char msg[KX_MAX_ERRMSG_LENGTH];
            msg[0] = '\0';
            KXgetErrorMessage(env, rc, msg);
            if (it.xxx_type == 4)
                KXlogenv(env, 1, "*** Warning: Env failed to set %s to %d\n", it.xxx_szid, iv);
            else
                KXlogenv(env, 1, "*** Warning: Env failed to set %s to %g\n", it.xxx_szid, dv);
            KXlogenv(env, 1, "%s\n", msg);
        }
        if (it.xxx_name == nullptr || it.xxx_name[0] == '\0') continue;
        lines++;
        if (it.xxx_id == KX_DPARAM_MIP_CUTOFFOBJ) continue;
        if (rc != 0) {
            KXlogenv(env, 1, "\n%s: error=%u", it.xxx_name, (unsigned)rc);
        } else if (it.xxx_type == 4) {
            int back = 0;
            KXgetEnvIntParameter(env, it.xxx_id, &back);
            KXlogenv(env, 1, "\n%s: %d", it.xxx_name, back);
        } else {
            double back = 0;
            KXgetEnvDouParameter(env, it.xxx_id, &back);
            KXlogenv(env, 1, "\n%s: %2.1e", it.xxx_name, back);
        }
    }
    if (logging && lines > 0) KXlogenv(env, 1, "\n\n");
    return rc;
}

int KXloadModelParameter(KXmodel model, const char *file, int count, const par_list_t *items) {
    if (model == nullptr || file == nullptr) return 2010;
    const bool logging = log_enabled(model);
    if (logging) KXlogmod(model, 1, "\nReading model parameters from %s", file);
    KXIParFileIndex index;
    bool indexed = false;
    int rc = 0, lines = 0;
    for (int i = 0; i < count && items[i].xxx_szid != nullptr; i++) {
        const par_list_t &it = items[i];
        if (it.xxx_type != 4 && it.xxx_type != 8) return 2012;
        if (it.xxx_szid[0] == '\0') continue;
        if (!indexed) {
            if (kxi_parfile_index(file, &index) != 0) return 2002;
            indexed = true;
        }
        const bool isint = it.xxx_type == 4;
        int iv = 0;
        double dv = 0;
        if (isint ? !kxi_parfile_int(index, it.xxx_szid, &iv) : !kxi_parfile_dou(index, it.xxx_szid, &dv)) continue;
        rc = isint ? KXsetModelIntParameter(model, it.xxx_id, iv) : KXsetModelDouParameter(model, it.xxx_id, dv);
        if (!logging) continue;
        if (rc != 0 && rc != 2011) {
            char msg[KX_MAX_ERRMSG_LENGTH];
            msg[0] = '\0';
            KXgetErrorMessage(model->env, rc, msg);
            if (isint)
                KXlogmod(model, 1, "\n*** Warning: Model failed to set %s to %d\n", it.xxx_szid, iv);
            else
                KXlogmod(model, 1, "\n*** Warning: Model failed to set %s to %g\n", it.xxx_szid, dv);
            KXlogmod(model, 1, "%s\n", msg);
            continue;
        }
        if (it.xxx_name == nullptr || it.xxx_name[0] == '\0') continue;
        int mi = 0, ri = 0;
        double md = 0, rd = 0;
        rc = isint ? KXgetModelIntParameter(model, it.xxx_id, &mi) : KXgetModelDouParameter(model, it.xxx_id, &md);
        if (model->parModel != nullptr) {
            int rrc = isint ? KXgetModelIntParameter(model->parModel, it.xxx_id, &ri)
                            : KXgetModelDouParameter(model->parModel, it.xxx_id, &rd);
            rc = rrc;
            if (rrc == 0 && (isint ? mi == ri : std::fabs(md - rd) <= 2.220446049250313e-16)) continue;
        }
        if (isint)
            KXlogmod(model, 1, "\n%s: %d", it.xxx_name, mi);
        else
            KXlogmod(model, 1, "\n%s: %2.1e", it.xxx_name, md);
        lines++;
    }
    if (logging && lines > 0) KXlogmod(model, 1, "\n\n");
    return rc;
}

extern "C" {

KX_API int KXsetParModel(KXmodel model, KXmodel reference) {
    if (model == nullptr || reference == nullptr) return 2010;
    model->parModel = reference;
    return 0;
}

KX_API int KXreadModelParameter(KXmodel model, const char *file) {
    if (model == nullptr || file == nullptr) return 2010;
    int rc = KXloadModelParameter(model, file, KXI_NPARAMS, parlist);
    if (rc != 0) {
        char msg[KX_MAX_ERRMSG_LENGTH];
        msg[0] = '\0';
        KXgetErrorMessage(model->env, rc, msg);
        int level = 0;
        KXI_get_base_printlevel(model, &level);
        KXlogmod(model, level > 0 ? 1 : 0, "\nWarning: %s (error:%d)", msg, rc);
    }
    return rc;
}

KX_API int KXreadEnvParameter(KXenv env, const char *file) {
    if (env == nullptr || file == nullptr) return 2010;
    return KXloadEnvParameter(env, file, KXI_NPARAMS, parlist);
}

} // extern "C"
