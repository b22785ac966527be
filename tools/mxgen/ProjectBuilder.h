#pragma once
// Builds small projects for tests and demos in a few lines and writes the
// project file, each environment folder with its environment file, its
// catalogue, its source copies and its (empty) report folders.
//
//   ProjectBuilder builder;
//   EnvBuilder& env = builder.AddEnvironment("envA");
//   SourceBuilder& src = env.AddSource("src\\main.c", "int main(void) {}\n");
//   FunctionBuilder& f = src.AddFunction("main", 1);
//   f.AddStep(0x0020);                 // FuncIn
//   f.AddStep(0x0040, 2);              // FuncOut two lines further
//   env.AddReport("run1", 1700000000, "first run");
//   builder.Write(tempDir);
//
// Source numbers are 16, 32, 48, ... (the source number in the upper bits of
// the key's low word) and keys 0x80000000 | number, which compose the same
// under the default mask and the mask of layout codes 0 to 4.

#include "mxgen/FilterFileWriter.h"
#include "mxgen/ProjectModel.h"

#include <deque>
#include <string>
#include <vector>

namespace mxgen {

class FunctionBuilder {
public:
    FunctionBuilder(uint32_t key, int32_t index, std::string name, int32_t firstLine, uint16_t* nextStepNumber);

    // Appends a step with the next step number of the source; the reference stays valid.
    GenStep& AddStep(uint16_t flagWord, int32_t lineOffset = 0);
    // A decision step (statement kind 9) with its decision data.
    GenStep& AddDecision(const GenDecision& decision, uint16_t extraFlags = 0, int32_t lineOffset = 0);
    GenFunction& Data() { return m_data; }
    GenFunctionRef Ref() const { return {m_data.key, m_index}; }
    GenStepRef RefOf(const GenStep& step) const { return {m_data.key, step.number}; }
    // The record: the function's data with its steps.
    GenFunction Build() const;

private:
    GenFunction m_data;
    int32_t m_index;
    uint16_t* m_nextStepNumber;
    std::deque<GenStep> m_steps;
};

class SourceBuilder {
public:
    SourceBuilder(int32_t number, std::string storedPath, std::string text);
    FunctionBuilder& AddFunction(const std::string& name, int32_t firstLine = 1);
    GenSource& Data() { return m_data; }
    const GenSource& Data() const { return m_data; }
    uint32_t Key() const { return m_data.key; }
    int32_t Number() const { return m_number; }
    const std::string& Text() const { return m_text; }
    const std::deque<FunctionBuilder>& Functions() const { return m_functions; }

private:
    GenSource m_data;
    int32_t m_number;
    std::string m_text;
    uint16_t m_nextStepNumber = 1;
    std::deque<FunctionBuilder> m_functions;
};

class EnvBuilder {
public:
    explicit EnvBuilder(std::string name);
    // A relative path lives below the project folder; one with a drive is
    // only copied into the environment ("src\abs").
    SourceBuilder& AddSource(const std::string& storedPath, const std::string& text = std::string());
    GenModule& Root() { return m_data.root; }
    GenModule& AddModule(const std::string& name);
    // A report folder in the environment folder (created unless asked not to).
    void AddReport(const std::string& name, int64_t firstTime, const std::string& comment = std::string(),
                   bool createFolder = true);
    // The profile's own settings; its functions and source list come from the sources.
    GenProfile& Profile() { return m_profile; }
    void SetFilters(std::vector<GenFilter> filters, int32_t current = 0);
    GenEnvironment& Data() { return m_data; }
    const std::string& Name() const { return m_data.name; }

    // The environment's record data (reports with paths relative to its folder).
    GenEnvironment Build() const;

private:
    friend class ProjectBuilder;
    GenEnvironment m_data;
    GenProfile m_profile;
    std::deque<SourceBuilder> m_sources;
    std::deque<GenModule> m_modules;
    struct Report {
        std::string name;
        int64_t time;
        std::string comment;
        bool create;
    };
    std::vector<Report> m_reports;
};

class ProjectBuilder {
public:
    explicit ProjectBuilder(int version = 229);
    GenProject& Data() { return m_project; }
    EnvBuilder& AddEnvironment(const std::string& name);
    // Whether the project file's body carries the environments too (it always lists them).
    void SetEnvironmentsInBody(bool inBody) { m_inBody = inBody; }

    struct Output {
        std::string projectFile;
        std::vector<std::string> environmentFolders;
        std::vector<std::string> environmentFiles;
    };
    // Writes everything below folder (created when missing).
    Output Write(const std::string& folder, const std::string& fileName = "project.prj");

private:
    GenProject m_project;
    std::deque<EnvBuilder> m_envs;
    bool m_inBody = true;
};

// The environment file extension of a project kind tag.
std::string EnvironmentExtension(const std::string& kindTag);

}  // namespace mxgen
