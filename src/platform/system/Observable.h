#pragma once

#include <QObject>

#include <cmath>
#include <concepts>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace parlobox {

namespace detail {

class Observer;

/// The part of an Observable that does not depend on its type.
class Subject {
public:
    Subject() = default;
    // A copy is a new value that nobody watches yet.
    Subject(const Subject&) noexcept {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): nothing is copied, so there is nothing to guard.
    Subject& operator=(const Subject&) noexcept { return *this; }

protected:
    void noteRead() const;
    void notify() const;

private:
    friend class Observer;
    mutable std::shared_ptr<std::vector<std::shared_ptr<Observer>>> m_observers;
};

/// Runs `read` now and after every change of what it read; then `react`, whose own reads are not tracked.
void watch(QObject* owner, std::function<void()> read, std::function<void()> react);

template <typename T>
bool same(const T& a, const T& b) {
    if constexpr (std::floating_point<T>)
        return a == b || (std::isnan(a) && std::isnan(b));
    else
        return a == b;
}

} // namespace detail

/// A value that tells its observers, synchronously, when it really changes. Shared pointers compare by identity.
/// Unlike QProperty it can be copied, which records need, and it takes NaN to be the same as NaN.
template <typename T>
class Observable : private detail::Subject {
public:
    Observable() = default;
    Observable(const Observable& other) : Subject(), m_value(other.get()) {}
    template <typename U>
        requires std::convertible_to<U, T> && (!std::same_as<std::remove_cvref_t<U>, Observable>)
    Observable(U&& value) : m_value(std::forward<U>(value)) {}

    Observable& operator=(const Observable& other) {
        if (this != &other)
            set(other.get());
        return *this;
    }
    // Assigning a plain value is what an Observable is for.
    template <typename U = T>
        requires std::convertible_to<U, T> && (!std::same_as<std::remove_cvref_t<U>, Observable>)
    Observable& operator=(U&& value) { // NOLINT(misc-unconventional-assign-operator)
        set(std::forward<U>(value));
        return *this;
    }

    const T& get() const {
        noteRead();
        return m_value;
    }
    const T& operator()() const { return get(); }

    void set(T value) {
        if (detail::same(m_value, value))
            return;
        // The old value outlives the notification, since observers may still hold references into it.
        std::swap(m_value, value);
        notify();
    }

    /// Changes the value in place and notifies; for lists, where a copy for each change would be wasteful.
    void modify(auto&& change) {
        change(m_value);
        notify();
    }

private:
    T m_value{};
};

/// Runs `effect` now, and again whenever an Observable that it read changes, for as long as `owner` lives.
/// It is meant for showing state: `bindTo(label, [=] { label->setText(user->name()); })`.
inline void bindTo(QObject* owner, std::function<void()> effect) {
    detail::watch(owner, std::move(effect), {});
}

/// Calls `handler` with the result of `source` now, and again whenever that result changes, while `owner` lives.
/// `source` is an Observable or a function of Observables; what `handler` reads is not tracked, so it may act.
template <std::invocable Source>
void observe(QObject* owner, const Source& source, auto handler) {
    using T = std::remove_cvref_t<std::invoke_result_t<Source>>;
    struct State {
        T value{};
        bool changed = true;
    };
    auto state = std::make_shared<State>();
    auto read = [&]() -> std::function<T()> {
        if constexpr (std::same_as<Source, Observable<T>>)
            return [&source] { return source(); };
        else
            return source;
    }();
    detail::watch(
        owner,
        [state, read] {
            T next = read();
            state->changed = state->changed || !detail::same(state->value, next);
            state->value = std::move(next);
        },
        [state, handler = std::move(handler)]() mutable {
            if (std::exchange(state->changed, false))
                handler(T(state->value));
        });
}

} // namespace parlobox
