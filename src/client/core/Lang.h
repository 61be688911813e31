#pragma once

#include "platform/amf/Value.h"
#include "platform/system/Observable.h"

#include <QHash>

namespace parlobox {

/// The language table. Reading a text inside `bindTo` makes it follow a change of language.
class Lang {
public:
    /// Files a language file's texts under the code its root names, and makes that language current.
    /// False when the file cannot be read.
    bool addLang(const QByteArray& xml);
    void changeLan(const QString& code) { m_current = code; }
    const QString& current() const { return m_current(); }
    bool has(const QString& code) const { return m_texts.contains(code); }

    /// "" when the current language lacks the key.
    QString getString(const QString& key) const;

    /// The text with "{0}", "{1}"... replaced by the arguments, in that order.
    template <typename... Args>
    QString getStrings(const QString& key, const Args&... args) const {
        return fill(getString(key), {Value(args)...});
    }

private:
    static QString fill(QString text, std::initializer_list<Value> args);

    QHash<QString, QHash<QString, QString>> m_texts;
    Observable<QString> m_current;
};

} // namespace parlobox
