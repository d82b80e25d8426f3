// Progress printing of the IIS search.
#include <gtest/gtest.h>

#include <cstring>

#include "env/timer.h"
#include "iis/iis_fixture.h"
#include "iis/iis_uinfo.h"
#include "model/model.h"
#include "model/model_results.h"

namespace {

using namespace iis_test;

size_t count(const std::string &text, const std::string &what)
{
    size_t c = 0;
    for (size_t p = 0; (p = text.find(what, p)) != std::string::npos; p += what.size()) ++c;
    return c;
}

TEST(IisPrint, HeadingsEveryTwentyFiveLinesAndForcedLinesOnly)
{
    Env env;
    Log log;
    KXmodel m = env.load({.a = {{1}}, .b = {1}, .types = "G", .c = {0}, .lo = {0}, .up = {1}}, &log);
    ASSERT_EQ(KXallocateIISInfo(m), 0);
    iis_uinfo u;
    std::memset(&u, 0, sizeof u);
    u.model = m;
    u.printLevel = 1;
    u.lastLineTime = lt_tic_cputime();
    const int zero = 0;
    /* unforced within 0.85 s of the last line: nothing */
    iis_com_prn_progress(m, &u, &zero, &zero, &zero, &zero, &zero, &zero, 0, 0, 0, "-", 0);
    EXPECT_EQ(log.text, "");
    for (int k = 0; k < 26; ++k)
        iis_com_prn_progress(m, &u, &zero, nullptr, nullptr, &zero, nullptr, nullptr, 1, 2, 3, "-", 1);
    EXPECT_EQ(count(log.text, "IIS_R"), 2u);
    /* the 26th line follows the second heading */
    const size_t second = log.text.rfind("IIS_R");
    EXPECT_EQ(count(log.text.substr(second), "\n"), 2u); /* its own end, then one line */
    /* phases */
    log.text.clear();
    iis_com_prn_finish(m, &u, IIS_PHASE_NEC_ROWS);
    EXPECT_EQ(log.text, "\n\nNo IIS contraints were found.\n");
    /* print level 0 and no log function: nothing */
    log.text.clear();
    u.printLevel = 0;
    iis_com_prn_start(&u, IIS_PHASE_NEC_ROWS);
    iis_com_prn_progress(m, &u, &zero, &zero, &zero, &zero, &zero, &zero, 0, 0, 0, "-", 1);
    EXPECT_EQ(log.text, "");
    u.printLevel = 1;
    KXsetModelLogfunc(m, nullptr, nullptr);
    EXPECT_EQ(iis_com_logger(&u, 1, "%s", "x"), 0);
}

}  // namespace
