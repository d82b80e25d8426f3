// KVT readers: the line reader (KXreadKORVAStream, KXreadKORVAFile) and the
// grammar reader (KXreadKORVAFileX), and where the two differ.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <zlib.h>

#include "io/text_support.h"

using namespace textt;

namespace {

struct KvtCase {
    const char *what;
    std::string text;
    int rc;
    std::function<void(KXmodel)> check;
    const char *out;
    KvtCase(const char *w, std::string t, int r, std::function<void(KXmodel)> c = nullptr, const char *o = nullptr)
        : what(w), text(std::move(t)), rc(r), check(std::move(c)), out(o) {}
};

void run_cases(Reader reader, const std::vector<KvtCase> &cases) {
    Env e;
    for (const auto &c : cases) {
        KXmodel m = e.fresh();
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 2);
        std::string out;
        const int rc = read_text(m, reader, c.text, &out);
        EXPECT_EQ(rc, c.rc) << c.what << "\n" << out;
        if (rc == 0 && c.rc == 0 && c.check) {
            c.check(m);
        } else if (c.rc != 0) {
            expect_empty(m, c.what);
        }
        if (c.out != nullptr) {
            EXPECT_NE(out.find(c.out), std::string::npos) << c.what << ": " << out;
        }
        KXdeleteModel(&m);
    }
}

const std::string kWritten =
    "MINIMIZE\n   +1. x\n   +0. y\n\nSUBJECT TO\nc1)   +1. x\n   +2. y\n   > +4. \n\nEND\n"
    "SUB y +1.\nINT y\nSLB x -1000000000000000019884624838656.\n";

void check_written(KXmodel m) {
    ASSERT_EQ(m->n_vars, 2);
    ASSERT_EQ(m->n_cons, 1);
    EXPECT_EQ(m->obj_coef[0], 1.0);
    EXPECT_EQ(m->obj_coef[1], 0.0);
    EXPECT_EQ(m->con_type[0], 'G');
    EXPECT_EQ(m->rhs[0], 4.0);
    EXPECT_EQ(row_name(m, 0), "c1");
    EXPECT_EQ(column(m, 1), (std::vector<std::pair<int, double>>{{0, 2.0}}));
    EXPECT_EQ(col_type(m, 1), 'B');
    EXPECT_EQ(m->lower[1], 0.0);
    EXPECT_EQ(m->upper[1], 1.0);
    EXPECT_EQ(m->lower[0], -1e30);
}

TEST(KvtRead, LineReaderCases) {
    const std::string body = "MAX x + y\nST\nx + y < 4\nEND\n";
    run_cases(KVT, {
        {"written form", kWritten, 0, check_written},
        {"title", "TITLE My  Model 2\n" + body, 0, [](KXmodel m) { EXPECT_STREQ(m->title, "My Model2"); }},
        {"second title", "TITLE first\nTITLE second\n" + body, 0, [](KXmodel m) { EXPECT_STREQ(m->title, "first"); }},
        {"objective constant", "MIN x + y - 3.5\nST\nx + y > 1\nEND\n", 0,
         [](KXmodel m) { EXPECT_EQ(m->obj_const, -3.5); }},
        {"SLB of an unknown column keeps the section", body + "SLB z 1\nx 3\n", 0,
         [](KXmodel m) { EXPECT_EQ(m->lower[0], 3.0); }, "\nSLB: Ignoring unknown variable at line 5."},
        {"FREE and GIN", body + "FREE x\nGIN y\n", 0,
         [](KXmodel m) {
             EXPECT_EQ(m->lower[0], -1e30);
             EXPECT_EQ(m->upper[0], 1e30);
             EXPECT_EQ(col_type(m, 1), 'I');
         }},
        {"INT x y", body + "INT x y\n", 2025, nullptr, "Invalid KORVA format"},
        {"INT of an unknown column", body + "INT q\n", 0, nullptr, "\nINT: Ignoring unknown variable at line 5."},
        {"row after a statement", "MAX x + y\nST\nx + y < 4\nFREE x\nx - y > 1\n", 2025, nullptr,
         "\nUnexpected or missing token. Invalid KORVA format. "},
        {"empty text", "", 2003, nullptr, "\nKVT stream is too short."},
        {"no column", "MAX\nST\nEND\n", 2003},
        {"no subject-to", "MAX x\nEND\n", 2025},
        {"label on the second line", "MAX x + y\nST\nx +\nc1) y < 4\nEND\n", 0,
         [](KXmodel m) { EXPECT_EQ(row_name(m, 0), "c1"); }},
        {"name starting with a colon", "MAX :x + y\nST\n:x + y < 4\nEND\n", 0,
         [](KXmodel m) { EXPECT_EQ(col_name(m, 0), ":x"); }},
        {"text after the right-hand side", "MAX x + y + z\nST\nx + y > 2 z\nEND\n", 2025},
        {"last line without line feed", "MAX x + y\nST\nx + y < 4\nEND\nINT y", 0,
         [](KXmodel m) { EXPECT_EQ(col_type(m, 1), 'B'); }},
        {"INT count", body + "INT 1\n", 2025},
        {"comment", "MAX x ! + y\nST\nx < 4 ! > 2\nEND\n", 0, [](KXmodel m) { EXPECT_EQ(m->n_vars, 1); }},
        {"1025 characters", "MAX x" + std::string(1020, ' ') + "\nST\nx < 4\n", 2003, nullptr,
         "\nLimit of 1024 chars per line exceeded."},
    });
}

