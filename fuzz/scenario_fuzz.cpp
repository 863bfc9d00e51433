// A scenario file of the simulator's "spin" command, parsed and, when it is one, played for up
// to two spins on the shipped tables.
#include <algorithm>
#include <stdexcept>

#include "FuzzSupport.h"
#include "app/sim/ScenarioFile.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "save/ArchiveManager.h"

using namespace com::ostrune::fennicrest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    try {
        ScenarioFile file = ScenarioFile::Parse(fuzz::Text(data, size));
        file.Check();
        ArchiveManager::Shutdown();
        ArchiveManager::Initialize(std::nullopt);
        EngineRandom::Instance().Seed(file.seed);
        Scheduler::Instance().StopAll();
        SpinScenario scenario;
        file.Start(scenario);
        for (int n = 1; n <= std::min(file.spins, 2); ++n) {
            file.PlaySpin(scenario, n);
            scenario.Report(n);
        }
    } catch (const std::runtime_error&) {
    }
    Scheduler::Instance().StopAll();
    Scheduler::Instance().ClearLastError();
    return 0;
}
