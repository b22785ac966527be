#pragma once
// The append side of an index: elements are collected in a block of W and
// each full block is written to the temporary file, which is created with the
// first block. Elements must be appended in order.

#include "report/IndexElement.h"
#include "report/IndexTempFile.h"
#include "platform/Exceptions.h"
#include "platform/INotifier.h"
#include "platform/ResourceTexts.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace lumo {

inline constexpr int kTextIndexFileError = 20177;
// No index buffer may exceed 4 GiB.
inline constexpr uint64_t kMaxIndexBufferBytes = 4ull << 30;

template <IndexElement T>
class CMXIndexFile {
public:
    // Deletes a previous file and starts empty with blocks of W elements;
    // false when the block buffer cannot be had.
    bool Create(const std::string& name, uint64_t blockSize)
    {
        Close();
        if (blockSize == 0 || blockSize > kMaxIndexBufferBytes / sizeof(T))
            return false;
        try {
            m_block.assign(static_cast<size_t>(blockSize), T{});
        } catch (const std::bad_alloc&) {
            return false;
        }
        m_name = name;
        m_blockSize = blockSize;
        return true;
    }

    bool Append(const T& element)
    {
        if (!MakeRoom())
            return false;
        m_block[static_cast<size_t>(m_buffered++)] = element;
        ++m_count;
        return true;
    }

    // Appends count elements copied a block at a time; returns how many
    // were appended (fewer when a block could not be written).
    uint64_t AppendRange(const T* elements, uint64_t count)
    {
        uint64_t appended = 0;
        while (appended < count && MakeRoom()) {
            const uint64_t take = std::min(count - appended, m_blockSize - m_buffered);
            std::copy_n(elements + appended, take, m_block.data() + m_buffered);
            m_buffered += take;
            m_count += take;
            appended += take;
        }
        return appended;
    }

    // Writes the partly filled last block and frees the block buffer.
    bool FinishWriting()
    {
        if (m_block.empty())
            return true;
        if (m_buffered > 0 && !WriteBlock(m_buffered))
            return false;
        m_written = m_count;
        m_buffered = 0;
        m_block.clear();
        m_block.shrink_to_fit();
        return true;
    }

    // Deletes the file and forgets every element.
    void Close()
    {
        m_file.Remove();
        m_block.clear();
        m_block.shrink_to_fit();
        m_buffered = 0;
        m_count = 0;
        m_blocksWritten = 0;
        m_written = 0;
    }

    uint64_t Length() const { return m_count; }
    uint64_t BlockSize() const { return m_blockSize; }
    uint64_t BlocksWritten() const { return m_blocksWritten; }
    // Elements that are in the file.
    uint64_t WrittenElements() const { return m_written; }
    // True while block number b is the one being filled.
    bool HoldsBlock(uint64_t block) const { return !m_block.empty() && block == m_blocksWritten; }
    uint64_t BufferedCount() const { return m_buffered; }
    T* BlockBuffer() { return m_block.data(); }
    const std::string& Name() const { return m_name; }
    const std::string& FilePath() const { return m_file.Path(); }
    uint64_t FileSize() const { return m_file.Size(); }
    IndexTempFile& File() { return m_file; }

    void SetTempFolder(const std::string& folder) { m_folder = folder; }
    void SetNotifier(INotifier* notifier) { m_notifier = notifier; }

private:
    // Room for one more element: writes the block out when it is full; false
    // when finished, never created or the block could not be written.
    bool MakeRoom()
    {
        if (m_block.empty())
            return false;
        if (m_buffered < m_blockSize)
            return true;
        if (!WriteBlock(m_buffered))
            return false;
        ++m_blocksWritten;
        m_buffered = 0;
        return true;
    }

    bool WriteBlock(uint64_t elements)
    {
        try {
            if (!m_file.IsOpen())
                m_file.Create(m_folder, m_name);
            m_file.WriteAt(m_blocksWritten * m_blockSize * sizeof(T), m_block.data(),
                           static_cast<size_t>(elements) * sizeof(T));
        } catch (const PlatformException& error) {
            if (m_notifier)
                m_notifier->Message(ResFormat(kTextIndexFileError, {error.what()}));
            return false;
        }
        m_written = m_blocksWritten * m_blockSize + elements;
        return true;
    }

    std::string m_name;
    std::string m_folder;  // empty: the program's "LocalTemp" folder
    INotifier* m_notifier = nullptr;
    IndexTempFile m_file;
    uint64_t m_blockSize = 0;
    std::vector<T> m_block;
    uint64_t m_buffered = 0;
    uint64_t m_count = 0;
    uint64_t m_blocksWritten = 0;
    uint64_t m_written = 0;
};

}  // namespace lumo
