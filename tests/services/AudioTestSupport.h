#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/Audio.h"
#include "engine/Preferences.h"
#include "engine/Scheduler.h"
#include "engine/headless/HeadlessAudio.h"
#include "services/AudioManager.h"

namespace com::ostrune::fennicrest::testing {

// A fresh audio manager over a recording backend; sounds last one second of the scheduler's
// real time unless a test sets otherwise. Time moves only when the test steps frames.
class AudioFixture : public ::testing::Test {
  protected:
    static constexpr double Frame = 1.0 / 60.0;

    void SetUp() override {
        Scheduler::Instance().StopAll();
        Scheduler::Instance().SetTimeScale(1);
        auto audio = std::make_unique<HeadlessAudio>(&Scheduler::Instance());
        audio_ = audio.get();
        Audio::SetBackend(std::move(audio));
        Preferences::Instance().SetInt("SoundsOn", 1);
        Preferences::Instance().SetInt("MusicOn", 1);
        AudioManager::Reset();
        AudioManager::Instance().Initialize();
    }
    void TearDown() override {
        AudioManager::Reset();
        Scheduler::Instance().StopAll();
        Scheduler::Instance().SetTimeScale(1);
        Audio::SetBackend(nullptr);
        Preferences::Instance().SetInt("SoundsOn", 1);
        Preferences::Instance().SetInt("MusicOn", 1);
    }

    AudioManager& Manager() { return AudioManager::Instance(); }
    HeadlessAudio& Backend() { return *audio_; }
    // Steps frames until `seconds` of scaled time have passed.
    void Advance(double seconds) {
        auto& scheduler = Scheduler::Instance();
        double end = scheduler.ScaledTime() + seconds;
        while (!Scheduler::Reached(scheduler.ScaledTime(), end)) scheduler.Advance(Frame);
    }
    float MusicVolume() { return Backend().ChannelVolume(Manager().MusicChannel()); }

  private:
    HeadlessAudio* audio_ = nullptr;
};

}  // namespace com::ostrune::fennicrest::testing
