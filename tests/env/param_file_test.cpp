#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "env/param_file.h"
#include "mip/bandb_pam.h"
#include "model/model.h"
#include "korva.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path dir;
    TempDir() {
        dir = fs::temp_directory_path() /
              ("kx_par_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    ~TempDir() { fs::remove_all(dir); }
    std::string path(const char *name) const { return (dir / name).string(); }
};

std::string slurp(const std::string &path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void spit(const std::string &path, const std::string &text) { std::ofstream(path) << text; }

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    std::string l;
    while (std::getline(ss, l)) out.push_back(l);
    return out;
}

std::vector<std::string> *g_log = nullptr;
void collect(KXenv, const char *line, void *) { g_log->push_back(line); }

TEST(ParameterFile, ReaderTakesTheFirstScanningLineOfTheExactName) {
    TempDir tmp;
    std::string file = tmp.path("p.par");
    std::string longc = std::string("!").append(254, 'x').append("KX_IPARAM_LP_SCALE = 3");
    spit(file,
         "   KX_IPARAM_LP_PRELEVEL=7\n"
         "KX_IPARAM_MIP_PRELEVEL_TREE = 5\n"
         "KX_IPARAM_LP_ITRLMT =\n"
         "KX_IPARAM_LP_ITRLMT = abc\n"
         "KX_IPARAM_LP_ITRLMT = 11\n"
         "KX_IPARAM_LP_ITRLMT = 12\n"
         "other KX_IPARAM_LP_PRINTLEVEL = 1\n" +
             longc + "\n" +
             "KX_DPARAM_SOLVER_FEASTOL = 0.1234567891\n");
    KXIParFileIndex index;
    ASSERT_EQ(kxi_parfile_index(file.c_str(), &index), 0);
    int iv = -1;
    double dv = -1;
    struct {
        const char *key;
        bool found;
        int want;
    } ints[] = {
        {"KX_IPARAM_LP_PRELEVEL", true, 7},   {"KX_IPARAM_MIP_PRELEVEL", false, 0},
        {"KX_IPARAM_MIP_PRELEVEL_TREE", true, 5}, {"KX_IPARAM_LP_ITRLMT", true, 11},
        {"KX_IPARAM_LP_PRINTLEVEL", false, 0}, {"KX_IPARAM_LP_SCALE", false, 0},
    };
    for (const auto &c : ints) {
        EXPECT_EQ(kxi_parfile_int(index, c.key, &iv), c.found) << c.key;
        if (c.found) {
            EXPECT_EQ(iv, c.want) << c.key;
        }
    }
    EXPECT_TRUE(kxi_parfile_dou(index, "KX_DPARAM_SOLVER_FEASTOL", &dv));
    EXPECT_EQ(dv, 0.1234567891);
    KXIParFileIndex none;
    EXPECT_EQ(kxi_parfile_index(tmp.path("missing.par").c_str(), &none), 2002);
}

TEST(ParameterFile, DoublesAreWrittenSoTheyReadBackExactly) {
    for (double v : {1e-07, 2.0, -1.0, 0.1234567891, 1.0 / 3.0, 1e30, 123456789.0}) {
        std::string t = kxi_format_double(v);
        EXPECT_EQ(std::strtod(t.c_str(), nullptr), v) << t;
    }
    EXPECT_EQ(kxi_format_double(1e-07), "1e-07");
    EXPECT_EQ(kxi_format_double(2.0), "2");
    EXPECT_EQ(kxi_format_double(-1.0), "-1");
}

TEST(ParameterFile, EnvironmentFileRoundTripHeaderCsvAndAsciiDoc) {
    TempDir tmp;
    int err;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    struct IntSet {
        int id, value;
    } ints[] = {{KX_IPARAM_LP_SCALE, 2},         {KX_IPARAM_LP_PRELEVEL, 0},     {KX_IPARAM_MIP_PRELEVEL, 0},
                {KX_IPARAM_NLP_PRINTLEVEL, 3},   {KX_IPARAM_MIP_PRINTLEVEL, 2},  {KX_IPARAM_LP_PRINTLEVEL, 1},
                {KX_IPARAM_SPLEX_REFACFRQ, 77},  {KX_IPARAM_MIP_CUTLEVEL_TOP, 3}, {KX_IPARAM_MIP_HEULEVEL, 2},
                {KX_IPARAM_DEFAULT_SEED, 4242}};
    struct DouSet {
        int id;
        double value;
    } dous[] = {{KX_DPARAM_SOLVER_FEASTOL, 0.1234567891e-6}, {KX_DPARAM_SOLVER_OPTTOL, 3e-8},
                {KX_DPARAM_MIP_INTTOL, 1.0 / 3.0 * 1e-5},   {KX_DPARAM_MIP_RELOPTTOL, 2e-5},
                {KX_DPARAM_MIP_ABSOPTTOL, 1e-3},             {KX_DPARAM_LP_PIV_ZEROTOL, 1.5e-12},
                {KX_DPARAM_CALLBACKFREQ, 0.75},              {KX_DPARAM_MIP_ADDCUTPER, 0.55},
                {KX_DPARAM_GOP_RELOPTTOL, 1.25e-6},          {KX_DPARAM_MIP_PEROPTTOL, 0.125}};
    for (auto &s : ints) ASSERT_EQ(KXsetEnvIntParameter(env, s.id, s.value), 0) << s.id;
    for (auto &s : dous) ASSERT_EQ(KXsetEnvDouParameter(env, s.id, s.value), 0) << s.id;
    ASSERT_EQ(KXsetEnvDouParameter(env, KX_DPARAM_SOLVER_TIMLMT, 1e30), 0);  // written commented out

    std::vector<std::string> log;
    g_log = &log;
    KXsetEnvLogfunc(env, collect, nullptr);
    std::string file = tmp.path("e.par");
    ASSERT_EQ(KXwriteEnvParameter(env, file.c_str()), 0);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "\nWritten env parameters to " + file);

    const std::string text = slurp(file);
    auto lines = lines_of(text);
    ASSERT_GT(lines.size(), 13u);
    EXPECT_EQ(lines[0], std::string(79, '!'));
    EXPECT_EQ(lines[2], "! This is the parameter file for use with KORVA API. Each line contains");
    EXPECT_EQ(lines[12], std::string(79, '!'));
    char want[128];
    std::snprintf(want, sizeof want, "%-42s = 2", "KX_IPARAM_LP_SCALE");
    EXPECT_NE(text.find(std::string("\n") + want + "\n"), std::string::npos);
    std::snprintf(want, sizeof want, "!%-42s = 1e+30", "KX_DPARAM_SOLVER_TIMLMT");
    EXPECT_NE(text.find(want), std::string::npos);
    for (const char *absent : {"KX_IPARAM_VER_NUMBER", "KX_IPARAM_OBJSENSE", "KX_IPARAM_LP_DPARTIAL"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    EXPECT_TRUE(fs::exists(tmp.path("e.param.csv")));
    auto csv = lines_of(slurp(tmp.path("e.param.csv")));
    ASSERT_EQ(csv.size(), 2u);
    EXPECT_NE(csv[0].find("KX_IPARAM_LP_SCALE,"), std::string::npos);

    KXenv fresh = KXcreateEnv(&err, nullptr);
    ASSERT_NE(fresh, nullptr);
    // The result is the code of the last setting applied; the values are
    // what this test checks.
    int rc = KXreadEnvParameter(fresh, file.c_str());
    EXPECT_EQ(rc, 0);
    for (auto &s : ints) {
        int v = -1;
        KXgetEnvIntParameter(fresh, s.id, &v);
        EXPECT_EQ(v, s.value) << s.id;
    }
    for (auto &s : dous) {
        double v = -1;
        KXgetEnvDouParameter(fresh, s.id, &v);
        EXPECT_EQ(v, s.value) << s.id;
    }
    EXPECT_EQ(KXreadEnvParameter(fresh, tmp.path("none.par").c_str()), 2002);
    EXPECT_EQ(KXreadEnvParameter(nullptr, file.c_str()), 2010);
    EXPECT_EQ(KXwriteEnvParameter(env, "/nonexistent-dir/e.par"), 2002);
    EXPECT_EQ(KXwriteEnvParameter(env, nullptr), 2010);

    // A name without a dot gets ".param.csv" appended.
    ASSERT_EQ(KXwriteEnvParameter(env, tmp.path("plain").c_str()), 0);
    EXPECT_TRUE(fs::exists(tmp.path("plain.param.csv")));
    // A dot in a folder name is not an extension.
    fs::create_directories(tmp.path("sub.d"));
    ASSERT_EQ(KXwriteEnvParameter(env, tmp.path("sub.d/plain").c_str()), 0);
    EXPECT_TRUE(fs::exists(tmp.path("sub.d/plain.param.csv")));
    EXPECT_FALSE(fs::exists(tmp.path("sub.param.csv")));

    std::string doc = tmp.path("p.adoc");
    ASSERT_EQ(KXwriteParameterAsciiDoc(env, doc.c_str()), 0);
    std::string adoc = slurp(doc);
    EXPECT_EQ(adoc.rfind("[cols=\"3*\", options=\"header\"] \n|===\n|Name |Available for| Description \n", 0), 0u);
    EXPECT_NE(adoc.find("|KX_IPARAM_VER_NUMBER\n|Environment,Model\n|\n"), std::string::npos);
    EXPECT_EQ(adoc.substr(adoc.size() - 5), "|===\n");
    KXdeleteEnv(&fresh);
    KXdeleteEnv(&env);
}

TEST(ParameterFile, EnvironmentReaderLogsFailuresAndValues) {
    TempDir tmp;
    int err;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    std::vector<std::string> log;
    g_log = &log;
    KXsetEnvLogfunc(env, collect, nullptr);
    std::string file = tmp.path("r.par");
    spit(file, "KX_IPARAM_LP_SCALE = 9\nKX_IPARAM_LP_PRELEVEL = 0\n");
    int rc = KXreadEnvParameter(env, file.c_str());
    EXPECT_EQ(rc, 0);  // the last set succeeded
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "\nReading environment parameters from " + file + "\n");
    EXPECT_EQ(log[1], "*** Warning: Env failed to set KX_IPARAM_LP_SCALE to 9\n");
    EXPECT_EQ(log.back(), "\n\n");
    KXdeleteEnv(&env);
}

} // namespace

