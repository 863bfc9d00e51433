#pragma once
#include <gtest/gtest.h>

#include "engine/Scheduler.h"
#include "engine/headless/HeadlessApp.h"

namespace com::ostrune::fennicrest::testing {

// Steps frames of `dt` until `done` holds; false when `maxFrames` pass first or a routine
// failed (reported). `eachFrame` runs after every frame, for tests that watch the way there.
template <class Done, class EachFrame>
bool StepUntil(HeadlessApp& app, Done done, int maxFrames, double dt, EachFrame eachFrame) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        app.Step(1, dt);
        eachFrame();
        if (auto& error = Scheduler::Instance().LastError()) {
            ADD_FAILURE() << error->Routine << ": " << error->Message;
            return false;
        }
    }
    return done();
}

template <class Done>
bool StepUntil(HeadlessApp& app, Done done, int maxFrames, double dt) {
    return StepUntil(app, done, maxFrames, dt, [] {});
}

}  // namespace com::ostrune::fennicrest::testing
