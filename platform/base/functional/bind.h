// BindOnce / BindRepeating: bind a function, method, lambda or callback to
// leading arguments. A method's receiver may be a raw pointer,
// base::Unretained(p), a smart pointer, or a WeakPtr, in which case the
// callback does nothing once the pointer is invalidated.
#ifndef BASE_FUNCTIONAL_BIND_H_
#define BASE_FUNCTIONAL_BIND_H_

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"

namespace base {

// Marks a raw pointer as bound without ownership. The object must outlive the last run of the
// callback, as nothing here checks it.
template <typename T>
class UnretainedWrapper {
 public:
  explicit UnretainedWrapper(T* ptr) : ptr_(ptr) {}
  T* get() const { return ptr_; }

 private:
  T* ptr_;
};

template <typename T>
UnretainedWrapper<T> Unretained(T* ptr) {
  return UnretainedWrapper<T>(ptr);
}

// Holds the object inside the bind state, so it is deleted along with that state. The functor
// receives a raw pointer, and repeated runs work on the same object.
template <typename T>
class OwnedWrapper {
 public:
  explicit OwnedWrapper(T* ptr) : ptr_(ptr) {}
  explicit OwnedWrapper(std::unique_ptr<T> ptr) : ptr_(std::move(ptr)) {}
  T* get() const { return ptr_.get(); }

