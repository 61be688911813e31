#pragma once

#include "client/core/ShareFile.h"

namespace parlobox {

using ShareFiles = std::vector<ShareFilePtr>;

/// A list of files that screens can watch. Where ids repeat, the first row is meant.
class ShareFileList {
public:
    const ShareFiles& rows() const { return m_rows(); }
    /// Null when there is no such row.
    ShareFilePtr find(const Text& id) const;

    /// Replaces the rows. From then on the list is ordered by id, the newest first.
    void load(const ShareFiles& rows);
    void add(const ShareFilePtr& file);
    void remove(const Text& id);
    void clear() { m_rows = ShareFiles(); }

private:
    void insert(ShareFiles& rows, const ShareFilePtr& file) const;

    Observable<ShareFiles> m_rows;
    bool m_isOrdered = false;
};

} // namespace parlobox