TEST(KvtRead, GrammarReaderCases) {
    const std::string body = "MAX x + y\nST\nx + y < 4\nEND\n";
    run_cases(GRAMMAR, {
        {"basic", "MAX 3 x + 2 y\nST\nx + y < 4\nEND\nSLB x -1.5\nINT y\n", 0,
         [](KXmodel m) {
             EXPECT_EQ(m->obj_sense, -1);
             EXPECT_EQ(m->obj_coef[0], 3.0);
             EXPECT_EQ(m->obj_coef[1], 2.0);
             ASSERT_EQ(m->n_cons, 1);
             EXPECT_EQ(m->con_type[0], 'L');
             EXPECT_EQ(m->rhs[0], 4.0);
             EXPECT_EQ(m->lower[0], -1.5);
             EXPECT_EQ(col_type(m, 1), 'B');
             EXPECT_EQ(m->upper[1], 1.0);
         }},
        {"last sign counts", body + "SLB x - - 5\nSLB y + 5\n", 0,
         [](KXmodel m) {
             EXPECT_EQ(m->lower[0], -5.0);
             EXPECT_EQ(m->lower[1], 5.0);
         }},
        {"objective label names no row", "MAX obj) x\nST\nx < 4\nEND\n", 0,
         [](KXmodel m) { EXPECT_EQ(m->con_names, nullptr); /* the only name is empty */ }},
        {"INT count and GIN count", body + "INT 2\nGIN 2\n", 0,
         [](KXmodel m) { EXPECT_EQ(std::string(m->var_type, 2), "II"); }},
        {"GIN count alone", body + "GIN 2\n", 0, [](KXmodel m) { EXPECT_EQ(m->var_type, nullptr); }},
        {"SUB then INT", body + "SUB x 5\nINT x\n", 0,
         [](KXmodel m) {
             EXPECT_EQ(m->lower[0], 0.0);
             EXPECT_EQ(m->upper[0], 1.0);
         }},
        {"QCP", body + "QCP\n", 2029},
        {"objective constant", "MAX x + 3\nST\nx < 4\nEND\n", 0, [](KXmodel m) { EXPECT_EQ(m->obj_const, 3.0); }},
        {"number after a term", "MAX x 3\nST\nx < 4\nEND\n", 2003, nullptr, "Parsing Error: parse error\nConstraint="},
        {"row without terms", "MAX x\nST\nx < 4\nR0000003)   > +3. \nEND\n", 0,
         [](KXmodel m) {
             ASSERT_EQ(m->n_cons, 2);
             EXPECT_EQ(m->rhs[1], 3.0);
             EXPECT_EQ(row_name(m, 1), "R0000003");
         }},
        {"negative sign names no stale right-hand side", "MAX - x\nST\n- x < 4\nEND\n", 0,
         [](KXmodel m) { EXPECT_EQ(m->rhs[0], 4.0); }},
        {"unknown character", "MAX x # + y\nST\nx + y < 4\nEND\n", 0, [](KXmodel m) { EXPECT_EQ(m->n_vars, 2); },
         "LEX ERROR: #\n"},
        {"dollar ends the text", body + "$ this is not read )))\n", 0, nullptr},
        {"name of 200", "MAX " + std::string(200, 'n') + "\nST\nx < 4\nEND\n", 2003},
        {"name of 199", "MAX " + std::string(199, 'n') + "\nST\n" + std::string(199, 'n') + " < 4\nEND\n", 0},
        {"exact numbers", "MAX 0.1 x\nST\nx < +1000000000000000019884624838656.\nEND\n", 0,
         [](KXmodel m) {
             EXPECT_EQ(m->obj_coef[0], 0.1);
             EXPECT_EQ(m->rhs[0], 1e30);
         }},
    });
}

