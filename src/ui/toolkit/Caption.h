#pragma once

#include "client/core/Lang.h"

#include <QString>

#include <concepts>
#include <functional>
#include <memory>

namespace parlobox {

/// A text for a control to show and to keep current: `{lang, "Public_Cancel"}`, a fixed string, or a function of
/// Observables such as `[user] { return user->name(); }`.
class Caption {
public:
    Caption() = default;
    Caption(const Lang& lang, const QString& key) : m_read([&lang, key] { return lang.getString(key); }) {}
    Caption(const QString& text) : m_read([text] { return text; }) {}
    template <typename Read>
        requires(!std::same_as<Read, Caption>) && std::convertible_to<std::invoke_result_t<const Read&>, QString>
    Caption(Read read) : m_read(std::move(read)) {}
    /// A copy would never change; read the Observable in a function instead.
    template <typename T>
    Caption(const Observable<T>&) = delete;

    QString operator()() const { return m_read ? m_read() : QString(); }

private:
    std::function<QString()> m_read;
};

/// Hands a caption's text to `show`, now and on every change, until the next caption replaces it.
class CaptionBinding {
public:
    void bind(const Caption& caption, std::function<void(const QString&)> show) {
        m_owner = std::make_unique<QObject>();
        observe(m_owner.get(), caption, std::move(show));
    }

private:
    std::unique_ptr<QObject> m_owner;
};

} // namespace parlobox
