#include "devserver/core/Journal.h"

#include <algorithm>
#include <iterator>

namespace parlobox::devserver {

namespace {

constexpr std::size_t MAX_ENTRIES = 2000;

} // namespace

void Journal::add(Entry entry) {
    ++m_total;
    if (m_entries.size() == MAX_ENTRIES)
        m_entries.pop_front();
    m_entries.push_back(std::move(entry));
}

List Journal::messages(const QString& type) const {
    List messages;
    std::ranges::transform(select(Kind::Message, type), std::back_inserter(messages), &Entry::message);
    return messages;
}

std::vector<Form> Journal::actions(const QString& name) const {
    std::vector<Form> forms;
    std::ranges::transform(select(Kind::Action, name), std::back_inserter(forms), &Entry::form);
    return forms;
}

QStringList Journal::names() const {
    QStringList names;
    std::ranges::transform(m_entries, std::back_inserter(names), &Entry::name);
    return names;
}

std::vector<Journal::Entry> Journal::select(Kind kind, const QString& name) const {
    std::vector<Entry> selected;
    std::ranges::copy_if(m_entries, std::back_inserter(selected), [&](const Entry& entry) {
        return entry.kind == kind && (name.isEmpty() || entry.name == name);
    });
    return selected;
}

} // namespace parlobox::devserver
