/*
 * Loads an archive text into the process-wide archive and reports what became of it. A text that
 * loads with a run in progress is also resumed in a real session on headless screens and played
 * for the given number of spins. The report is filled before that, so it describes the archive as
 * loaded, and a failed resume then turns the result into a lost run. The archive is shut down
 * before and after, so one the caller had set up does not survive the check.
 */
#include "app/sim/ArchiveCheck.h"

#include <memory>

#include "core/GameSession.h"
#include "core/HeadlessScreens.h"
#include "engine/Preferences.h"
#include "engine/Scheduler.h"
#include "save/ArchiveManager.h"

namespace com::ostrune::fennicrest {

namespace {

using Outcome = ArchiveManager::LoadOutcome;

// Frames a resumed loop may take to reach its first saved step; headless screens answer at once.
constexpr int MaxResumeFrames = 10000;

// The stored run, resumed on headless screens: empty when it plays, else why it does not.
std::string ResumeStoredRun(int spins) {
    Scheduler& scheduler = Scheduler::Instance();
    // Routines and an error left by earlier work would otherwise be taken for those of this run.
    scheduler.StopAll();
    scheduler.ClearLastError();
    Preferences::Instance().SetInt("ShowAnimation", 0);
    HeadlessScreens screens;
    screens.Install();
    std::string failure;
    {
        GameSession session;
        session.Start();
        int pressed = 0;
        for (int frame = 0; frame < MaxResumeFrames; ++frame) {
            // Checked on every frame, as a resume that changes the outcome must end the loop too.
            if (ArchiveManager::LastLoadOutcome() != Outcome::Loaded) break;
            if (scheduler.LastError() || scheduler.Idle()) break;
            if (session.Controller.WaitingForSpin()) {
                // Stops at the wait after the last press, so that spin is played out: with 2
                // spins, the third wait ends the loop. With 0, the first wait or the first saved
                // step is enough.
                if (pressed == spins) break;
                session.Controller.Spin();
                ++pressed;
            } else if (spins == 0 && session.Controller.StepSaves() > 0) {
                break;
            }
            scheduler.Advance(1.0 / 60.0);
        }
        if (ArchiveManager::LastLoadOutcome() != Outcome::Loaded)
            failure = ArchiveManager::LastLoadError();
        else if (auto& error = scheduler.LastError())
            failure = error->Message;
        else if (session.Controller.StepSaves() == 0 && !session.Controller.WaitingForSpin())
            failure = "the resumed run did not reach its next step";
        // Stops the routines while the session they work on still exists; it is destroyed at the
        // end of this block.
        scheduler.StopAll();
    }
    // Only now, since the message has been copied out of the error.
    scheduler.ClearLastError();
    return failure;
}

}  // namespace

ArchiveCheck ArchiveCheck::Run(const std::string& text, int spins) {
    ArchiveCheck check;
    ArchiveManager::Shutdown();
    ArchiveManager::InitializeFromText(text);
    Outcome outcome = ArchiveManager::LastLoadOutcome();
    check.error = ArchiveManager::LastLoadError();
    const auto& ar = ArchiveManager::Archive();
    bool playing = ar.playing;
    if (outcome == Outcome::Loaded || outcome == Outcome::RunDropped) {
        check.report["version"] = ar.arVer;
        check.report["level"] = ar.level;
        check.report["playing"] = ar.playing;
        check.report["unlock"] = ar.unlockLevels;
        check.report["booked"] = ar.bookedSymbols.size();
    }
    switch (outcome) {
        case Outcome::Loaded:
            check.result = "loaded";
            break;
        case Outcome::OtherVersion:
            check.result = "other-version";
            break;
        case Outcome::RunDropped:
            check.result = "run-lost";
            break;
        default:
            check.result = "fresh";
            // An error from the load is kept; the text is given only when there is none.
            if (check.error.empty()) check.error = "the archive is empty";
            break;
    }
    if (outcome == Outcome::Loaded && playing) {
        std::string failure = ResumeStoredRun(spins);
        if (!failure.empty()) {
            check.result = "run-lost";
            check.error = failure;
            // Overrides the true noted after the load, as the run cannot be continued.
            check.report["playing"] = false;
        }
    }
    ArchiveManager::Shutdown();
    return check;
}

}  // namespace com::ostrune::fennicrest
