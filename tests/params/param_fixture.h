// An environment and a model for the parameter tests.
#pragma once

#include "env/env.h"
#include "model/model.h"

#include <gtest/gtest.h>

struct ParamFixture : testing::Test {
    KXenv env = nullptr;
    KXmodel model = nullptr;
    void SetUp() override {
        int err = -1;
        env = KXcreateEnv(&err, nullptr);
        ASSERT_NE(env, nullptr);
        ASSERT_EQ(err, 0);
        model = KXcreateModel(env, &err);
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(err, 0);
    }
    void TearDown() override {
        if (model) KXdeleteModel(&model);
        if (env) KXdeleteEnv(&env);
    }
    KXmodel new_model() {
        int err = -1;
        KXmodel m = KXcreateModel(env, &err);
        EXPECT_EQ(err, 0);
        return m;
    }
};