namespace {

std::vector<std::string> *g_mlog = nullptr;
void mcollect(KXmodel, const char *line, void *) { g_mlog->push_back(line); }

struct ModelFiles : testing::Test {
    KXenv env = nullptr;
    KXmodel model = nullptr;
    TempDir tmp;
    std::vector<std::string> log;
    void SetUp() override {
        int err;
        env = KXcreateEnv(&err, nullptr);
        ASSERT_NE(env, nullptr);
        model = KXcreateModel(env, &err);
        ASSERT_NE(model, nullptr);
        g_mlog = &log;
    }
    void TearDown() override {
        KXdeleteModel(&model);
        KXdeleteEnv(&env);
    }
    KXmodel fresh() {
        int err;
        return KXcreateModel(env, &err);
    }
};

TEST_F(ModelFiles, WriteActiveLinesHeaderAndReadBack) {
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_SCALE, 2), 0);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_OBJSENSE, -1), 0);
    ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, 0.1234567891e-6), 0);
    std::string file = tmp.path("m.par");
    KXsetModelLogfunc(model, mcollect, nullptr);
    ASSERT_EQ(KXwriteModelParameter(model, file.c_str()), 0);
    EXPECT_EQ(log.back(), "\nWritten model parameters to " + file);
    EXPECT_FALSE(fs::exists(tmp.path("m.param.csv")));
    std::string text = slurp(file);
    auto lines = lines_of(text);
    EXPECT_EQ(lines[2], "! This is the parameter file for use with KORVA API 1600. Each line contains");
    char want[128];
    std::snprintf(want, sizeof want, "\n%-42s = 2\n", "KX_IPARAM_LP_SCALE");
    EXPECT_NE(text.find(want), std::string::npos);
    std::snprintf(want, sizeof want, "\n!%-42s = -1\n", "KX_IPARAM_OBJSENSE");
    EXPECT_NE(text.find(want), std::string::npos);
    EXPECT_EQ(text.find("KX_IPARAM_VER_NUMBER"), std::string::npos);

    // The cutoff is written from the block, active, even while it is not in use.
    model->BandBPam->cutoffobj = 123.5;
    model->BandBPam->usecutoffobj = 0;
    ASSERT_EQ(KXwriteModelParameter(model, file.c_str()), 0);
    std::snprintf(want, sizeof want, "\n%-42s = 123.5\n", "KX_DPARAM_MIP_CUTOFFOBJ");
    EXPECT_NE(slurp(file).find(want), std::string::npos);
    model->BandBPam->cutoffobj = 1e30;

    KXmodel m2 = fresh();
    int rc = KXreadModelParameter(m2, file.c_str());  // the last setting's code
    EXPECT_EQ(rc, 0);
    int scale = 0;
    double feastol = 0;
    KXgetModelIntParameter(m2, KX_IPARAM_LP_SCALE, &scale);
    KXgetModelDouParameter(m2, KX_DPARAM_SOLVER_FEASTOL, &feastol);
    EXPECT_EQ(scale, 2);
    EXPECT_EQ(feastol, 0.1234567891e-6);  // bit-identical
    KXdeleteModel(&m2);

    EXPECT_EQ(KXwriteModelParameter(nullptr, file.c_str()), 2010);
    EXPECT_EQ(KXwriteModelParameter(model, nullptr), 2010);
    EXPECT_EQ(KXwriteModelParameter(model, "/nonexistent-dir/m.par"), 2002);
}

