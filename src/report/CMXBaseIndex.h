#pragma once
// A typed array of fixed-size elements that lives in a temporary file and is
// reached through three pages of W elements. Built by appending in order,
// then read, updated and searched by 64-bit element number.
//
// Mode 0 slides the three pages as a window over consecutive page ranges
// (previous, current, next), which suits lists that scroll. Any other mode
// keeps three independent pages and replaces the least used one.

#include "report/CMXIndexBuffer.h"
#include "report/CMXIndexFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <new>
#include <string>
#include <utility>

namespace lumo {

template <IndexElement T>
class CMXBaseIndex {
public:
    static constexpr int kSlidingWindow = 0;

    virtual ~CMXBaseIndex() = default;

    // Closes and deletes any previous file and starts empty with pages of W
    // elements; false when a buffer cannot be had.
    bool Create(const std::string& name, uint64_t pageSize, int mode = kSlidingWindow)
    {
        Close();
        if (!m_writer.Create(name, pageSize))
            return false;
        try {
            for (int p = 0; p < 3; ++p)
                m_pages[p].Allocate(pageSize, static_cast<uint64_t>(p) * pageSize);
        } catch (const std::bad_alloc&) {
            Close();
            return false;
        }
        m_pageSize = pageSize;
        m_roles = {0, 1, 2};
        m_useCounts = {0, 0, 0};
        m_mode = mode;
        return true;
    }

    bool Append(const T& element) { return m_writer.Append(element); }
    // Appends in order; returns how many were appended.
    uint64_t AppendRange(const T* elements, uint64_t count) { return m_writer.AppendRange(elements, count); }
    // Appends while holding the lock (the loader thread fills an index that a
    // list reads at the same time).
    bool Append(const T& element, std::mutex* lock)
    {
        if (!lock)
            return Append(element);
        std::lock_guard guard(*lock);
        return Append(element);
    }

    bool FinishWriting() { return m_writer.FinishWriting(); }

    // Deletes the file, frees the buffers and empties the pages.
    void Close()
    {
        m_writer.Close();
        for (auto& page : m_pages)
            page.Release();
        m_pageSize = 0;
    }

    uint64_t Length() const { return m_writer.Length(); }
    uint64_t PageSize() const { return m_pageSize; }
    const std::string& FilePath() const { return m_writer.FilePath(); }
    uint64_t FileSize() const { return m_writer.FileSize(); }
    void SetTempFolder(const std::string& folder) { m_writer.SetTempFolder(folder); }
    void SetNotifier(INotifier* notifier) { m_writer.SetNotifier(notifier); }

    // Copies element n; returns the page used, or -1 beyond the data.
    int Get(uint64_t n, T& element, std::mutex* lock = nullptr)
    {
        std::unique_lock<std::mutex> guard;
        if (lock)
            guard = std::unique_lock(*lock);
        int page = Locate(n);
        if (page >= 0)
            m_pages[page].Get(n, element);
        return page;
    }

    // Copies up to count elements from n on; returns how many (fewer at
    // the end of the data). Each page is located once, not each element.
    uint64_t GetRange(uint64_t n, T* out, uint64_t count)
    {
        uint64_t copied = 0;
        while (copied < count) {
            const int page = Locate(n + copied);
            if (page < 0)
                break;
            const CMXIndexBuffer<T>& buffer = m_pages[page];
            const uint64_t offset = n + copied - buffer.First();
            const uint64_t take = std::min(count - copied, buffer.Count() - offset);
            std::copy_n(buffer.Data() + offset, take, out + copied);
            copied += take;
        }
        return copied;
    }

    // Changes element n; the page is written back when it is replaced.
    bool Set(uint64_t n, const T& element)
    {
        int page = Locate(n);
        if (page < 0)
            return false;
        m_pages[page].Set(n, element);
        if (m_writer.HoldsBlock(n / m_pageSize))
            m_writer.BlockBuffer()[n % m_pageSize] = element;
        return true;
    }

protected:
    // The page that holds element n with n valid, or -1.
    int Locate(uint64_t n)
    {
        if (m_pageSize == 0 || n >= Length())
            return -1;
        if (m_mode != kSlidingWindow)
            return LocateIndependent(n);
        CMXIndexBuffer<T>& previous = m_pages[m_roles[0]];
        if (previous.IsEmpty() ||
            (previous.Count() < m_pageSize && Length() > previous.First() + previous.Count()))
            ReloadWindow(n);
        int page;
        int position = m_pages[m_roles[1]].Position(n);
        if (position == 0)
            page = m_roles[1];
        else if (position < 0)
            page = m_pages[m_roles[0]].Position(n) == 0 ? m_roles[0] : SlideWindow(n, -1);
        else
            page = m_pages[m_roles[2]].Position(n) == 0 ? m_roles[2] : SlideWindow(n, 1);
        if (m_pages[page].Holds(n))
            return page;
        LoadPage(page, n);
        if (m_pages[page].Holds(n))
            return page;
        page = SlideWindow(n, 1);
        return m_pages[page].Holds(n) ? page : -1;
    }

