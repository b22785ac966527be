#pragma once
// Readers of the source record in its two forms (project file and
// environment file) and the check of the source files on disk.

#include "project/ReadContext.h"

#include <string>

namespace lumo {

class CRASourceProp;
class CRATestEnv;

class SourceRecordReader {
public:
    explicit SourceRecordReader(const ReadContext& ctx) : m_ctx(ctx) {}

    // The project form, including the source's function list.
    void ReadProjectForm(CRASourceProp& source, CRATestEnv& env);
    // The environment-file form (the function list comes later in that file).
    // The source text path becomes the environment's copy of the text.
    void ReadEnvironmentForm(CRASourceProp& source, const std::string& envFolder);

    // Puts the source on the project's lists of missing sources, changed
    // sources and changed second files, as the files on disk say.
    static void CheckFiles(CRASourceProp& source, CRAProject& project);

private:
    void ReadCheckState(CRASourceProp& source, int boolBefore);
    void ReadEncodingWords(CRASourceProp& source);
    void ReadSettingsRecords(CRASourceProp& source);
    void ReadEncodingRecords(CRASourceProp& source);

    const ReadContext& m_ctx;
};

}  // namespace lumo
