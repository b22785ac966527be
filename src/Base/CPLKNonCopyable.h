#pragma once
// Base of objects that are never copied or assigned (locks, reference-counted
// objects, buffers that own memory).

namespace lumo {

class CPLKNonCopyable {
public:
    CPLKNonCopyable() = default;
    virtual ~CPLKNonCopyable() = default;
    CPLKNonCopyable(const CPLKNonCopyable&) = delete;
    CPLKNonCopyable& operator=(const CPLKNonCopyable&) = delete;
};

}  // namespace lumo
