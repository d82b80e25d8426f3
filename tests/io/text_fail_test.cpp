// Failed reads of the three text readers leave an empty model that reads
// the next text, keep their error line (line readers only), and release
// everything when memory runs out at any allocation of a read.
#include <gtest/gtest.h>

#include "env/memory.h"
#include "io/lp_text_writer.h"
#include "io/text_support.h"

using namespace textt;

namespace {

TEST(TextFail, FailedReadsLeaveAnEmptyModel) {
    struct Row {
        Reader reader;
        std::string text;
        int rc, line;
    };
    const std::string longLine(1100, 'x');
    const std::vector<Row> rows = {
        {LP, "min x\nst\nx y >= 3\nend\n", 2025, 3},
        {LP, "\\ c\n\\ c\nmin x\n\n\nst\nx >= 1 2\nx >= 1\nend\n", 2025, 7},
        {LP, "min x\nst\n" + longLine + "\n", 2003, 3},
        {LP, "min x + y\nst\nx + y >= 1\nsos\ns1: S1:: x:1 y:2\n", 2029, 5},
        {LP, "min x\nst\nc: x >= 1\nc: x >= 2\nend\n", 2003, 0},
        {KVT, "MAX x + y\nST\nx + y < 4\nEND\nINT x y\n", 2025, 5},
        {KVT, "MAX x + y\nST\nx + y < 4\nFREE x\nx - y > 1\n", 2025, 5},
        {KVT, "MAX\nST\nEND\n", 2003, 3},
        {GRAMMAR, "MAX x 3\nST\nx < 4\nEND\n", 2003, 0},
        {GRAMMAR, "MAX x\nST\nx < 4\nEND\nQCP\n", 2029, 0},
        {GRAMMAR, "MAX x\nST\nc) x < 4\nc) x > 1\nEND\n", 2003, 0},
    };
    const std::string good[] = {"min a + b\nst\na + b >= 1\nend\n", "MIN a + b\nST\na + b > 1\nEND\n",
                                "MIN a + b\nST\na + b > 1\nEND\n"};
    Env e;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        KXmodel m = e.fresh();
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 2);
        std::string out;
        ASSERT_EQ(read_text(m, r.reader, r.text, &out), r.rc);
        expect_empty(m, r.text);
        int line = -1;
        char text[1100];
        KXgetFileError(m, &line, text);
        EXPECT_EQ(line, r.line);
        if (r.line > 0) {
            const std::string msg = "Error at line " + std::to_string(r.line) + ".";
            EXPECT_EQ(std::string(text), msg);
            EXPECT_NE(out.find("\n" + msg), std::string::npos) << out;
        } else {
            EXPECT_STREQ(text, "");
        }
        /* parameters stay; the model reads a correct text */
        int level = 0;
        KXgetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, &level);
        EXPECT_EQ(level, 2);
        ASSERT_EQ(read_text(m, r.reader, good[r.reader]), 0);
        EXPECT_EQ(m->n_vars, 2);
        EXPECT_EQ(m->n_cons, 1);
        KXgetFileError(m, &line, text);
        EXPECT_EQ(line, 0);
        KXdeleteModel(&m);
    }
}

/* Every allocation of a read may fail: 2001, nothing leaked, the model
 * empty and able to read again. */
TEST(TextFail, AllocationFailuresAtEveryStep) {
    Env e;
    KXmodel mps = e.fresh();
    ASSERT_EQ(KXreadMPSFile(mps, KORVA_SHARED_DATA "/netlib/afiro.mps.gz", 1), 0);
    const std::string lp = lp_text(mps), kvt = kvt_text(mps);
    const std::string gram = "MAX 3 x + 2 y - z\nST\nc1) x + y + z < 4\nx + 3 y > 1\nEND\nINT z\nSLB y -2\n";
    const std::string gramPath = write_file("alloc.kvt", gram);
    KXmodel ref = e.fresh();
    ASSERT_EQ(KXreadLPStream(ref, lp.data(), static_cast<int>(lp.size())), 0);
    const mpst::Snapshot want = mpst::snapshot(ref);
    KXmodel refKvt = e.fresh();
    ASSERT_EQ(KXreadKORVAStream(refKvt, kvt.data(), static_cast<int>(kvt.size())), 0);
    mpst::expect_same(mpst::snapshot(refKvt), want, false, "KVT text of afiro");
    for (Reader r : {LP, KVT, GRAMMAR}) {
        KXmodel m = e.fresh();
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
        int failures = 0;
        for (uint64_t k = 1;; ++k) {
            kxi_test_fail_alloc_from(k);
            int rc;
            if (r == LP) rc = KXreadLPStream(m, lp.data(), static_cast<int>(lp.size()));
            else if (r == KVT) rc = KXreadKORVAStream(m, kvt.data(), static_cast<int>(kvt.size()));
            else rc = KXreadKORVAFileX(m, gramPath.c_str());
            kxi_test_fail_alloc_from(0);
            if (rc == 0) break;
            ++failures;
            ASSERT_EQ(rc, 2001) << "reader " << r << " allocation " << k;
            ASSERT_EQ(m->n_vars, 0);
            ASSERT_EQ(m->model_state, 13);
            ASSERT_LT(k, 100000u);
        }
        EXPECT_GT(failures, 5) << "reader " << r;
        if (r != GRAMMAR) mpst::expect_same(mpst::snapshot(m), want, false, "after the failures");
        KXdeleteModel(&m);
    }
    KXdeleteModel(&refKvt);
    KXdeleteModel(&ref);
    KXdeleteModel(&mps);
}

} // namespace
