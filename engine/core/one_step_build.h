// A scene build done in one step by a function: for scenes made in code (tests, tools).
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/core/engine.h"

namespace ws {

class OneStepBuild final : public SceneBuild {
public:
    explicit OneStepBuild(std::function<void()> build) : build_(std::move(build)) {}
    float Advance() override {
        if (build_) std::exchange(build_, nullptr)();
        return 1.0f;
    }
    const std::string& error() const override { return error_; }

private:
    std::function<void()> build_;
    std::string error_;
};

}  // namespace ws
