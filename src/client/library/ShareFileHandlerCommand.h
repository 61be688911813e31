/*
 * Keeps the two file lists and the current file in step with the room's messages: the constructor
 * subscribes, and the private methods run from the bus.
 */
#pragma once

#include "client/core/ShareFile.h"

namespace parlobox {

struct Core;
class ShareFileList;

/// Applies the incoming shared-file messages.
class ShareFileHandlerCommand {
public:
    ShareFileHandlerCommand(Core& core, ShareFileList& own, ShareFileList& others);

private:
    void add(const ShareFilePtr& file);
    void remove(const ShareFilePtr& file);
    void makePrivate(const ShareFilePtr& file);
    void makePublic(const ShareFilePtr& file);
    void edit(const ShareFilePtr& file);
    void addCurrent(const ShareFilePtr& file);
    void removeCurrent(const ShareFilePtr& file);

    bool isOwn(const ShareFilePtr& file) const;
    ShareFileList& listOf(const ShareFilePtr& file) const;

    Core& m_core;
    // Both lists belong to the creator and must outlive this object; `Library` declares them
    // before its handler.
    ShareFileList& m_own;
    ShareFileList& m_others;
};

} // namespace parlobox
