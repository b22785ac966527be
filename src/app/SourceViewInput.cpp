/*
 * Finds the file's shown source in the project and either builds its colouring input, with the
 * language kind taken from the text path, or clears its directive table. An unknown file gets an
 * empty input or no change.
 */
#include "app/SourceViewInput.h"

#include "source/SourceLanguageKind.h"
#include "project/CRASourceProp.h"
#include "source/ShownSource.h"

namespace lumo {

SourceColorInput SourceColorInputFor(const CRAProject& project, const std::string& fileName)
{
    const CRASourceProp* source = FindShownSource(project, fileName);
    if (source == nullptr)
        return {};
    SourceColorInput input = ColorInputOfSource(project, *source);
    input.languageKind = LanguageKindOf(source->SourceTextPath());
    return input;
}

void DropDirectiveTable(const CRAProject& project, const std::string& fileName)
{
    if (CRASourceProp* source = FindShownSource(project, fileName))
        source->ClearInactiveDirectives();
}

}  // namespace lumo
