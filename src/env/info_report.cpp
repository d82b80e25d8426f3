/* Formatted information reports: a header line of labels and a value line
 * of the model's current item and parameter values, one column per row of
 * a format table (built in, read from a format file, or the parameter list
 * of type 10).  Every format is checked to hold exactly one conversion of
 * the item's kind before it reaches printf, and both lines are built in
 * bounded buffers. */
#include "env/info_report.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "env/params/param_catalogue.h"
#include "env/strings.h"
#include "model/info_items.h"

#pragma GCC diagnostic ignored "-Wformat-nonliteral"

namespace {

enum Kind { K_NONE, K_INT, K_DOUBLE, K_TEXT };

struct Source {
    Kind kind;
    bool info;  /* information item (else parameter) */
};

/* The macro's wording decides how its value is read. */
Source source_of(const char *macro)
{
    if (std::strstr(macro, "DINFO")) return {K_DOUBLE, true};
    if (std::strstr(macro, "IINFO")) return {K_INT, true};
    if (std::strstr(macro, "SINFO")) return {K_TEXT, true};
    if (std::strstr(macro, "DPARAM")) return {K_DOUBLE, false};
    if (std::strstr(macro, "IPARAM")) return {K_INT, false};
    return {K_NONE, false};
}

/* Position of the single conversion character of a format that suits the
 * kind, or -1 when the format is unsafe: more or fewer than one conversion,
 * a conversion of another kind, a length modifier, '*', a width or
 * precision above 255, or 12 characters or more. */
int checked_conversion(const char *fmt, Kind kind)
{
    const size_t n = std::strlen(fmt);
    if (n >= 12) return -1;
    int found = -1;
    for (size_t p = 0; p < n; ++p) {
        if (fmt[p] != '%') continue;
        if (fmt[p + 1] == '%') {
            ++p;
            continue;
        }
        if (found >= 0) return -1;
        size_t q = p + 1;
        while (q < n && std::strchr("-+ #0", fmt[q])) ++q;
        int width = 0;
        while (q < n && fmt[q] >= '0' && fmt[q] <= '9') width = width * 10 + (fmt[q++] - '0');
        if (width > 255) return -1;
        if (q < n && fmt[q] == '.') {
            ++q;
            int prec = 0;
            while (q < n && fmt[q] >= '0' && fmt[q] <= '9') prec = prec * 10 + (fmt[q++] - '0');
            if (prec > 255) return -1;
        }
        if (q >= n) return -1;
        const char c = fmt[q];
        const char *allowed = kind == K_INT ? "diu" : kind == K_DOUBLE ? "eEfgG" : "s";
        if (!std::strchr(allowed, c)) return -1;
        found = static_cast<int>(q);
        p = q;
    }
    return found;
}

/* The format with its conversion character replaced by 's' and the flags
 * that have no meaning for text dropped. */
std::string header_format(const char *fmt, int conv)
{
    int start = conv;
    while (start > 0 && fmt[start] != '%') --start;
    std::string out(fmt, static_cast<size_t>(start) + 1);
    int p = start + 1;
    for (; p < conv && std::strchr("-+ #0", fmt[p]); ++p)
        if (fmt[p] == '-') out += '-';
    out.append(fmt + p, static_cast<size_t>(conv - p));
    out += 's';
    out += fmt + conv + 1;
    return out;
}

std::string print_cell(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

std::string print_cell(const char *fmt, ...)
{
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    const int n = std::vsnprintf(buf, sizeof(buf), fmt, ap);
    va_end(ap);
    if (n < 0) return std::string();
    return std::string(buf);
}

void copy_line(char *out, const std::string &line)
{
    if (!out) return;
    const size_t n = line.size() < KX_MAX_FMT_LINE_LENGTH - 1 ? line.size() : KX_MAX_FMT_LINE_LENGTH - 1;
    std::memcpy(out, line.data(), n);
    out[n] = '\0';
}

int read_int(KXmodel m, const info_fmt_t &row, bool info, int *v)
{
    if (!info) return KXgetModelIntParameter(m, row.id, v);
    if (row.id >= 11700 && row.id <= 11713) return KXgetFinalInfo(m, row.id, v);
    const int rc = KXgetInfo(m, row.id, v);
    if (rc == 0 && row.id == KX_IINFO_METHOD) {
        int ext = 0;
        KXgetModelIntParameter(m, KX_IPARAM_SPLEX_USE_EXTERNAL, &ext);
        *v += 1000 * ext;
    }
    return rc;
}

int read_double(KXmodel m, const info_fmt_t &row, bool info, double *v)
{
    if (!info) return KXgetModelDouParameter(m, row.id, v);
    if (row.id >= 11700 && row.id <= 11713) return KXgetFinalInfo(m, row.id, v);
    return KXgetInfo(m, row.id, v);
}

}  // namespace

int KXI_get_info_byfmt(KXmodel model, const info_fmt_t *table, char *values, char *header)
{
    if (!model || !table) return 2010;
    /* Check every format before anything is written. */
    for (const info_fmt_t *r = table; r->macro[0]; ++r) {
        const Source s = source_of(r->macro);
        if (s.kind != K_NONE && checked_conversion(r->format, s.kind) < 0) return 2015;
    }
    int sql = 0;
    KXgetModelIntParameter(model, KX_IPARAM_FMT_ISSQL, &sql);
    std::string vline, hline;
    int status = 0;
    for (const info_fmt_t *r = table; r->macro[0]; ++r) {
        const Source s = source_of(r->macro);
        if (s.kind == K_NONE) continue;
        info_fmt_t row = *r;
        int id = 0;
        if (kxi_key_lookup_id(row.macro, &id)) row.id = id;
        const int conv = checked_conversion(row.format, s.kind);
        const char c = row.format[conv];
        std::string cell;
        if (s.kind == K_INT) {
            int v = -1;
            status = read_int(model, row, s.info, &v);
            if (status != 0) v = -1;
            cell = c == 'u' ? print_cell(row.format, static_cast<unsigned>(v)) : print_cell(row.format, v);
        } else if (s.kind == K_DOUBLE) {
            double v = -1.0;
            status = read_double(model, row, s.info, &v);
            if (status != 0) v = -1.0;
            cell = print_cell(row.format, v);
        } else {
            char text[KX_MAX_INFO_TEXT_LENGTH] = {0};
            status = KXgetInfo(model, row.id, text);
            if (status != 0) {
                /* A blank through the format with its last 'd' (else its
                 * last 'e') turned into 's'. */
                std::string f = row.format;
                size_t p = f.rfind('d');
                if (p == std::string::npos) p = f.rfind('e');
                if (p != std::string::npos) f[p] = 's';
                if (checked_conversion(f.c_str(), K_TEXT) < 0) f = row.format;
                cell = print_cell(f.c_str(), " ");
            } else {
                const char *f = row.format;
                if (sql == 1 && checked_conversion(row.sqlFormat, K_TEXT) >= 0) f = row.sqlFormat;
                cell = print_cell(f, text);
            }
        }
        vline += cell;
        hline += print_cell(header_format(row.format, conv).c_str(), row.label);
    }
    copy_line(values, vline);
    copy_line(header, hline);
    return status;
}

int KXI_get_param_byfmt(KXmodel model, char *header, char *values)
{
    if (!model) return 2010;
    std::string vline, hline;
    int status = 0;
    for (const int *id = bapps_partable; *id != -1; ++id) {
        const par_list_t *row = nullptr;
        for (int r = 0; r < KXI_NPARAMS && parlist[r].xxx_szid; ++r)
            if (parlist[r].xxx_id == *id) {
                row = &parlist[r];
                break;
            }
        if (!row) continue;
        if (row->xxx_type == 8) {
            double v = 0;
            status = KXgetModelDouParameter(model, *id, &v);
            if (status) continue;
            vline += print_cell("%g, ", v);
        } else {
            int v = 0;
            status = KXgetModelIntParameter(model, *id, &v);
            if (status) continue;
            vline += print_cell("%d, ", v);
        }
        hline += print_cell("%s, ", row->xxx_szid);
    }
    for (std::string *line : {&vline, &hline}) {
        const size_t p = line->rfind(',');
        if (p != std::string::npos) line->erase(p);
    }
    copy_line(values, vline);
    copy_line(header, hline);
    return status;
}

namespace {

int read_format_file(const char *path, std::vector<info_fmt_t> &rows)
{
    FILE *f = std::fopen(path, "r");
    if (!f) return 2002;
    rows.assign(KXI_KEY_LOOKUP_ROWS + 1, info_fmt_t{});
    char line[256];
    size_t n = 0;
    int rc = 0;
    while (n < KXI_KEY_LOOKUP_ROWS && std::fgets(line, sizeof(line), f)) {
        info_fmt_t &row = rows[n++];
        char *save = nullptr;
        const char *delim = " \t,;\r\n";
        char *fields[3] = {nullptr, nullptr, nullptr};
        char *tok = KX_strtok_r(line, delim, &save);
        int k = 0;
        for (; tok; tok = KX_strtok_r(nullptr, delim, &save), ++k) {
            if (k == 3) {
                rc = 2015;
                break;
            }
            fields[k] = tok;
        }
        if (rc) break;
        if (fields[0]) std::snprintf(row.label, sizeof(row.label), "%s", fields[0]);
        if (fields[1]) std::snprintf(row.format, sizeof(row.format), "%s", fields[1]);
        if (fields[2]) std::snprintf(row.macro, sizeof(row.macro), "%.60s", fields[2]);
        int id = 0;
        row.id = kxi_key_lookup_id(row.macro, &id) ? id : 0;
    }
    std::fclose(f);
    return rc;
}

}  // namespace

int KXgetFormattedInfo(KXmodel model, const char *file, char *header, char *values, int type)
{
    if (!model) return 2010;
    if (file) {
        std::vector<info_fmt_t> rows;
        if (int rc = read_format_file(file, rows)) return rc;
        return KXI_get_info_byfmt(model, rows.data(), values, header);
    }
    if (type == 10) return KXI_get_param_byfmt(model, header, values);
    const info_fmt_t *table = kxi_builtin_fmt_table(type);
    if (!table) return 2024;
    return KXI_get_info_byfmt(model, table, values, header);
}
