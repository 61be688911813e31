#pragma once

#include <QString>

#include <cstddef>

namespace parlobox {

/// A text that can be null. Peers tell null from "", which QString's own null state does not survive reliably.
class Text {
public:
    Text() = default;
    Text(std::nullptr_t) {}
    Text(QString text) : m_text(std::move(text)), m_isNull(false) {}
    Text(const char* utf8) : Text(QString::fromUtf8(utf8)) {}

    bool isNull() const { return m_isNull; }
    /// True for null as well as for "".
    bool isEmpty() const { return m_text.isEmpty(); }

    /// The text, or "" for null.
    const QString& str() const { return m_text; }
    operator const QString&() const { return m_text; }

    bool operator==(const Text&) const = default;
    bool operator==(const QString& other) const { return !m_isNull && m_text == other; }
    bool operator==(const char* other) const { return !m_isNull && m_text == QAnyStringView(other); }

private:
    QString m_text;
    bool m_isNull = true;
};

} // namespace parlobox
