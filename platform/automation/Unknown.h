#pragma once
// Reference-counted objects with QueryInterface by interface identifier.

#include "platform/automation/Types.h"

#include <atomic>
#include <type_traits>
#include <utility>

namespace zm {

struct IUnknown {
    static constexpr Guid iid = Guid::parse("00000000-0000-0000-C000-000000000046");
    using Base = void;
    virtual HRESULT QueryInterface(const Guid& iid, void** out) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

// Owning smart pointer: one reference per non-null ComPtr.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference to p.
    explicit ComPtr(T* p) : p_(p) { if (p_) p_->AddRef(); }
    ComPtr(const ComPtr& o) : p_(o.p_) { if (p_) p_->AddRef(); }
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ComPtr(const ComPtr<U>& o) : p_(o.get()) { if (p_) p_->AddRef(); }
    ~ComPtr() { if (p_) p_->Release(); }

    ComPtr& operator=(ComPtr o) noexcept { std::swap(p_, o.p_); return *this; }

    // Adopts a reference the caller already owns.
    static ComPtr adopt(T* p) { ComPtr c; c.p_ = p; return c; }
    T* detach() { return std::exchange(p_, nullptr); }
    void reset() { ComPtr().swap(*this); }
    void swap(ComPtr& o) noexcept { std::swap(p_, o.p_); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const ComPtr& o) const { return p_ == o.p_; }

    // Releases what is held and hands out the slot for an out parameter.
    void** put() { reset(); return reinterpret_cast<void**>(&p_); }

    template <class U>
    ComPtr<U> query() const
    {
        ComPtr<U> out;
        if (p_) p_->QueryInterface(U::iid, out.put());
        return out;
    }

private:
    T* p_ = nullptr;
};

// Identity of two references: equal IUnknown pointers.
template <class A, class B>
bool sameObject(const ComPtr<A>& a, const ComPtr<B>& b)
{
    return a.template query<IUnknown>().get() == b.template query<IUnknown>().get();
}

namespace detail {
template <class I>
bool matchChain(const Guid& iid, I* p, void** out)
{
    if (iid == I::iid) {
        *out = p;
        return true;
    }
    if constexpr (!std::is_void_v<typename I::Base>)
        return matchChain<typename I::Base>(iid, static_cast<typename I::Base*>(p), out);
    else
        return false;
}
}  // namespace detail

// Implements IUnknown for a class exposing one or more interfaces. The first interface
// is the object's identity. Create instances with make<T>().
template <class Primary, class... Others>
class ComObject : public Primary, public Others... {
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;
    virtual ~ComObject() = default;

    HRESULT QueryInterface(const Guid& iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid == IUnknown::iid) {
            *out = static_cast<IUnknown*>(static_cast<Primary*>(this));
        } else if (!(detail::matchChain<Primary>(iid, static_cast<Primary*>(this), out)
                     || (detail::matchChain<Others>(iid, static_cast<Others*>(this), out) || ...))
                   && !queryExtra(iid, out)) {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override
    {
        const std::uint32_t left = --refs_;
        if (left == 0) delete this;
        return left;
    }

protected:
    // Further interfaces an object answers without inheriting them (tear-offs, inner objects).
    virtual bool queryExtra(const Guid&, void**) { return false; }
    std::uint32_t refCount() const { return refs_; }

private:
    std::atomic<std::uint32_t> refs_{0};
};

template <class T, class... Args>
ComPtr<T> make(Args&&... args)
{
    return ComPtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace zm
