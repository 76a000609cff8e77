/*
 * Wraps std::function calls so that callers need not test for an empty callback. The plain
 * overloads call straight through, and an exception reaches the caller. The overloads with a
 * handler pack the call into a closure for Guarded, which catches what it throws and passes it to
 * Hand, where it goes to the handler or, if that is empty, to the log.
 */
#pragma once
// ActionExtensions::SafeInvoke: calls a callback only when it is set. The forms with a last
// `exceptionAction` also catch whatever the callback throws and hand it over (as a std::exception;
// anything else becomes a std::runtime_error) instead of letting it propagate.
//
//   ActionExtensions::SafeInvoke(OnClose);
//   ActionExtensions::SafeInvoke(OnScore, 10, "coin");
//   ActionExtensions::SafeInvoke(onLoaded, data, [](const std::exception& e) { Log::Error(e.what()); });
#include <exception>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/log.h"

namespace hideout {

class ActionExtensions {
public:
    using ExceptionAction = std::function<void(const std::exception&)>;

    static void SafeInvoke(const std::function<void()>& callback) {
        if (callback) callback();
    }
    // std::type_identity_t keeps the argument out of template deduction, so A1 comes from the
    // callback's signature alone and the argument converts to it. With a std::function<void(int,
    // std::string)>, the literal "coin" becomes a std::string instead of causing a deduction
    // conflict.
    template <class A1>
    static void SafeInvoke(const std::function<void(A1)>& callback, std::type_identity_t<A1> a1) {
        // Forwarding moves an argument taken by value into the callback and leaves an lvalue
        // reference as it is.
        if (callback) callback(std::forward<A1>(a1));
    }
    template <class A1, class A2>
    static void SafeInvoke(const std::function<void(A1, A2)>& callback, std::type_identity_t<A1> a1,
                           std::type_identity_t<A2> a2) {
        if (callback) callback(std::forward<A1>(a1), std::forward<A2>(a2));
    }
    template <class A1, class A2, class A3>
    static void SafeInvoke(const std::function<void(A1, A2, A3)>& callback, std::type_identity_t<A1> a1,
                           std::type_identity_t<A2> a2, std::type_identity_t<A3> a3) {
        if (callback) callback(std::forward<A1>(a1), std::forward<A2>(a2), std::forward<A3>(a3));
    }
    template <class A1, class A2, class A3, class A4>
    static void SafeInvoke(const std::function<void(A1, A2, A3, A4)>& callback, std::type_identity_t<A1> a1,
                           std::type_identity_t<A2> a2, std::type_identity_t<A3> a3, std::type_identity_t<A4> a4) {
        if (callback) callback(std::forward<A1>(a1), std::forward<A2>(a2), std::forward<A3>(a3), std::forward<A4>(a4));
    }

    // --- With an exception handler (required; a missing one is reported and the error dropped) ---
    static void SafeInvoke(const std::function<void()>& callback, const ExceptionAction& exceptionAction) {
        // The std::function is passed as it is, so Guarded can test it for emptiness itself.
        Guarded(callback, exceptionAction);
    }
    template <class A1>
    static void SafeInvoke(const std::function<void(A1)>& callback, std::type_identity_t<A1> a1,
                           const ExceptionAction& exceptionAction) {
        // The closure hides whether the callback is set, so that is passed separately. Capturing
        // by reference is enough because Guarded runs the closure before it returns.
        Guarded([&] { callback(std::forward<A1>(a1)); }, exceptionAction, bool(callback));
    }
    template <class A1, class A2>
    static void SafeInvoke(const std::function<void(A1, A2)>& callback, std::type_identity_t<A1> a1,
                           std::type_identity_t<A2> a2, const ExceptionAction& exceptionAction) {
        Guarded([&] { callback(std::forward<A1>(a1), std::forward<A2>(a2)); }, exceptionAction, bool(callback));
    }
    template <class A1, class A2, class A3>
    static void SafeInvoke(const std::function<void(A1, A2, A3)>& callback, std::type_identity_t<A1> a1,
                           std::type_identity_t<A2> a2, std::type_identity_t<A3> a3,
                           const ExceptionAction& exceptionAction) {
        Guarded([&] { callback(std::forward<A1>(a1), std::forward<A2>(a2), std::forward<A3>(a3)); }, exceptionAction,
                bool(callback));
    }

private:
    template <class F>
    static void Guarded(const F& call, const ExceptionAction& exceptionAction, bool set = true) {
        // A std::function converts to bool and is tested here. The capturing closures of the other
        // overloads do not, so for them this test is compiled out and `set` decides.
        if constexpr (std::is_constructible_v<bool, const F&>)
            if (!call) return;
        if (!set) return;
        try {
            call();
        } catch (const std::exception& e) {
            // Hand runs outside the try block, so an exception thrown by the handler itself does
            // propagate to the caller.
            Hand(e, exceptionAction);
        } catch (...) {
            // Something that is not a std::exception still must not escape.
            Hand(std::runtime_error("a callback threw something that is not a std::exception"), exceptionAction);
        }
    }
    // `e` is valid only during the call; a handler that needs the message later must copy it.
    static void Hand(const std::exception& e, const ExceptionAction& exceptionAction) {
        if (exceptionAction)
            exceptionAction(e);
        else
            Log::Error(Str("SafeInvoke: a callback failed and no exceptionAction was given: ", e.what()));
    }
};

}  // namespace hideout