/* The same texts through both readers where they differ. */
TEST(KvtRead, ReadersDiffer) {
    struct Row {
        const char *what;
        std::string text;
        int lineRc, grammarRc;
        std::function<void(KXmodel, Reader)> check;
    };
    const std::string body = "MAX x + y\nST\nx + y < 4\nEND\n";
    const std::vector<Row> rows = {
        {"unlabelled row", body, 0, 0,
         [](KXmodel m, Reader r) { EXPECT_EQ(row_name(m, 0), r == KVT ? "R0000000" : "<none>"); }},
        {"subject  to", "MAX x\nSUBJECT  TO\nx < 4\nEND\n", 0, 2003, nullptr},
        {"such that", "MAX x\nsuch that\nx < 4\nEND\n", 0, 2003, nullptr},
        {"S.T.", "MAX x\nS.T.\nx < 4\nEND\n", 0, 0, nullptr},
        {"exponent", "MAX 1e2 x\nST\nx < 4\nEND\n", 0, 2003,
         [](KXmodel m, Reader) { EXPECT_EQ(m->obj_coef[0], 100.0); }},
        {"x#1", "MAX x#1\nST\nx#1 < 4\nEND\n", 0, 2003, nullptr},
        {"INT 2", body + "INT 2\n", 2025, 0, nullptr},
        {"QCP after a statement", body + "FREE x\nQCP\n", 2025, 2029, nullptr},
        {"TITLE after a statement", body + "FREE x\nTITLE t\n", 2025, 0, nullptr},
        {"no END", "MAX x\nST\nx < 4\n", 0, 0, nullptr},
    };
    Env e;
    for (const auto &row : rows)
        for (Reader r : {KVT, GRAMMAR}) {
            KXmodel m = e.fresh();
            std::string out;
            const int rc = read_text(m, r, row.text, &out);
            EXPECT_EQ(rc, r == KVT ? row.lineRc : row.grammarRc) << row.what << (r == KVT ? " line" : " grammar");
            if (rc == 0 && row.check) row.check(m, r);
            if (r == GRAMMAR && std::string(row.what) == "x#1") {
                EXPECT_NE(out.find("LEX ERROR: #"), std::string::npos);
            }
            KXdeleteModel(&m);
        }
}

TEST(KvtRead, FilesAndCopyMode) {
    Env e;
    const std::string plain = write_file("w.kvt", kWritten);
    const std::string gz = mpst::scratch_dir() + "/w.kvt.gz";
    gzFile g = gzopen(gz.c_str(), "wb");
    gzwrite(g, kWritten.data(), static_cast<unsigned>(kWritten.size()));
    gzclose(g);
    for (const std::string &path : {plain, gz}) {
        KXmodel m = e.fresh();
        ASSERT_EQ(KXreadKORVAFile(m, path.c_str()), 0) << path;
        check_written(m);
        EXPECT_EQ(std::string(m->title), path);
        KXdeleteModel(&m);
    }
    /* bit 1024 of the copy mode hands the file to the grammar reader */
    const std::string intCount = write_file("int1.kvt", "MAX x + y\nST\nx + y < 4\nEND\nINT 1\n");
    KXmodel m = e.fresh();
    EXPECT_EQ(KXreadKORVAFile(m, intCount.c_str()), 2025);
    KXsetModelIntParameter(m, KX_IPARAM_COPY_MODE, 1024);
    ASSERT_EQ(KXreadKORVAFile(m, intCount.c_str()), 0);
    EXPECT_EQ(col_type(m, 0), 'I');
    EXPECT_EQ(col_type(m, 1), 'C');
    KXdeleteModel(&m);
    /* a folder or a missing file, and a good read after a failed one */
    m = e.fresh();
    EXPECT_EQ(KXreadKORVAFileX(m, mpst::scratch_dir().c_str()), 2002);
    EXPECT_EQ(KXreadKORVAFileX(m, "/nonexistent.kvt"), 2002);
    EXPECT_EQ(KXreadKORVAFile(m, "/nonexistent.kvt"), 2002);
    std::string out;
    EXPECT_EQ(read_text(m, GRAMMAR, "MAX x + y\nST\nx + y < 4\nx y\nEND\n", &out), 2003);
    ASSERT_EQ(read_text(m, GRAMMAR, "MIN 2 a\nST\na > 1\n"), 0);
    EXPECT_EQ(m->n_vars, 1);
    EXPECT_EQ(m->obj_coef[0], 2.0);
    EXPECT_EQ(m->obj_sense, 1);
    KXdeleteModel(&m);
}

TEST(KvtRead, BadCalls) {
    Env e;
    const char text[] = "MAX x\nST\nx < 4\nEND\n";
    EXPECT_EQ(KXreadKORVAStream(nullptr, text, 5), 2010);
    EXPECT_EQ(KXreadKORVAFile(nullptr, "a.kvt"), 2010);
    EXPECT_EQ(KXreadKORVAFileX(nullptr, "a.kvt"), 2010);
    EXPECT_EQ(KXreadKORVAStream(e.m, nullptr, 5), 2010);
    EXPECT_EQ(KXreadKORVAFile(e.m, nullptr), 2010);
    EXPECT_EQ(KXreadKORVAFileX(e.m, nullptr), 2010);
    testing::internal::CaptureStdout();
    EXPECT_EQ(KXreadKORVAStream(e.m, text, 0), 2003);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(KXreadKORVAStream(e.m, text, static_cast<int>(sizeof(text) - 1)), 0);
    EXPECT_EQ(KXreadKORVAStream(e.m, text, static_cast<int>(sizeof(text) - 1)), 2030);
    const std::string path = write_file("again.kvt", text);
    EXPECT_EQ(KXreadKORVAFile(e.m, path.c_str()), 2030);
    EXPECT_EQ(KXreadKORVAFileX(e.m, path.c_str()), 2030);
    EXPECT_EQ(e.m->n_vars, 1);
    EXPECT_STREQ(e.m->title, "stream");
}

} // namespace
