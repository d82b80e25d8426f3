/* The command-line option scanner over a record that holds its state in the
 * fields optArg, optReset, optInd, optErr, optOpt and optCluster.  Scan
 * errors go to standard error while optErr is set. */
#ifndef KORVA_SCRIPT_CLOPT_SCAN_H
#define KORVA_SCRIPT_CLOPT_SCAN_H

#include <cstdio>
#include <cstring>

template <class State>
int kxi_clopt_scan(State *st, int argc, char **argv, const char *optstring) {
    if (st->optReset) {
        st->optCluster = 0;
        st->optReset = 0;
    }
    if (argv == nullptr || st->optInd < 0 || st->optInd >= argc) return -1;
    if (optstring == nullptr) optstring = "";
    if (st->optCluster == 0) {
        const char *arg = argv[st->optInd];
        if (arg == nullptr || arg[0] != '-' || arg[1] == '\0') return -1;
        if (arg[1] == '-') {
            st->optInd++;
            return -1;
        }
        st->optCluster = 1;
    }
    const char *arg = argv[st->optInd];
    const int argno = st->optInd, charno = st->optCluster + 1;
    const char ch = arg[st->optCluster];
    auto advance = [&]() {
        if (arg[st->optCluster + 1] != '\0') {
            st->optCluster++;
        } else {
            st->optCluster = 0;
            st->optInd++;
        }
    };
    auto report = [&](bool missing_argument, char c) {
        if (!st->optErr) return;
        std::fprintf(stderr, "Error in argument %d, char %d: ", argno, charno);
        if (missing_argument)
            std::fprintf(stderr, "no argument for option %c\n", c);
        else
            std::fprintf(stderr, "option not found %c\n", c);
    };
    if (ch == ':') {
        st->optCluster = 0;
        st->optInd++;
        if (st->optErr) std::fprintf(stderr, "Error in argument %d, char %d: : in flags\n", argno, charno);
        st->optOpt = ch;
        return 63;
    }
    const char *spec = std::strchr(optstring, ch);
    if (spec == nullptr) {
        advance();
        report(false, ch);
        st->optOpt = ch;
        return 63;
    }
    if (spec[1] == ':') {
        st->optCluster = 0;
        st->optInd++;
        if (st->optInd >= argc) {
            report(true, ch);
            st->optOpt = ch;
            return 63;
        }
        st->optArg = argv[st->optInd];
        st->optInd++;
        return (unsigned char)ch;
    }
    advance();
    return (unsigned char)ch;
}

#endif /* KORVA_SCRIPT_CLOPT_SCAN_H */
