#pragma once

#include "platform/amf/Value.h"
#include "platform/http/Form.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace parlobox::devserver {

/// The latest things that clients sent, as they arrived and whether or not they were accepted. For tests.
class Journal {
public:
    enum class Kind { Connect, Message, Action };

    struct Entry {
        Kind kind = Kind::Connect;
        /// The application ("chat", "video"), the message's type, or the action of the proxy or the servlet.
        QString name;
        QString userID;
        /// Of a connect: what follows the application's name in the address, and the arguments.
        QString instance;
        List args;
        Value message;
        Form form;
    };

    void add(Entry entry);
    void clear() { m_entries.clear(); }
    /// How many entries were ever added.
    std::size_t total() const { return m_total; }

    /// Each of these gives all of its kind when no name is given.
    std::vector<Entry> connects(const QString& application = {}) const { return select(Kind::Connect, application); }
    List messages(const QString& type = {}) const;
    std::vector<Form> actions(const QString& name = {}) const;
    /// The names of the entries of every kind, in order.
    QStringList names() const;

private:
    std::vector<Entry> select(Kind kind, const QString& name) const;

    std::deque<Entry> m_entries;
    std::size_t m_total = 0;
};

} // namespace parlobox::devserver
