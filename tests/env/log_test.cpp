#include "env/env.h"
#include "env/log.h"
#include "model/model.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <clocale>
#include <cstdio>
#include <regex.h>
#include <string>
#include <vector>

namespace {

struct Captured {
    std::vector<std::string> lines;
    std::vector<const void *> owners;  // model or environment given to the callback
    int busySeen = 99;
};

void model_cb(KXmodel m, const char *line, void *data) {
    auto *c = static_cast<Captured *>(data);
    c->lines.emplace_back(line);
    c->owners.push_back(m);
    c->busySeen = m->busy;
}

void env_cb(KXenv e, const char *line, void *data) {
    auto *c = static_cast<Captured *>(data);
    c->lines.emplace_back(line);
    c->owners.push_back(e);
}

class Logging : public ::testing::Test {
protected:
    void SetUp() override {
        int err = 0;
        env_ = KXcreateEnv(&err, nullptr);
        model_ = KXcreateModel(env_, &err);
        ASSERT_NE(model_, nullptr);
    }
    void TearDown() override {
        kxi_set_debug_hook(nullptr, nullptr);
        KXdeleteEnv(&env_);
    }
    KXenv env_ = nullptr;
    KXmodel model_ = nullptr;
};

TEST_F(Logging, ModelLinesReachOnlyTheModelCallback) {
    Captured c;
    EXPECT_EQ(KXlogmod(model_, 1, "\nabc %d", 5), 0);  // no callback: nothing
    EXPECT_EQ(KXsetModelLogfunc(nullptr, model_cb, &c), KXERR_ILLEGAL_NULL_POINTER);
    ASSERT_EQ(KXsetModelLogfunc(model_, model_cb, &c), 0);
    const std::string long600(600, 'q');
    const struct {
        int level;
        const char *text;  // logged as "%s"; NULL: a NULL format
        int result;
        std::string delivered;  // empty: nothing delivered
    } cases[] = {
        {1, "\nabc", 4, "\nabc"},
        {0, "\nabc", 0, ""},
        {1, nullptr, 0, ""},
        {1, long600.c_str(), 511, std::string(511, 'q')},
    };
    for (const auto &x : cases) {
        c.lines.clear();
        c.owners.clear();
        int r = x.text != nullptr ? KXlogmod(model_, x.level, "%s", x.text) : KXlogmod(model_, x.level, nullptr);
        EXPECT_EQ(r, x.result);
        if (x.delivered.empty()) {
            EXPECT_TRUE(c.lines.empty());
        } else {
            ASSERT_EQ(c.lines.size(), 1u);
            EXPECT_EQ(c.lines[0], x.delivered);
            EXPECT_EQ(c.owners[0], model_);
        }
    }
    // The busy mark follows cbQueryMode while the host callback runs.
    for (int mode : {0, -1}) {
        model_->cbQueryMode = mode;
        c.busySeen = 99;
        KXlogmod(model_, 1, "x");
        EXPECT_EQ(c.busySeen, mode);
        EXPECT_EQ(model_->busy, 0);
    }
    EXPECT_EQ(KXsetModelLogfunc(model_, nullptr, nullptr), 0);
    EXPECT_EQ(model_->log_relay, nullptr);
}

TEST_F(Logging, ThreadTaggedModelLines) {
    Captured c;
    ASSERT_EQ(KXsetModelLogfunc(model_, model_cb, &c), 0);
    const struct {
        const char *text;
        const char *delivered;
    } cases[] = {{"\nabc", "\nThread03:  abc"}, {"abc", " Thread03: abc"}};
    for (const auto &x : cases) {
        c.lines.clear();
#pragma omp parallel num_threads(4)
        {
            if (omp_get_thread_num() == 3) KXlogmodtid(model_, 1, "%s", x.text);
        }
        ASSERT_EQ(c.lines.size(), 1u);
        EXPECT_EQ(c.lines[0], x.delivered);
    }
    c.lines.clear();
    EXPECT_GT(KXlogmodtid(model_, 1, "abc"), 0);
    ASSERT_EQ(c.lines.size(), 1u);
    EXPECT_EQ(c.lines[0], " Thread00: abc");
}

TEST_F(Logging, EnvironmentLinesRouting) {
    Captured envLines, dbgLines;
    // No callback, no hook: level 1 writes nothing, level 8 writes to stdout.
    testing::internal::CaptureStdout();
    EXPECT_EQ(KXlogenv(nullptr, 1, "\nquiet"), 6);
    EXPECT_EQ(KXlogenv(nullptr, 8, "\nloud %d", 8), 7);
    EXPECT_EQ(KXlogenv(env_, 0, "\nnever"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nloud 8");

    EXPECT_EQ(KXsetDbgLogfunc(nullptr, &dbgLines), KXERR_ILLEGAL_NULL_POINTER);
    ASSERT_EQ(KXsetDbgLogfunc(env_cb, &dbgLines), 0);
    KXlogenv(env_, 1, "to hook");
    KXlogenv(nullptr, 8, "to hook too");
    ASSERT_EQ(dbgLines.lines.size(), 2u);
    EXPECT_EQ(dbgLines.owners[0], env_);
    EXPECT_EQ(dbgLines.owners[1], nullptr);

    EXPECT_EQ(KXsetEnvLogfunc(nullptr, env_cb, &envLines), KXERR_ILLEGAL_NULL_POINTER);
    ASSERT_EQ(KXsetEnvLogfunc(env_, env_cb, &envLines), 0);
    KXlogenv(env_, 1, "to env %s", "callback");
    ASSERT_EQ(envLines.lines.size(), 1u);
    EXPECT_EQ(envLines.lines[0], "to env callback");
    EXPECT_EQ(envLines.owners[0], env_);
    EXPECT_EQ(dbgLines.lines.size(), 2u);
}

std::string read_all(FILE *f) {
    std::rewind(f);
    std::string s;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    return s;
}

TEST_F(Logging, DebugRoutines) {
    char target[300] = "unchanged";
    EXPECT_EQ(KXdsprintf(target, 0, "text"), 0);
    EXPECT_STREQ(target, "unchanged");
    EXPECT_EQ(KXdsprintf(target, 1, "te%s", "xt"), 4);
    EXPECT_STREQ(target, "Thread00:text");
    EXPECT_EQ(KXdsprintf(nullptr, 1, "text"), 0);

    FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(KXdfprintf(f, 1, "text"), 4);
    EXPECT_EQ(KXdfprintf(f, 0, "skipped"), 0);
    EXPECT_EQ(read_all(f), "\nThread00:text");
    std::fclose(f);

    for (const char *loc : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        std::setlocale(LC_ALL, loc);  // a missing locale leaves the current one
        f = std::tmpfile();
        EXPECT_EQ(KXprintlog(f, 1, "%s", "text"), 4);
        EXPECT_EQ(KXprintlog(f, 0, "%s", "skipped"), 0);
        std::string line = read_all(f);
        std::fclose(f);
        regex_t pattern;
        ASSERT_EQ(regcomp(&pattern,
                          "^KXdebug\\|(Sun|Mon|Tue|Wed|Thu|Fri|Sat) "
                          "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[ 0-9]{3} "
                          "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\\|text$",
                          REG_EXTENDED | REG_NOSUB),
                  0);
        EXPECT_EQ(regexec(&pattern, line.c_str(), 0, nullptr, 0), 0) << line;
        regfree(&pattern);
    }
    std::setlocale(LC_ALL, "C");

    testing::internal::CaptureStdout();
    EXPECT_EQ(KXdprintf(1, "dbg %d", 1), 5);
    EXPECT_EQ(KXdprintf(0, "never"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "dbg 1");
}

} // namespace
