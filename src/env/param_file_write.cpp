/* Writing parameter files, their CSV companions and the AsciiDoc export. */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "env/env.h"
#include "env/param_file.h"
#include "env/params/param_catalogue.h"
#include "io/file_util.h"
#include "mip/bandb_pam.h"
#include "model/model.h"

namespace {

const double kDoubleTol = 2.220446049250313e-16;

/* Catalogue rows in ascending id order. */
std::vector<const par_list_t *> rows_by_id() {
    std::vector<const par_list_t *> rows;
    for (int i = 0; i < KXI_NPARAMS && parlist[i].xxx_szid != nullptr; i++) rows.push_back(&parlist[i]);
    std::sort(rows.begin(), rows.end(), [](const par_list_t *a, const par_list_t *b) { return a->xxx_id < b->xxx_id; });
    return rows;
}

bool is_version_row(int id) { return id >= 990 && id <= 999; }

/* "x.par" -> "x.param.csv"; "x" -> "x.param.csv".  Only a dot in the last
 * path component starts an extension: "dir.d/x" -> "dir.d/x.param.csv". */
std::string csv_name(const char *file) {
    std::string name = file;
    size_t dot = name.rfind('.');
    size_t slash = name.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
    return name + ".param.csv";
}

void write_header(FILE *f, bool model_file) {
    const std::string bangs(79, '!');
    std::fprintf(f, "%s\n!\n", bangs.c_str());
    if (model_file)
        std::fprintf(f, "! This is the parameter file for use with KORVA API %d. Each line contains\n", 1600);
    else
        std::fprintf(f, "! This is the parameter file for use with KORVA API. Each line contains\n");
    std::fprintf(f, "! a parameter setting, where by default, all values are commented out with <!>\n"
                    "! character. To enable a particular parameter setting, simply remove the <!>\n"
                    "! character in front of it.\n"
                    "!\n"
                    "! You can use KXreadModelParameter() and/or KXreadEnvParameter() functions\n"
                    "! to read parameter settings into your application.\n"
                    "!\n"
                    "! Command-line programs built on this library may read such a file as well.\n"
                    "!\n"
                    "%s\n",
                 bangs.c_str());
}

/* "!" and each non-empty line of a long description. */
void write_description(FILE *f, const char *help) {
    if (help == nullptr) return;
    const char *p = help;
    while (*p) {
        const char *eol = std::strchr(p, '\n');
        size_t len = eol ? (size_t)(eol - p) : std::strlen(p);
        if (len > 0) std::fprintf(f, "!%.*s\n", (int)len, p);
        p += len;
        if (*p == '\n') p++;
    }
}

/* Where a writer gets its values: a model (with the environment behind it)
 * or an environment alone. */
struct Owner {
    KXenv env;
    KXmodel model;  /* NULL for an environment file */
};

struct Value {
    bool found;
    bool from_owner;  /* false: found only in the environment behind a model */
    int iv;
    double dv;
};

Value read_value(const Owner &o, const par_list_t &row) {
    Value v{false, true, 0, 0.0};
    const int id = row.xxx_id;
    const bool isint = row.xxx_type == 4;
    if (o.model != nullptr) {
        int rc = isint ? KXgetModelIntParameter(o.model, id, &v.iv) : KXgetModelDouParameter(o.model, id, &v.dv);
        if (rc == 0) {
            v.found = true;
            return v;
        }
        v.from_owner = false;
    }
    int rc = isint ? KXgetEnvIntParameter(o.env, id, &v.iv) : KXgetEnvDouParameter(o.env, id, &v.dv);
    v.found = rc == 0;
    return v;
}

/* The cutoff value held by the MIP block, whether or not a cutoff is in use. */
bool cutoff_from_block(const Owner &o, double *value);

bool differs_from_catalogue(const par_list_t &row, const Value &v) {
    if (row.xxx_type == 4) {
        int cat;
        if (KXI_GetIntPar(parlist, KXI_NPARAMS, row.xxx_id, &cat) != 0) return false;
        return cat != v.iv;
    }
    double cat;
    if (KXI_GetDouPar(parlist, KXI_NPARAMS, row.xxx_id, &cat) != 0) return false;
    return std::fabs(cat - v.dv) > kDoubleTol && std::fabs(v.dv) < 1e30;
}

/* A cutoff value and its use flag.  Setting the value switches the flag on,
 * and a file is read in ascending id order, value first: so the flag's line
 * is written active whenever the value's line is, and a cutoff the owner had
 * switched off stays off when the file is read back. */
struct CutoffPair {
    int value_id;
    int flag_id;
};
const CutoffPair kCutoffPairs[] = {{KX_DPARAM_SOLVER_CUTOFFVAL, KX_IPARAM_SOLVER_USECUTOFFVAL},
                                   {KX_DPARAM_MIP_CUTOFFOBJ, KX_IPARAM_MIP_USECUTOFFOBJ}};

/* Writes the entries of every reported parameter; collects the CSV lines. */
void write_entries(FILE *f, const Owner &o, std::string *names, std::string *values) {
    bool value_active[2] = {false, false};
    for (const par_list_t *row : rows_by_id()) {
        if (is_version_row(row->xxx_id)) continue;
        if (row->xxx_type != 4 && row->xxx_type != 8) continue;
        Value v = read_value(o, *row);
        if (row->xxx_id == KX_DPARAM_MIP_CUTOFFOBJ) {
            double cut;
            if (cutoff_from_block(o, &cut)) {
                v.found = true;
                v.from_owner = true;  /* the owner's own block */
                v.dv = cut;
            }
        }
        if (!v.found) continue;
        bool active = v.from_owner && differs_from_catalogue(*row, v);
        for (int k = 0; k < 2; k++) {
            const CutoffPair &pair = kCutoffPairs[k];
            if (row->xxx_id == pair.value_id) value_active[k] = active;
            if (row->xxx_id == pair.flag_id && v.from_owner && value_active[k]) active = true;
        }
        const std::string text = row->xxx_type == 4 ? std::to_string(v.iv) : kxi_format_double(v.dv);
        if (f != nullptr) {
            write_description(f, row->xxx_help);
            std::fprintf(f, "%s%-42s = %s\n\n\n", active ? "" : "!", row->xxx_szid, text.c_str());
        }
        *names += row->xxx_szid;
        *names += ',';
        *values += text;
        *values += ',';
    }
}

} // namespace

