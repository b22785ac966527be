#pragma once
// Holds one reference of a CPLKRefObject and releases it when it goes.
// Constructing from a raw pointer adopts the reference the creator holds (a new
// object's first reference); copies add their own.

#include <utility>

namespace lumo {

template <class T>
class CPLKRefPtr {
public:
    CPLKRefPtr() = default;
    explicit CPLKRefPtr(T* adopted) : m_ptr(adopted) {}
    CPLKRefPtr(const CPLKRefPtr& other) : m_ptr(other.m_ptr)
    {
        if (m_ptr)
            m_ptr->AddRef();
    }
    CPLKRefPtr(CPLKRefPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    template <class U>
    CPLKRefPtr(const CPLKRefPtr<U>& other) : m_ptr(other.Get())
    {
        if (m_ptr)
            m_ptr->AddRef();
    }
    ~CPLKRefPtr() { Reset(); }

    CPLKRefPtr& operator=(CPLKRefPtr other) noexcept
    {
        std::swap(m_ptr, other.m_ptr);
        return *this;
    }

    // A new reference to an object someone else keeps referencing.
    static CPLKRefPtr Share(T* object)
    {
        if (object)
            object->AddRef();
        return CPLKRefPtr(object);
    }

    void Reset()
    {
        if (T* old = std::exchange(m_ptr, nullptr))
            old->Release();
    }
    // Gives the reference to the caller, who must release it.
    T* Detach() { return std::exchange(m_ptr, nullptr); }

    T* Get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

private:
    T* m_ptr = nullptr;
};

}  // namespace lumo