 private:
  std::unique_ptr<T> ptr_;
};

// Takes over ownership: the pointer must come from new and have no other owner.
template <typename T>
OwnedWrapper<T> Owned(T* ptr) {
  return OwnedWrapper<T>(ptr);
}

template <typename T>
OwnedWrapper<T> Owned(std::unique_ptr<T> ptr) {
  return OwnedWrapper<T>(std::move(ptr));
}

namespace internal {

template <typename... T>
struct TypeList {};

// The list without its first N types (or empty when it holds fewer).
template <size_t N, typename List>
struct DropTypes {
  using type = List;
};
// Binding one argument of a function taking two ints gives DropTypes<1, TypeList<int, int>>, which
// recurses to DropTypes<0, TypeList<int>> and yields TypeList<int>. std::conditional_t names both
// branches, so the recursion continues past N == 0, where N - 1 wraps around, until the list is
// empty and the primary template ends it.
template <size_t N, typename Head, typename... Tail>
struct DropTypes<N, TypeList<Head, Tail...>> {
  using type =
      std::conditional_t<N == 0,
                         TypeList<Head, Tail...>,
                         typename DropTypes<N - 1, TypeList<Tail...>>::type>;
};

// Gives a callable's result type, its argument list and whether it is a method. The primary
// template has no definition, so binding an unsupported type does not compile.
template <typename F, typename = void>
struct FunctorTraits;

template <typename R, typename... A>
struct FunctorTraits<R (*)(A...)> {
  using Result = R;
  using Args = TypeList<A...>;
  static constexpr bool kIsMethod = false;
};
template <typename R, typename... A>
struct FunctorTraits<R(A...)> : FunctorTraits<R (*)(A...)> {};

// The receiver counts as the first argument, so binding it uses up one entry like any other. For
// void (Counter::*)(int) the list is Counter*, int, and with the receiver bound just int is left
// for the caller.
template <typename R, typename C, typename... A>
struct FunctorTraits<R (C::*)(A...)> {
  using Result = R;
  using Args = TypeList<C*, A...>;
  static constexpr bool kIsMethod = true;
};
template <typename R, typename C, typename... A>
struct FunctorTraits<R (C::*)(A...) const> {
  using Result = R;
  using Args = TypeList<const C*, A...>;
  static constexpr bool kIsMethod = true;
};

// Reads the signature from the type of operator(). The class C is left out of the list because the
// lambda is itself the functor and needs no bound receiver.
template <typename Lambda, typename Call>
struct LambdaTraits;
template <typename Lambda, typename R, typename C, typename... A>
struct LambdaTraits<Lambda, R (C::*)(A...) const> {
  using Result = R;
  using Args = TypeList<A...>;
  static constexpr bool kIsMethod = false;
};
template <typename Lambda, typename R, typename C, typename... A>
struct LambdaTraits<Lambda, R (C::*)(A...)> {
  using Result = R;
  using Args = TypeList<A...>;
  static constexpr bool kIsMethod = false;
};
// Needs a single operator() whose address can be taken. A generic lambda has a template there, so
// it does not match.
template <typename F>
struct FunctorTraits<F, std::void_t<decltype(&F::operator())>>
    : LambdaTraits<F, decltype(&F::operator())> {};

// Callbacks state their signature in their type, which allows one callback to be bound inside
// another.
template <typename R, typename... A>
struct FunctorTraits<OnceCallback<R(A...)>> {
  using Result = R;
  using Args = TypeList<A...>;
  static constexpr bool kIsMethod = false;
};
template <typename R, typename... A>
struct FunctorTraits<RepeatingCallback<R(A...)>> {
  using Result = R;
  using Args = TypeList<A...>;
  static constexpr bool kIsMethod = false;
};

template <typename T>
struct IsWeakPtr : std::false_type {};
template <typename T>
struct IsWeakPtr<WeakPtr<T>> : std::true_type {};

template <typename T>
struct IsCallback : std::false_type {};
template <typename S>
struct IsCallback<OnceCallback<S>> : std::true_type {};
template <typename S>
struct IsCallback<RepeatingCallback<S>> : std::true_type {};

// Turns a stored bound argument into what the functor receives.
template <typename T>
decltype(auto) Unwrap(T&& arg) {
  // Keeps the value category: an rvalue from a once run can be moved into the functor, an lvalue
  // from a repeated run stays in the state for the next one.
  return std::forward<T>(arg);
}
// The wrappers need overloads for lvalues and rvalues, since repeated runs pass the former and
// once runs the latter. Both are more specialized than the general template and win over it.
template <typename T>
T* Unwrap(UnretainedWrapper<T>& arg) {
  return arg.get();
}
template <typename T>
T* Unwrap(UnretainedWrapper<T>&& arg) {
  return arg.get();
}
template <typename T>
T* Unwrap(OwnedWrapper<T>& arg) {
  return arg.get();
}
template <typename T>
T* Unwrap(OwnedWrapper<T>&& arg) {
  return arg.get();
}

// Turns a method receiver into a raw pointer.
template <typename T>
auto* ReceiverPointer(T&& receiver) {
  using Plain = std::remove_cvref_t<T>;
  if constexpr (std::is_pointer_v<Plain>) {
    return receiver;
  } else if constexpr (requires { receiver.get(); }) {
    return receiver.get();
  } else {
    // An object bound by value: the method runs on the copy stored in the state, not on the
    // caller's object.
    return &receiver;
  }
}

template <bool kRepeatable,
          typename Functor,
          typename R,
          typename UnboundList,
          typename... Bound>
class BindState;

// Stores the functor with its bound arguments and runs them behind the CallbackState interface,
// whose signature has just the unbound arguments. RunOnce may move the stored values out, so it
// must not be followed by another run; RunRepeating passes them as lvalues and leaves them in
// place.
template <bool kRepeatable,
          typename Functor,
          typename R,
          typename... Unbound,
          typename... Bound>
class BindState<kRepeatable, Functor, R, TypeList<Unbound...>, Bound...> final
    : public CallbackState<R, Unbound...> {
 public:
  template <typename F, typename... B>
  explicit BindState(F&& functor, B&&... bound)
      : functor_(std::forward<F>(functor)), bound_(std::forward<B>(bound)...) {}

  R RunOnce(Unbound&&... args) override {
    return Invoke</*kOnce=*/true>(std::index_sequence_for<Bound...>(),
                                  std::forward<Unbound>(args)...);
  }
  R RunRepeating(Unbound&&... args) override {
    // Has to be decided at compile time. For a once callback the lvalue form of Invoke is not
    // instantiated, so a functor taking a std::unique_ptr by value can be bound, although it could
    // not be called with an lvalue.
    if constexpr (kRepeatable) {
      return Invoke</*kOnce=*/false>(std::index_sequence_for<Bound...>(),
                                     std::forward<Unbound>(args)...);
    } else {
      // A state made by BindOnce is only ever run once.
      CHECK(false) << "Repeated run of a once callback";
      return RunOnce(std::forward<Unbound>(args)...);
    }
  }
  bool IsCancelled() const override {
    if constexpr (kWeakReceiver) {
      return !std::get<0>(bound_);
    } else {
      return false;
    }
  }

 private:
  using Traits = FunctorTraits<Functor>;
  // A WeakPtr counts when it is the receiver of a method. Bound to a lambda, it is an ordinary
  // argument that the lambda must check itself. The size test keeps tuple_element from being asked
  // for the first element of an empty tuple.
  static constexpr bool kWeakReceiver = [] {
    if constexpr (Traits::kIsMethod && sizeof...(Bound) > 0) {
      return IsWeakPtr<std::tuple_element_t<0, std::tuple<Bound...>>>::value;
    } else {
      return false;
    }
  }();
  // A call skipped because the receiver is gone has no value to return.
  static_assert(!kWeakReceiver || std::is_void_v<R>,
                "Methods bound to a WeakPtr must return void");

  template <bool kOnce, typename Arg>
  static decltype(auto) Pass(Arg& stored) {
    if constexpr (kOnce) {
      return Unwrap(std::move(stored));
    } else {
      return Unwrap(stored);
    }
  }

  // Bound arguments come first, then those of the caller, in the order of the functor's
  // parameters. Methods and callbacks need branches of their own: the former for the receiver, the
  // latter because they are called through Run.
  template <bool kOnce, size_t... I>
  R Invoke(std::index_sequence<I...>, Unbound&&... args) {
    if constexpr (Traits::kIsMethod) {
      return InvokeMethod<kOnce>(std::index_sequence<I...>(),
                                 std::forward<Unbound>(args)...);
    } else if constexpr (IsCallback<Functor>::value) {
      if constexpr (kOnce) {
        return std::move(functor_).Run(Pass<kOnce>(std::get<I>(bound_))...,
                                       std::forward<Unbound>(args)...);
      } else {
        return functor_.Run(Pass<kOnce>(std::get<I>(bound_))...,
                            std::forward<Unbound>(args)...);
      }
    } else {
      return std::invoke(functor_, Pass<kOnce>(std::get<I>(bound_))...,
                         std::forward<Unbound>(args)...);
    }
  }

  // Splitting off First requires at least one bound argument, so a method bound without its
  // receiver does not compile.
  template <bool kOnce, size_t First, size_t... Rest>
  R InvokeMethod(std::index_sequence<First, Rest...>, Unbound&&... args) {
    // The receiver is unwrapped as an lvalue on once runs too, so a smart pointer stays in bound_
    // and an object held by value is called in place.
    auto* receiver = ReceiverPointer(Unwrap(std::get<First>(bound_)));
    if constexpr (kWeakReceiver) {
      if (!receiver) {
        return;
      }
    }
    return std::invoke(functor_, receiver,
                       Pass<kOnce>(std::get<Rest>(bound_))...,
                       std::forward<Unbound>(args)...);
  }

  Functor functor_;
  std::tuple<Bound...> bound_;
};

// For BindOnce(&Add, 2), with Add taking two ints and returning int, Functor is a function
// pointer, R is int and Unbound is TypeList<int>, which leads to a OnceCallback<int(int)>.
template <typename F, typename... Bound>
struct BindTypes {
  using Functor = std::decay_t<F>;
  using Traits = FunctorTraits<Functor>;
  using R = typename Traits::Result;
  using Unbound =
      typename DropTypes<sizeof...(Bound), typename Traits::Args>::type;
};

template <template <typename> class Callback, typename R, typename List>
struct MakeCallbackType;
template <template <typename> class Callback, typename R, typename... A>
struct MakeCallbackType<Callback, R, TypeList<A...>> {
  using type = Callback<R(A...)>;
};

}  // namespace internal

// std::decay_t makes the state hold values: an argument passed by reference is copied or moved in,
// and a later change to the original is not seen. To share an object, bind a pointer to it.
template <typename F, typename... Bound>
auto BindOnce(F&& functor, Bound&&... bound) {
  using Types = internal::BindTypes<F, Bound...>;
  using State =
      internal::BindState<false, typename Types::Functor, typename Types::R,
                          typename Types::Unbound, std::decay_t<Bound>...>;
  using Callback =
      typename internal::MakeCallbackType<OnceCallback, typename Types::R,
                                          typename Types::Unbound>::type;
  return Callback(std::make_shared<State>(std::forward<F>(functor),
                                          std::forward<Bound>(bound)...));
}

// The functor must accept its bound arguments as lvalues, because they have to survive for the
// next run.
template <typename F, typename... Bound>
auto BindRepeating(F&& functor, Bound&&... bound) {
  using Types = internal::BindTypes<F, Bound...>;
  using State =
      internal::BindState<true, typename Types::Functor, typename Types::R,
                          typename Types::Unbound, std::decay_t<Bound>...>;
  using Callback =
      typename internal::MakeCallbackType<RepeatingCallback, typename Types::R,
                                          typename Types::Unbound>::type;
  return Callback(std::make_shared<State>(std::forward<F>(functor),
                                          std::forward<Bound>(bound)...));
}

}  // namespace base

#endif  // BASE_FUNCTIONAL_BIND_H_