std::string kxi_format_double(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", value);
    if (std::strtod(buf, nullptr) == value || std::isnan(value)) return buf;
    for (int digits = 7; digits <= 17; digits++) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    return buf;
}

namespace {

bool cutoff_from_block(const Owner &o, double *value) {
    const BandBPam *b = o.model != nullptr ? o.model->BandBPam : o.env->bandbPam;
    if (b == nullptr) return false;
    *value = b->cutoffobj;
    return true;
}

} // namespace

extern "C" {

KX_API int KXwriteEnvParameter(KXenv env, const char *file) {
    if (env == nullptr || file == nullptr) return 2010;
    FILE *f = std::fopen(file, "wt");
    if (f == nullptr) return 2002;
    const std::string csv = csv_name(file);
    FILE *c = std::fopen(csv.c_str(), "wt");
    if (c == nullptr) {
        std::fclose(f);
        return 2002;
    }
    write_header(f, false);
    std::string names, values;
    write_entries(f, Owner{env, nullptr}, &names, &values);
    std::fprintf(c, "%s\n%s\n", names.c_str(), values.c_str());
    std::fclose(c);
    std::fclose(f);
    if (env->envLogCallback != nullptr) KXlogenv(env, 1, "\nWritten env parameters to %s", file);
    return 0;
}

KX_API int KXwriteModelParameter(KXmodel model, const char *file) {
    if (model == nullptr || file == nullptr) return 2010;
    if (model->blockIndex != 0) return 0;
    KXenv env = model->env;
    FILE *f = nullptr, *c = nullptr;
    std::string csv;
    if (KXI_IsNumber(file) != 0) {
        f = std::fopen(file, "wt");
        if (f == nullptr) return 2002;
    } else {
        csv = csv_name(file);
        if (KXI_IsFileExist(csv.c_str())) return 0;
        c = std::fopen(csv.c_str(), "wt");
        if (c == nullptr) return 2002;
    }
    if (f != nullptr) {
        write_header(f, true);
        std::fflush(f);
    }
    if (env == nullptr || env->nAllPamItems != gss_count_items(parlist)) {
        if (f) std::fclose(f);
        if (c) std::fclose(c);
        return 2015;
    }
    std::string names, values;
    write_entries(f, Owner{env, model}, &names, &values);
    if (c != nullptr) {
        std::fprintf(c, "%s\n%s\n", names.c_str(), values.c_str());
        KXlogmod(model, 1, "\nLogged model parameters to %s", csv.c_str());
        std::fclose(c);
    }
    if (f != nullptr) {
        KXlogmod(model, 1, "\nWritten model parameters to %s", file);
        std::fclose(f);
    }
    return 0;
}

KX_API int KXwriteParameterAsciiDoc(KXenv env, const char *file) {
    if (env == nullptr || file == nullptr) return 2010;
    FILE *f = std::fopen(file, "wt");
    if (f == nullptr) return 2002;
    std::fprintf(f, "[cols=\"3*\", options=\"header\"] \n|===\n|Name |Available for| Description \n");
    for (const par_list_t *row : rows_by_id()) {
        const bool e = (row->xxx_class & KX_PARCLASS_ENV) != 0, m = (row->xxx_class & KX_PARCLASS_MODEL) != 0;
        const char *avail = e && m ? "Environment,Model" : e ? "Environment" : m ? "Model" : "Not available";
        std::fprintf(f, "|%s\n|%s\n|\n", row->xxx_szid, avail);
        const char *p = row->xxx_help ? row->xxx_help : "";
        while (*p) {
            const char *eol = std::strchr(p, '\n');
            size_t len = eol ? (size_t)(eol - p) : std::strlen(p);
            if (len > 0) std::fprintf(f, "%.*s\n", (int)len, p);
            p += len;
            if (*p == '\n') p++;
        }
        std::fprintf(f, "\n");
    }
    std::fprintf(f, "|===\n");
    std::fflush(f);
    std::fclose(f);
    if (env->envLogCallback != nullptr) KXlogenv(env, 1, "\nWritten parameters to %s in asciidoc format", file);
    return 0;
}

} // extern "C"
