#pragma once
// The bins of a graph drawn from time-stamped samples (events, variable
// values, monitor data): a ring of n bins of width w time-stamp units, each
// keeping the minimum, maximum and last value and the first and last record
// that fell into it. Samples come in time order; a sample that skips bins
// fills them with the previous bin's last value, so a graph shows a level
// where nothing changed.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumo {

template <typename V>
struct GraphBin {
    bool used = false;
    V minimum{};
    V last{};
    V maximum{};
    V firstRecord{};
    V lastRecord{};
};

template <typename V>
class GraphBins {
public:
    explicit GraphBins(size_t maxBins) : m_maxBins(maxBins) {}

    // Starts with n bins (at most the maximum) of width w; the first bin is
    // the one that holds the start time.
    void Start(uint64_t startTime, size_t count, double width)
    {
        count = count == 0 ? 1 : (count > m_maxBins ? m_maxBins : count);
        m_bins.assign(count, GraphBin<V>{});
        m_width = width > 0 ? width : 1.0;
        m_position = PositionOf(startTime);
        m_current = 0;
        m_started = true;
    }

    void AddSample(uint64_t time, V value, V record)
    {
        if (!m_started)
            return;
        int64_t position = PositionOf(time);
        if (position < m_position)
            return;  // before the current bin
        GraphBin<V>& current = m_bins[m_current];
        if (position == m_position) {
            if (!current.used) {
                Fill(current, value, record);
                return;
            }
            current.last = value;
            current.lastRecord = record;
            if (value < current.minimum)
                current.minimum = value;
            if (value > current.maximum)
                current.maximum = value;
            return;
        }
        const uint64_t k = static_cast<uint64_t>(position - m_position);
        const size_t n = m_bins.size();
        const GraphBin<V> previous = current;
        uint64_t skipped = k >= n ? n : k - 1;
        for (uint64_t s = 1; s <= skipped; ++s) {
            GraphBin<V>& bin = m_bins[(m_current + s) % n];
            bin = GraphBin<V>{};
            if (previous.used) {
                bin.used = true;
                bin.minimum = bin.maximum = bin.last = previous.last;
                bin.firstRecord = bin.lastRecord = previous.lastRecord;
            }
        }
        m_current = static_cast<size_t>((m_current + k) % n);
        m_position = position;
        Fill(m_bins[m_current], value, record);
    }

    const std::vector<GraphBin<V>>& Bins() const { return m_bins; }
    size_t CurrentBin() const { return m_current; }
    // The time of the current bin's start.
    double CurrentBinTime() const { return double(m_position) * m_width; }
    double Width() const { return m_width; }
    size_t MaxBins() const { return m_maxBins; }

private:
    int64_t PositionOf(uint64_t time) const
    {
        return static_cast<int64_t>(std::floor(double(static_cast<int64_t>(time)) / m_width));
    }
    static void Fill(GraphBin<V>& bin, V value, V record)
    {
        bin.used = true;
        bin.minimum = bin.maximum = bin.last = value;
        bin.firstRecord = bin.lastRecord = record;
    }

    size_t m_maxBins;
    std::vector<GraphBin<V>> m_bins;
    double m_width = 1.0;
    int64_t m_position = 0;
    size_t m_current = 0;
    bool m_started = false;
};

}  // namespace lumo
