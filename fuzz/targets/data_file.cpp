// Data files of a report: the header and records of "AS00000000.DAT" (and of
// "AS00000001.DAT" when the input holds a second header signature at a
// record boundary), opened as the program opens a report (file list, header
// checks, time index, loader), then rows rendered and times searched.

#include "FuzzSupport.h"

#include "app/CLumoReport.h"
#include "platform/Exceptions.h"
#include "report/CMXReportDataMgr.h"
#include "report/DataFileHeaderLayout.h"
#include "report/RecordText.h"
#include "report/ReportDataTextSource.h"

#include <cstring>
#include <filesystem>

using namespace lumo;

namespace {

constexpr uint64_t kRowsRendered = 512;

// Where a second data file starts: a signature at a record boundary after
// the first header; the size when there is none.
size_t SecondFileStart(const uint8_t* data, size_t size)
{
    const size_t signature = sizeof kDataFileSignature - 1;
    for (size_t at = kDataFileHeaderSize; at + signature <= size; at += kRecordSize)
        if (std::memcmp(data + at, kDataFileSignature, signature) == 0)
            return at;
    return size;
}

void RenderRows(CMXReportDataMgr& mgr, CRAProject& project)
{
    ReportDataTextSource source(mgr);
    CRecordText text(project, mgr.Data().Header(), source);
    const uint64_t rows = std::min<uint64_t>(mgr.Data().RowCount(), kRowsRendered);
    for (uint64_t row = 0; row < rows; ++row) {
        std::optional<RecordNumber> record = mgr.Data().RowToRecord(RowNumber(row));
        RecordRow r;
        r.row = RowNumber(row);
        if (!record || !mgr.Data().ReadRecord(*record, r.bytes))
            break;
        r.record = *record;
        text.SetStepTracerList(row % 2 == 1);
        text.Texts(fuzz::AllColumnKinds(), r);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Demo& demo = fuzz::TheDemo();
    static const std::string folder = fuzz::ScratchSubfolder("data/Run");
    static const std::string temp = fuzz::ScratchSubfolder("data-temp");
    std::filesystem::remove(folder + "/AS00000001.DAT");
    const size_t second = SecondFileStart(data, size);
    fuzz::WriteInput(folder + "/AS00000000.DAT", data, second);
    if (second < size)
        fuzz::WriteInput(folder + "/AS00000001.DAT", data + second, size - second);

    ReportOpenOptions options;
    options.indexTempFolder = temp;
    CMXReportDataMgr mgr;
    CRAProject& project = demo.report->Project();
    if (mgr.Open(folder, &project, options)) {
        RenderRows(mgr, project);
        for (uint64_t time : {uint64_t(0), uint64_t(1000), uint64_t(1) << 47})
            mgr.Data().FindRecordByTime(time, time != 0);
    }
    mgr.Close();
    return 0;
}
