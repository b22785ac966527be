#pragma once
// A reference-counted byte buffer: its own memory (owns-data) or a view of
// memory that someone else keeps alive.

#include "Base/CPLKRefObject.h"

#include <cstddef>
#include <cstdint>

namespace lumo {

class CPLKRefBuffer : public CPLKRefObject {
public:
    CPLKRefBuffer() = default;
    // A view of foreign memory (ownsData false) or adopted memory that was
    // allocated with PLKAllocateArray (ownsData true).
    CPLKRefBuffer(uint8_t* data, size_t length, bool ownsData)
        : m_data(data), m_length(length), m_ownsData(ownsData) {}

    // Frees owned data and allocates n bytes of its own (uninitialised).
    void Allocate(size_t n);
    size_t GetLength() const { return m_length; }
    void SetLength(size_t length) { m_length = length; }
    uint8_t* PointerAt(size_t offset) const { return m_data ? m_data + offset : nullptr; }
    bool OwnsData() const { return m_ownsData; }
    // Zeroes all length bytes when there is data.
    void ZeroFill();

protected:
    ~CPLKRefBuffer() override;

private:
    void FreeOwned();

    uint8_t* m_data = nullptr;
    size_t m_length = 0;
    bool m_ownsData = false;
};

}  // namespace lumo
