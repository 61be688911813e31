/*
 * Keeps the rows in an observable vector, in arrival order until the first `load` and sorted by id
 * after it.
 */
#include "client/library/ShareFileList.h"

#include <algorithm>

namespace parlobox {

namespace {

// Negating the numbers puts the larger id first: for 12 and 7, -12 is below -7, so 12 leads.
bool isNewer(const ShareFilePtr& a, const ShareFilePtr& b) {
    return compareNumbers(-toNumber(a->id().str()), -toNumber(b->id().str())) < 0;
}

} // namespace

ShareFilePtr ShareFileList::find(const Text& id) const {
    const auto row = std::ranges::find(rows(), id, [](const ShareFilePtr& file) { return file->id(); });
    return row == rows().end() ? nullptr : *row;
}

void ShareFileList::load(const ShareFiles& rows) {
    m_isOrdered = true;
    ShareFiles ordered;
    for (const ShareFilePtr& file : rows)
        insert(ordered, file);
    // Assigned once, after sorting, so that watchers get no half-filled list.
    m_rows = std::move(ordered);
}

void ShareFileList::add(const ShareFilePtr& file) {
    m_rows.modify([&](ShareFiles& rows) { insert(rows, file); });
}

void ShareFileList::remove(const Text& id) {
    if (const ShareFilePtr file = find(id))
        m_rows.modify([&](ShareFiles& rows) { std::erase(rows, file); });
}

// A repeated id goes behind its equals, so `find` still returns the earlier row.
void ShareFileList::insert(ShareFiles& rows, const ShareFilePtr& file) const {
    rows.insert(m_isOrdered ? std::ranges::upper_bound(rows, file, isNewer) : rows.end(), file);
}

} // namespace parlobox
