#pragma once
// Reads the records of a report front to back, across its data files, from
// any record on, in blocks of about 1 MiB. Independent of the report data's
// record buffers, so a pass over the whole report disturbs no list.

#include "report/DataFile.h"
#include "report/RecordNumber.h"
#include "report/ReportFileSet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

class CReportSharedBase;

class ReportRecordStream {
public:
    static constexpr size_t kBlockRecords = 65536;

    explicit ReportRecordStream(CReportSharedBase& data, RecordNumber from = RecordNumber());

    // The next record with its number; false at the end of the report (or
    // where a file ends before its record count or cannot be read: the
    // stream then goes on with the next file).
    bool Next(MXRecord& record, RecordNumber& number);
    // The record with the number, found by reading on from the stream's
    // place (whole blocks are skipped, records are not copied); the stream
    // then stands at that record, so Next returns it and the same number is
    // found again. Null when the number lies before that place, past the end
    // or in a part of a file the stream could not read: the caller then reads
    // it through the report data. The record stays valid until the stream
    // moves on to another block.
    const MXRecord* Seek(RecordNumber number)
    {
        const uint64_t n = number.Value();
        while (m_pos >= m_valid || n >= m_blockFirst + m_valid) {
            if (!Fill())
                return nullptr;
        }
        if (n < m_blockFirst + m_pos)
            return nullptr;
        m_pos = static_cast<size_t>(n - m_blockFirst);
        return &m_block[m_pos];
    }
    uint64_t TotalRecords() const { return m_total; }
    // Why a file could not be opened or read; empty while none failed.
    const std::string& ReadError() const { return m_readError; }

private:
    bool Fill();

    std::vector<DataFileEntry> m_files;
    uint64_t m_total = 0;
    size_t m_file = 0;
    uint64_t m_inFile = 0;  // index within the file of the next record to read into the block
    DataFile m_handle;
    size_t m_handleFile = SIZE_MAX;
    std::vector<MXRecord> m_block;
    size_t m_pos = 0;
    size_t m_valid = 0;
    uint64_t m_blockFirst = 0;  // global number of m_block[0]
    std::string m_readError;
};

}  // namespace lumo
