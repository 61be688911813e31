/*
 * Shows the tallies of the running vote, and saves a picture of them in two steps: saveResult()
 * uploads the JPEG, then saveFile() records the uploaded file in the library. saveEnabled covers
 * only the upload, while saveState follows both steps to Idle or Failed.
 */
#include "client/vote/VoteResult.h"

#include "client/core/Core.h"
#include "client/library/Library.h"
#include "client/vote/Voting.h"

namespace parlobox {

VoteResult::VoteResult(Core& core, Voting& voting, Library& library)
    : m_core(core), m_voting(voting), m_library(library) {
    // The end of a stay resets the save control, whatever state an upload had left it in.
    connect(&core.stay, &Stay::ended, this, [this] {
        saveEnabled = true;
        saveState = SaveState::Idle;
    });
}

bool VoteResult::mayManage() const {
    return m_core.model.self().roomAdmin() == 1;
}

double VoteResult::shareOf(const VoteOption& option) const {
    const VotePtr shown = vote();
    int ballots = shown ? shown->voteCount : 0;
    // Without a ballot count the choices are summed instead: counts of 3 and 1 give 4 ballots, so
    // the first option's share is 0.75. In a vote of several choices that sum can exceed the
    // number of voters.
    if (ballots <= 0)
        for (const VoteOption& row : rows())
            ballots += std::max(row.count, 0);
    return ballots > 0 ? std::clamp(double(option.count) / ballots, 0.0, 1.0) : 0.0;
}

void VoteResult::show() {
    m_wasShown = true;
    open = true;
    getVote(true);
}

void VoteResult::getVote(bool recentre) {
    const VotePtr running = m_voting.currentVote();
    // With no running vote the last tallies stay on display.
    if (!running)
        return;
    voteTitle = running->voteTitle.str();
    voteMode = running->voteMode.str();
    rows = m_voting.voteOptionList();
    vote = running;
    emit refilled(recentre);
}

void VoteResult::publish() {
    m_core.bus.dispatch(VoteEvent::RESULT_VOTE_EVENT, VoteEvent{});
}

void VoteResult::end() {
    m_core.bus.dispatch(VoteEvent::END_VOTE_EVENT, VoteEvent{});
    close();
}

void VoteResult::saveResult(const QByteArray& jpeg) {
    // Ignores a second request while a picture is still uploading.
    if (!saveEnabled())
        return;
    saveEnabled = false;
    if (jpeg.isEmpty()) {
        close();
        saveEnabled = true;
        failSave(m_core.lang.getString("UIVoteResultWin_NotSaveVote"));
        return;
    }
    saveState = SaveState::Saving;
    m_library.uploadPhoto(PhotoKind::Vote, jpeg,
                          [this](const PhotoReply& reply) { photographVoteCompleteHandler(reply); });
}

void VoteResult::photographVoteCompleteHandler(const PhotoReply& reply) {
    // The control comes back on either outcome; after a success saveState stays Saving until the
    // library answers.
    saveEnabled = true;
    if (!reply.succeeded()) {
        failSave(m_core.lang.getString("UIVoteResultWin_SaveVoteFail"));
        return;
    }
    reply.file->fileName = voteTitle();
    reply.file->publicFile = 1;
    saveFile(reply.file);
}

void VoteResult::saveFile(const ShareFilePtr& file) {
    m_library.saveUploadFile(file, [this, file](const ProxyReply& reply) {
        if (reply.succeeded()) {
            m_library.myShareFileList.add(file);
            saveState = SaveState::Idle;
            close();
            emit m_core.notices.toast(m_core.lang.getString("UIVoteResultWin_SaveVoteSuccess"), 3);
        } else if (reply.answered()) {
            // An answered refusal shows the server's own text, an unanswered request a general
            // one.
            failSave(reply.resultInfo());
        } else {
            failSave(m_core.lang.getString("UIVoteResultWin_SaveVoteFail"));
        }
    });
}

void VoteResult::failSave(const QString& text) {
    saveState = SaveState::Failed;
    emit m_core.notices.toast(text);
}

} // namespace parlobox
