#pragma once
// A callable kept in a fixed buffer inside the object that owns it, so storing one does not
// touch the heap. Callables larger than the buffer (or over-aligned) fall back to one heap
// block; the tween pool's records are sized so the usual captures (a handle, a pointer or
// two, a std::function) fit. Neither copyable nor movable: it lives in a pool record whose
// address never changes, which also makes it safe to destroy only after its call returned.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine::tween {

template <std::size_t N, class Sig> class InlineFunction;

template <std::size_t N, class R, class... A> class InlineFunction<N, R(A...)> {
  public:
    static constexpr std::size_t kCapacity = N;

    InlineFunction() = default;
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { reset(); }

    template <class F> static constexpr bool fitsInline() {
        using D = std::decay_t<F>;
        return sizeof(D) <= N && alignof(D) <= alignof(void*) && std::is_nothrow_destructible_v<D>;
    }

    template <class F> void emplace(F&& f) {
        using D = std::decay_t<F>;
        static_assert(std::is_invocable_r_v<R, D&, A...>,
                      "the callable does not take these arguments");
        reset();
        if constexpr (fitsInline<F>()) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
            call_ = [](void* b, A... a) -> R {
                return (*std::launder(static_cast<D*>(b)))(std::forward<A>(a)...);
            };
            destroy_ = [](void* b) { std::launder(static_cast<D*>(b))->~D(); };
        } else {
            ::new (static_cast<void*>(buffer_)) D*(new D(std::forward<F>(f)));
            call_ = [](void* b, A... a) -> R {
                return (**static_cast<D**>(b))(std::forward<A>(a)...);
            };
            destroy_ = [](void* b) { delete *static_cast<D**>(b); };
        }
    }

    void reset() {
        if (destroy_)
            destroy_(buffer_);
        call_ = nullptr;
        destroy_ = nullptr;
    }

    explicit operator bool() const { return call_ != nullptr; }
    R operator()(A... a) { return call_(buffer_, std::forward<A>(a)...); }

  private:
    alignas(void*) unsigned char buffer_[N];
    R (*call_)(void*, A...) = nullptr;
    void (*destroy_)(void*) = nullptr;
};

} // namespace engine::tween