    int LocateIndependent(uint64_t n)
    {
        for (int p = 0; p < 3; ++p) {
            if (m_pages[p].IsEmpty() || m_pages[p].Position(n) != 0)
                continue;
            if (!m_pages[p].Holds(n))
                LoadPage(p, n);  // loaded while the index was shorter
            if (!m_pages[p].Holds(n))
                return -1;
            ++m_useCounts[p];
            return p;
        }
        int victim = 0;
        if (m_useCounts[2] < m_useCounts[0] && m_useCounts[2] < m_useCounts[1])
            victim = 2;
        else if (m_useCounts[1] < m_useCounts[0])
            victim = 1;
        LoadPage(victim, n);
        m_useCounts[victim] = 1;
        return m_pages[victim].Holds(n) ? victim : -1;
    }

    // Previous page at n, current and next after it while they start inside
    // the index; a page not reloaded is emptied so that no block is held twice.
    void ReloadWindow(uint64_t n)
    {
        LoadPage(m_roles[0], n);
        for (int r = 1; r < 3; ++r) {
            uint64_t start = n + static_cast<uint64_t>(r) * m_pageSize;
            if (start / m_pageSize * m_pageSize < Length())
                LoadPage(m_roles[r], start);
            else
                Unload(m_roles[r]);
        }
    }

    // Moves the window so that a page holds n; returns that page.
    int SlideWindow(uint64_t n, int direction)
    {
        const uint64_t w = m_pageSize;
        const uint64_t block = n / w;
        const int previous = m_roles[0], current = m_roles[1], next = m_roles[2];
        if (direction < 0) {
            uint64_t previousBlock = m_pages[previous].First() / w;
            if (block >= 1 && block < previousBlock && previousBlock - block <= 2) {
                if (previousBlock - block == 1) {
                    m_roles = {next, previous, current};
                    LoadPage(next, n);
                } else {
                    m_roles = {next, current, previous};
                    LoadPage(current, n + w);
                    LoadPage(next, n);
                }
                return m_roles[0];
            }
        } else {
            uint64_t nextBlock = m_pages[next].First() / w;
            if (block > nextBlock && block - nextBlock <= 2) {
                if (block - nextBlock == 1) {
                    m_roles = {current, next, previous};
                    LoadPage(previous, n);
                } else {
                    m_roles = {next, current, previous};
                    LoadPage(current, n - w);
                    LoadPage(previous, n);
                }
                return m_roles[2];
            }
        }
        uint64_t start = block == 0 ? n : n - w;
        for (int r = 0; r < 3; ++r)
            LoadPage(m_roles[r], start + static_cast<uint64_t>(r) * w);
        return block == 0 ? m_roles[0] : m_roles[1];
    }

    // Loads page p with the block that holds n: from the writer's block while
    // it is being filled, else from the file. Returns 0, or -1 when the page
    // ended up empty.
    int LoadPage(int p, uint64_t n)
    {
        const uint64_t start = n / m_pageSize * m_pageSize;
        for (int q = 0; q < 3; ++q) {
            if (q != p && !m_pages[q].IsEmpty() && m_pages[q].First() == start)
                Unload(q);
        }
        WriteBack(p);
        CMXIndexBuffer<T>& page = m_pages[p];
        uint64_t count = 0;
        if (m_writer.HoldsBlock(start / m_pageSize)) {
            count = m_writer.BufferedCount();
            std::copy(m_writer.BlockBuffer(), m_writer.BlockBuffer() + count, page.Data());
        } else if (start < m_writer.WrittenElements() && m_writer.File().IsOpen()) {
            uint64_t wanted = std::min(m_pageSize, m_writer.WrittenElements() - start);
            try {
                count = m_writer.File().ReadAt(start * sizeof(T), page.Data(),
                                               static_cast<size_t>(wanted) * sizeof(T)) /
                        sizeof(T);
            } catch (const PlatformException&) {
                count = 0;  // the page stays empty
            }
        }
        page.SetContent(start, count);
        return count > 0 ? 0 : -1;
    }

    // Under the lock the report data hands in (page loads race with appends).
    int LoadPage(int p, uint64_t n, std::mutex* lock)
    {
        if (!lock)
            return LoadPage(p, n);
        std::lock_guard guard(*lock);
        return LoadPage(p, n);
    }

    // Writes a changed page back: into the writer's block while that block is
    // being filled, else into the file.
    void WriteBack(int p)
    {
        CMXIndexBuffer<T>& page = m_pages[p];
        if (!page.IsDirty())
            return;
        page.ClearDirty();
        uint64_t block = page.First() / m_pageSize;
        if (m_writer.HoldsBlock(block)) {
            uint64_t count = std::min(page.Count(), m_writer.BufferedCount());
            std::copy(page.Data(), page.Data() + count, m_writer.BlockBuffer());
            return;
        }
        if (!m_writer.File().IsOpen())
            return;
        try {
            m_writer.File().WriteAt(page.First() * sizeof(T), page.Data(),
                                    static_cast<size_t>(page.Count()) * sizeof(T));
        } catch (const PlatformException&) {
            page.SetContent(page.First(), 0);
        }
    }

    void Unload(int p)
    {
        WriteBack(p);
        m_pages[p].SetContent(m_pages[p].First(), 0);
    }

    CMXIndexFile<T> m_writer;
    std::array<CMXIndexBuffer<T>, 3> m_pages;
    std::array<int, 3> m_roles{0, 1, 2};  // previous, current, next
    std::array<uint64_t, 3> m_useCounts{};
    uint64_t m_pageSize = 0;
    int m_mode = kSlidingWindow;
};

}  // namespace lumo
