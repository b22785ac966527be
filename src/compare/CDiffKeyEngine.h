#pragma once
// The diff engine over two arrays of precomputed keys, one key per element:
// elements are equal exactly when their keys are. The caller keeps the arrays
// alive while the engine runs (they may be memory-mapped files). The key
// comparison is inlined into the search, the fastest way to align long
// sequences such as the records of two test reports.

#include "compare/CDiffEngineBase.h"

#include <span>
#include <type_traits>

namespace lumo {

namespace diff {

// Equal runs over two arrays of keys, as the search asks for them, and the
// fetching of the keys a pass will compare soon.
template <class Key>
struct KeyRunner {
    const Key* first = nullptr;
    const Key* second = nullptr;

    int64_t operator()(int64_t i1, int64_t i2, int64_t limit) const
    {
        const Key* a = first + i1;
        const Key* b = second + i2;
        constexpr int64_t kShortRun = 8;  // most diagonal steps end within a few keys
        int64_t run = 0;
        while (run < limit && run < kShortRun && a[run] == b[run])
            ++run;
        if (run < kShortRun || run == limit)
            return run;
        if constexpr (std::is_integral_v<Key> || std::is_enum_v<Key>) {
            // Integer keys are equal exactly when their bytes are.
            constexpr auto size = static_cast<int64_t>(sizeof(Key));
            return run + EqualBytesRun(a + run, b + run, (limit - run) * size) / size;
        } else {
            while (run < limit && a[run] == b[run])
                ++run;
            return run;
        }
    }
    void Prefetch(int64_t i1, int64_t i2) const
    {
        __builtin_prefetch(first + i1);
        __builtin_prefetch(second + i2);
    }
};

}  // namespace diff

template <class Key>
class CDiffKeyEngine : public CDiffEngineBase {
public:
    CDiffKeyEngine() = default;
    CDiffKeyEngine(std::span<const Key> first, std::span<const Key> second) { SetKeys(first, second); }

    void SetKeys(std::span<const Key> first, std::span<const Key> second)
    {
        m_first = first;
        m_second = second;
        m_hasInput = true;
        CDiffEngineBase::Reset();
    }
    void Reset() override
    {
        m_first = {};
        m_second = {};
        m_hasInput = false;
        CDiffEngineBase::Reset();
    }

protected:
    bool HasFirstSequence() const override { return m_hasInput; }
    bool HasSecondSequence() const override { return m_hasInput; }
    int64_t GetFirstCount() const override { return static_cast<int64_t>(m_first.size()); }
    int64_t GetSecondCount() const override { return static_cast<int64_t>(m_second.size()); }
    int Compare(int64_t i1, int64_t i2) override { return m_first[i1] == m_second[i2] ? 0 : 1; }
    int64_t EqualRun(int64_t i1, int64_t i2, int64_t limit) override { return Runner()(i1, i2, limit); }
    bool Search(const diff::SearchSetup& setup) override { return diff::RunSearch(setup, Runner()); }

private:
    diff::KeyRunner<Key> Runner() const { return {m_first.data(), m_second.data()}; }

    std::span<const Key> m_first;
    std::span<const Key> m_second;
    bool m_hasInput = false;
};

}  // namespace lumo
