/*
 * Streams the records of all data files in order from a given record, reading blocks of up to
 * kBlockRecords into a reused buffer. The constructor finds the file and offset of the start
 * record. Next hands out buffered records and calls Fill when they run out; Fill opens files as it
 * reaches them and keeps one handle open. A file that ends early or fails to read is left for the
 * next one, and the first error message is kept.
 */
#include "report/ReportRecordStream.h"

#include "report/CReportSharedBase.h"
#include "report/DataFileHeaderLayout.h"
#include "platform/Exceptions.h"

#include <algorithm>

namespace lumo {

ReportRecordStream::ReportRecordStream(CReportSharedBase& data, RecordNumber from)
    : m_files(data.FileEntries())
{
    if (!m_files.empty())
        m_total = m_files.back().first.Value() + m_files.back().recordCount;
    // Example: with files of 100 records from 0 and 50 records from 100, a start at 120 begins in
    // the second file at index 20.
    while (m_file < m_files.size() && from.Value() >= m_files[m_file].first.Value() + m_files[m_file].recordCount)
        ++m_file;
    if (m_file < m_files.size())
        m_inFile = from.Value() - m_files[m_file].first.Value();
}

bool ReportRecordStream::Next(MXRecord& record, RecordNumber& number)
{
    if (m_pos >= m_valid && !Fill())
        return false;
    record = m_block[m_pos];
    number = RecordNumber(m_blockFirst + m_pos);
    ++m_pos;
    return true;
}

bool ReportRecordStream::Fill()
{
    while (m_file < m_files.size()) {
        const DataFileEntry& entry = m_files[m_file];
        if (m_inFile < entry.recordCount) {
            size_t wanted = static_cast<size_t>(std::min<uint64_t>(kBlockRecords, entry.recordCount - m_inFile));
            // The buffer only grows; m_valid, not its size, says how many records are current.
            m_block.resize(std::max(m_block.size(), wanted));
            size_t got = 0;
            try {
                if (m_handleFile != m_file) {
                    m_handle = DataFile(entry.path);
                    m_handle.AdviseSequential();
                    m_handleFile = m_file;
                }
                got = m_handle.ReadAt(kDataFileHeaderSize + m_inFile * kRecordSize, m_block.data(),
                                      wanted * kRecordSize) /
                      kRecordSize;
            } catch (const FileException& error) {
                // Only the first failure is kept.
                if (m_readError.empty())
                    m_readError = error.what();
                got = 0;
            }
            if (got > 0) {
                m_blockFirst = entry.first.Value() + m_inFile;
                m_inFile += got;
                m_pos = 0;
                m_valid = got;
                return true;
            }
        }
        ++m_file;
        m_inFile = 0;
    }
    return false;
}

}  // namespace lumo
