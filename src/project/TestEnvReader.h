#pragma once
// Readers of a test environment: its record inside the project file and the
// environment file of a report's own project.

#include "project/ReadContext.h"

#include <string>

namespace lumo {

class CRADynamicModule;
class CRAFuncChain;
class CRATestEnv;

enum class EnvFileStatus { kComplete, kFailed, kNoProfile };

class TestEnvReader {
public:
    TestEnvReader(const ReadContext& ctx, CRATestEnv& env) : m_ctx(ctx), m_env(env) {}

    // The environment record of the project file. The environment must
    // already belong to the project.
    void ReadProjectRecord();

    // The environment file after its stamp (the context's version is the
    // stamp minus 10000). kFailed or kNoProfile, with the reason, when the
    // file does not make a complete environment; archive and user errors are
    // thrown.
    EnvFileStatus ReadEnvironmentFile(const std::string& envFolder, std::string& whyNot);

private:
    void ReadProfiles();
    void ReadModules();
    void BindModuleIds();
    void ReadDynamicModules();
    void ReadDynamicModule(CRADynamicModule& module);
    void ReadCallChain(CRAFuncChain& chain, CRADynamicModule& module, int depth);
    void ReadFilterManager();
    void ReadAnalogMonitorData();
    void ReadClassTable();

    const ReadContext& m_ctx;
    CRATestEnv& m_env;
};

}  // namespace lumo
