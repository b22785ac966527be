// The report catalogue of a test environment (".ddt"), read as the report
// selection reads it.

#include "FuzzSupport.h"

#include "platform/Exceptions.h"
#include "project/CRAReportMgr.h"

using namespace lumo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::ScratchSubfolder("catalogue");
    fuzz::WriteInput(folder + "/fuzz.ddt", data, size);
    CRAReportMgr catalogue;
    try {
        std::vector<CatalogueRow> rows = catalogue.OpenForSelection(folder, "fuzz");
        for (size_t k = 0; k < std::min(rows.size(), catalogue.Count()); ++k)
            (void)catalogue.Entry(k).path;
    } catch (const PlatformException&) {
    }
    return 0;
}