TEST_F(ModelFiles, RunLabelsAndBlockModels) {
    fs::path cwd = fs::current_path();
    fs::current_path(tmp.dir);
    ASSERT_EQ(KXwriteModelParameter(model, "17"), 0);
    EXPECT_TRUE(fs::exists("17.param.csv"));
    EXPECT_FALSE(fs::exists("17"));
    auto before = fs::last_write_time("17.param.csv");
    std::string first = slurp("17.param.csv");
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_SCALE, 2), 0);
    ASSERT_EQ(KXwriteModelParameter(model, "17"), 0);  // exists: nothing written
    EXPECT_EQ(slurp("17.param.csv"), first);
    EXPECT_EQ(fs::last_write_time("17.param.csv"), before);
    model->blockIndex = 2;
    EXPECT_EQ(KXwriteModelParameter(model, "b.par"), 0);
    EXPECT_FALSE(fs::exists("b.par"));
    model->blockIndex = 0;
    fs::current_path(cwd);
}

TEST_F(ModelFiles, ReaderRulesAndLogLines) {
    std::string file = tmp.path("r.par");
    std::string longc = std::string("!").append(254, 'x').append("KX_IPARAM_LP_SCALE = 3");
    spit(file, "  KX_IPARAM_LP_PRELEVEL=0\n"
               "KX_IPARAM_MIP_PRELEVEL_TREE = 5\n"
               "KX_IPARAM_SPLEX_REFACFRQ =\n"
               "KX_IPARAM_SPLEX_REFACFRQ = 77\n"
               "KX_IPARAM_SPLEX_REFACFRQ = 88\n"
               "KX_IPARAM_NLP_MSW_MAXREF = 7\n" +
                   longc + "\n" + "KX_IPARAM_LP_ITRLMT = abc\n");
    const int prelevel0 = 0;
    int mipre0 = 0, itr0 = 0;
    KXgetModelIntParameter(model, KX_IPARAM_MIP_PRELEVEL, &mipre0);
    KXgetModelIntParameter(model, KX_IPARAM_LP_ITRLMT, &itr0);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_PRELEVEL, 126), 0);
    ASSERT_EQ(KXreadModelParameter(model, file.c_str()), 0);
    int v = -1;
    KXgetModelIntParameter(model, KX_IPARAM_LP_PRELEVEL, &v);
    EXPECT_EQ(v, prelevel0);
    KXgetModelIntParameter(model, KX_IPARAM_MIP_PRELEVEL, &v);
    EXPECT_EQ(v, mipre0);
    KXgetModelIntParameter(model, KX_IPARAM_MIP_PRELEVEL_TREE, &v);
    EXPECT_EQ(v, 5);
    KXgetModelIntParameter(model, KX_IPARAM_SPLEX_REFACFRQ, &v);
    EXPECT_EQ(v, 77);
    KXgetModelIntParameter(model, KX_IPARAM_LP_SCALE, &v);
    EXPECT_NE(v, 3);
    KXgetModelIntParameter(model, KX_IPARAM_LP_ITRLMT, &v);
    EXPECT_EQ(v, itr0);
    KXgetModelIntParameter(model, KX_IPARAM_NLP_MSW_POPSIZE, &v);
    EXPECT_NE(v, 7);  // old names are not read

    // Log lines: the opening line, and a refused value with its message.
    KXsetModelLogfunc(model, mcollect, nullptr);
    spit(file, "KX_IPARAM_LP_SCALE = 9\n");
    log.clear();
    KXreadModelParameter(model, file.c_str());
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "\nReading model parameters from " + file);
    EXPECT_EQ(log[1], "\n*** Warning: Model failed to set KX_IPARAM_LP_SCALE to 9\n");
    char msg[KX_MAX_ERRMSG_LENGTH];
    KXgetErrorMessage(env, 2024, msg);
    EXPECT_EQ(log[2], std::string(msg) + "\n");

    // With a reference model holding the same values nothing but the opening
    // line is logged.
    KXmodel ref = fresh();
    ASSERT_EQ(KXsetParModel(model, ref), 0);
    EXPECT_EQ(KXsetParModel(model, nullptr), 2010);
    spit(file, "KX_IPARAM_LP_PRELEVEL = 0\n");
    KXsetModelIntParameter(ref, KX_IPARAM_LP_PRELEVEL, 0);
    log.clear();
    EXPECT_EQ(KXreadModelParameter(model, file.c_str()), 0);
    EXPECT_EQ(log.size(), 1u);

    // A missing file: 2002, and a warning once the base print level is positive.
    log.clear();
    EXPECT_EQ(KXreadModelParameter(model, tmp.path("none.par").c_str()), 2002);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, 1), 0);
    log.clear();
    EXPECT_EQ(KXreadModelParameter(model, tmp.path("none.par").c_str()), 2002);
    KXgetErrorMessage(env, 2002, msg);
    EXPECT_EQ(log.back(), "\nWarning: " + std::string(msg) + " (error:2002)");
    KXdeleteModel(&ref);
}

} // namespace
