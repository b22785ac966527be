// Marks beside a report: the input read as "<name>.mk2" and as "<name>.mrk"
// against the demo report's records (placing the marks on records on first
// open and writing them back, as opening a report does), then every mark's
// text and type looked up.

#include "FuzzSupport.h"

#include "app/CLumoReport.h"
#include "report/CMXReportDataMgr.h"
#include "report/CMarkData.h"

using namespace lumo;

namespace {

void LoadAndLookUp(const std::string& folder, CReportSharedBase& data)
{
    CMarkData marks;
    std::string problem;
    marks.Load(folder, data, nullptr, problem);
    for (int64_t record : marks.Records()) {
        const RecordNumber number(static_cast<uint64_t>(record));
        marks.MarkText(number);
        marks.MarkOption(number);
    }
    for (uint64_t record = 0; record < 8; ++record)
        marks.MarkText(RecordNumber(record));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Demo& demo = fuzz::TheDemo();
    static const std::string mk2Folder = fuzz::ScratchSubfolder("marks/mk2/Run");
    static const std::string mrkFolder = fuzz::ScratchSubfolder("marks/mrk/Run");
    CReportSharedBase& report = demo.report->ReportData()->Data();
    fuzz::WriteInput(mk2Folder + "/Run.mk2", data, size);
    LoadAndLookUp(mk2Folder, report);
    fuzz::WriteInput(mrkFolder + "/Run.mrk", data, size);
    LoadAndLookUp(mrkFolder, report);
    return 0;
}
