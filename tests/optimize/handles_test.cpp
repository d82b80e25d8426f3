// Log routines and host handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/model.h"

namespace {

std::vector<std::string> g_model_lines, g_debug_lines;
void model_line(KXmodel, const char *line, void *) { g_model_lines.emplace_back(line); }
void debug_line(KXenv, const char *line, void *) { g_debug_lines.emplace_back(line); }
int progress(KXmodel, int, void *) { return 0; }

struct Handles : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr, child = nullptr;
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        m = KXcreateModel(env, &err);
        child = KXcreateModel(env, &err);
        child->parent = m;
        g_model_lines.clear();
        g_debug_lines.clear();
    }
    void TearDown() override
    {
        child->parent = nullptr;
        KXdeleteModel(&child);
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
};

TEST_F(Handles, LogRoutines)
{
    int ud = 0;
    ASSERT_EQ(KXsetModelLogfunc(m, model_line, &ud), 0);
    KXlogmod(m, 1, "\nline %d", 1);
    ASSERT_EQ(KXsetModelLogfunc(m, nullptr, &ud), 0);
    KXlogmod(m, 1, "\nline %d", 2);
    EXPECT_EQ(g_model_lines, (std::vector<std::string>{"\nline 1"}));

    ASSERT_EQ(KXsetDbgLogfunc(debug_line, &ud), 0);
    EXPECT_EQ(KXsetDbgLogfunc(nullptr, &ud), KXERR_ILLEGAL_NULL_POINTER);
    KXlogenv(env, 1, "\nenv line");  // no routine of its own: the debug routine
    EXPECT_EQ(g_debug_lines, (std::vector<std::string>{"\nenv line"}));
    ASSERT_EQ(KXsetEnvLogfunc(env, debug_line, nullptr), 0);
    EXPECT_EQ(KXgetObjHandle(env, 0, -11), nullptr);
}

TEST_F(Handles, HandleTables)
{
    int a = 1, b = 2;
    void *pa = &a, *pb = &b, *out = nullptr;
    EXPECT_EQ(KXsetJavaHandle(m, 1, 100, &pa), KXERR_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(KXsetJavaHandle(m, 1, 99, &pa), 0);
    EXPECT_EQ(KXsetJavaHandle(m, 7, 1, &pa), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXgetJavaHandle(env, 0, 5, &out), KXERR_INFO_NOT_AVAILABLE);  // no table yet
    ASSERT_EQ(KXsetJavaHandle(env, 0, 4, &pa), 0);
    out = pb;
    EXPECT_EQ(KXgetJavaHandle(env, 0, 5, &out), 0);  // unset entry: null with 0
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(KXgetJavaHandle(m, 1, 5, &out), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXgetJavaHandle(m, 7, 5, &out), KXERR_INFO_NOT_AVAILABLE);
    // Through a derived model the parent's table is used, both ways.
    ASSERT_EQ(KXsetJavaHandle(child, 1, 3, &pb), 0);
    ASSERT_EQ(KXgetJavaHandle(m, 1, 3, &out), 0);
    EXPECT_EQ(out, pb);
    ASSERT_EQ(KXgetJavaHandle(child, 1, 99, &out), 0);
    EXPECT_EQ(out, pa);
    // A null object writes the process-wide table and still reports 2010.
    EXPECT_EQ(KXsetJavaHandle(nullptr, 1, 7, &pa), KXERR_ILLEGAL_NULL_POINTER);
    out = nullptr;
    EXPECT_EQ(KXgetJavaHandle(nullptr, 1, 7, &out), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(out, pa);
}

TEST_F(Handles, NamedHandlesAndCallbackPointers)
{
    void *h1 = reinterpret_cast<void *>(0x10), *out = reinterpret_cast<void *>(0x99);
    EXPECT_EQ(KXgetModelJavaHandles(m, &out, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr),
              KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(out, reinterpret_cast<void *>(0x99));
    ASSERT_EQ(KXsetModelJavaHandles(child, nullptr, nullptr, &h1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr),
              0);
    ASSERT_EQ(KXgetModelJavaHandles(m, nullptr, nullptr, &out, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(out, h1);

    int ud = 0;
    ASSERT_EQ(KXsetCallback(m, progress, &ud), 0);
    EXPECT_EQ(KXgetObjHandle(env, 0, -1), nullptr);
    EXPECT_EQ(KXgetObjHandle(m, 1, -3), reinterpret_cast<void *>(&progress));
    EXPECT_EQ(KXgetObjHandle(m, 1, -13), &ud);
    EXPECT_EQ(KXgetObjHandle(child, 1, -13), &ud);
    EXPECT_EQ(KXgetObjHandle(nullptr, 1, -3), nullptr);
}

}  // namespace
