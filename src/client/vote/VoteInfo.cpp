/*
 * Collects a title, a mode and option rows, checks them and dispatches the start of a vote, or
 * ends the one that runs. The rows live in m_rows as shared items, and setOptionsNO() must run
 * after each change of the list to keep numbers and prompts in step.
 */
#include "client/vote/VoteInfo.h"

#include "client/core/Core.h"
#include "client/vote/Voting.h"

namespace parlobox {

namespace {

constexpr int LARGEST_COLOUR = 16777215;

} // namespace

VoteInfo::VoteInfo(Core& core, Voting& voting) : m_core(core), m_voting(voting) {}

void VoteInfo::show() {
    open = true;
    getVote();
    // The title's prompt is set on the first showing only; later showings just empty the text.
    if (!m_made) {
        m_made = true;
        title.prompt = m_core.lang.getString("UIVoteInfoWin_VoteTitle");
        title.applyFocusOut();
    }
    emit shown();
}

void VoteInfo::getVote() {
    m_rows = std::vector<ItemPtr>();
    // The emptied title keeps its look until it has had the focus.
    title.text = QString();
    voteMode = Vote::ONE_CHOICE;
}

void VoteInfo::addOption() {
    auto row = std::make_shared<Item>();
    const Text id = numberToText(m_core.random.fraction());
    row->item.id = id;
    row->item.rand = id;
    row->item.optionColor = int(m_core.random.fraction() * LARGEST_COLOUR);
    row->field.prompt = m_core.lang.getString("UIVoteInfoWin_Options");
    // Makes the prompt the field's text, which setPrompt() needs in order to replace it with the
    // numbered one below; an empty field would stay blank.
    row->field.applyFocusOut();
    m_rows.modify([&](std::vector<ItemPtr>& rows) { rows.push_back(row); });
    setOptionsNO();
}

void VoteInfo::removeOption(const Text& rand) {
    // The caller may name the row by its own field, which goes with the row.
    const Text key = rand; // NOLINT(performance-unnecessary-copy-initialization)
    m_rows.modify(
        [&](std::vector<ItemPtr>& rows) { std::erase_if(rows, [&](auto& row) { return row->item.rand == key; }); });
    setOptionsNO();
}

void VoteInfo::setOptionsNO() {
    const QString label = m_core.lang.getString("UIVoteInfoWin_Options");
    int number = 0;
    // Numbers follow position: when row 2 of 3 goes, the third becomes "2". An untouched field
    // takes the new prompt, while typed text stays.
    for (const ItemPtr& row : m_rows()) {
        row->item.NO = QString::number(++number);
        row->field.setPrompt(label + row->item.NO.str());
    }
}

void VoteInfo::mainAction() {
    if (m_voting.currentVote())
        endVote();
    else
        sendVote();
}

bool VoteInfo::refuse(const char* key) {
    emit m_core.notices.toast(m_core.lang.getString(key));
    return false;
}

bool VoteInfo::sendVote() {
    // A title equal to its prompt counts as missing, even if it was typed.
    if (title.text().isEmpty() || title.showsPrompt())
        return refuse("UIVoteInfoWin_NotVoteTitle");
    if (voteMode().isEmpty())
        return refuse("UIVoteInfoWin_NotSelectMode");
    if (m_rows().empty())
        return refuse("UIVoteInfoWin_NotOptions");

    auto vote = std::make_shared<Vote>();
    vote->id = numberToText(m_core.random.fraction());
    vote->voteTitle = title.text();
    vote->voteMode = voteMode();
    VoteOptions options;
    for (const ItemPtr& row : m_rows()) {
        // An untouched row passes with its numbered prompt as its option text; only an emptied
        // field is refused. Nothing is dispatched until each row has passed.
        row->item.option = row->field.text();
        if (row->item.option.isEmpty())
            return refuse("UIVoteInfoWin_NotOneOptions");
        row->item.count = 0;
        options.push_back(row->item);
    }
    m_core.bus.dispatch(VoteEvent::SEND_VOTE_EVENT, VoteEvent{.vote = vote, .voteOptions = toValue(options)});
    close();
    return true;
}

void VoteInfo::endVote() {
    m_core.bus.dispatch(VoteEvent::END_VOTE_EVENT, VoteEvent{});
    close();
}

void VoteInfo::showResults() {
    m_voting.uiVoteResultWin.show();
}

} // namespace parlobox
