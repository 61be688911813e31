/*
 * Moves the current board's document to another page by opening a changed copy of its file data on
 * that board. The buttons go through a shared time lock before they reach changePage(), which can
 * also be called directly and then skips the lock.
 */
#include "client/whiteboard/PageTurner.h"

#include "client/core/Core.h"
#include "client/core/FileAddresses.h"
#include "client/whiteboard/Tabs.h"

namespace parlobox {

namespace {

constexpr Milliseconds TAP_LOCK = 1500ms;

} // namespace

SOFilePtr PageTurner::currentSOFile() const {
    const Board* board = m_tabs.current();
    return board ? board->fileData() : nullptr;
}

int PageTurner::pageCount() const {
    const SOFilePtr file = currentSOFile();
    return file && file->count > 1 ? file->count : 0;
}

void PageTurner::upClick() {
    // On page 1 this asks for page 1 again, which changePage() ignores.
    if (const SOFilePtr file = currentSOFile(); file && passesTapLock())
        changePage(file->currentCount > 1 ? file->currentCount - 1 : 1);
}

void PageTurner::downClick() {
    if (const SOFilePtr file = currentSOFile(); file && passesTapLock() && file->currentCount < file->count)
        changePage(file->currentCount + 1);
}

void PageTurner::changePage(int page) {
    const SOFilePtr shown = currentSOFile();
    if (!shown || shown->currentCount == page)
        return;
    // Works on a copy, since the board's own data is shared; the address must be rebuilt along
    // with the page number.
    SOFile file = *shown;
    file.currentCount = page;
    file.filePath = replaceSuffix(m_core.model.config, file.converType, file.url, file.fileType, page);
    m_tabs.current()->openFile(file, true);
}

bool PageTurner::passesTapLock() {
    const Milliseconds now = m_core.clock.elapsed();
    // A refused tap does not extend the lock: of taps at 0, 1000 and 1600 ms the second is dropped
    // and the third passes.
    if (m_pageLastTime && now - *m_pageLastTime < TAP_LOCK)
        return false;
    m_pageLastTime = now;
    return true;
}

} // namespace parlobox
