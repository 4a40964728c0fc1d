// CComPtr: an owned COM interface pointer, released by its destructor.
#pragma once

#include <propidl.h>
#include <unknwn.h>

template <class T>
class CComPtr {
public:
    CComPtr() = default;
    ~CComPtr() { Release(); }
    CComPtr(const CComPtr&) = delete;
    CComPtr& operator=(const CComPtr&) = delete;
    CComPtr(CComPtr&& other) noexcept : p(other.Detach()) {}

    void Release()
    {
        if (p) p->Release();
        p = nullptr;
    }
    // For out-parameters: the pointer must be empty.
    T** operator&()
    {
        Release();
        return &p;
    }
    T* operator->() const { return p; }
    operator T*() const { return p; }
    explicit operator bool() const { return p != nullptr; }
    // Hands the reference to the caller.
    T* Detach()
    {
        T* q = p;
        p = nullptr;
        return q;
    }

    T* p = nullptr;
};

// CPropVariant: a PROPVARIANT cleared by its destructor, so that a throw between the read and
// the use cannot leak what the property store gave.
class CPropVariant {
public:
    CPropVariant() { PropVariantInit(&v); }
    ~CPropVariant() { PropVariantClear(&v); }
    CPropVariant(const CPropVariant&) = delete;
    CPropVariant& operator=(const CPropVariant&) = delete;
    // For out-parameters: the value must be empty.
    PROPVARIANT* operator&()
    {
        PropVariantClear(&v);
        return &v;
    }

    PROPVARIANT v;
};
