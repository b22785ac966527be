// A time index file (".ttd"): read, checked against the demo report's data
// files and, when it fits them, searched by time.

#include "FuzzSupport.h"

#include "platform/Exceptions.h"
#include "report/ReportFileSet.h"
#include "report/ReportTimeIndex.h"
#include "report/TimeIndexFile.h"

using namespace lumo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Demo& demo = fuzz::TheDemo();
    static const std::string path = fuzz::ScratchSubfolder("time") + "/Run.ttd";
    fuzz::WriteInput(path, data, size);
    std::vector<CMXReportTimeIndexItem> items;
    try {
        items = ReadTimeIndexFile(path);
    } catch (const PlatformException&) {
        return 0;
    }
    static ReportFileSet files;
    if (files.FileCount() == 0)
        files.OpenFolder(demo.reportFolder, true, nullptr);
    if (!TimeIndexFitsFiles(items, files))
        return 0;
    ReportTimeIndex index;
    index.SetItems(items);
    for (const CMXReportTimeIndexItem& item : items) {
        index.FindRecordByTime(files, item.time, true);
        index.FindRecordByTime(files, item.time + 1, false);
    }
    index.FindRecordByTime(files, 0, true);
    return 0;
}
