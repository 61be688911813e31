// The running vote of each room: one ballot per user, and the tallies that every client is sent.

#include "devserver/core/Service.h"

#include <QSet>

#include <optional>

namespace parlobox::devserver {

namespace {

// An empty `vote` means that none is running. The three fields belong together, so start and end
// replace the whole struct and never one field alone.
struct VoteState {
    std::optional<Object> vote;
    List options;
    /// Who has voted, by user id.
    QSet<QString> voters;
};

/// Only the fields that a vote has, and the tallies at 0, whatever the creator sent.
Object cleanVote(const Value& vote) {
    // Any voteMode but "1" becomes "2", which leaves choicesOf two cases: exactly one choice, or
    // one and more.
    return {{"id", vote["id"].toString()},
            {"voteTitle", vote["voteTitle"].toString()},
            {"voteMode", vote["voteMode"].toString() == "1" ? "1" : "2"},
            {"voteCount", 0},
            {"count", 0}};
}

// The mask keeps the low 24 bits of the colour: -1 becomes 0xFFFFFF, and 0x1FF8000 becomes
// 0xFF8000.
Object cleanOption(const Value& option) {
    return {{"id", option["id"].toString()},
            {"rand", option["rand"].toString()},
            {"NO", option["NO"].toString()},
            {"option", option["option"].toString()},
            {"optionColor", option["optionColor"].toInt() & 0xFFFFFF},
            {"count", 0}};
}

// Requires a running vote, since it dereferences `vote` unchecked; start and ballot both make sure
// of one first.
void withTallies(const VoteState& state, Object& body) {
    body.set("vote", *state.vote);
    body.set("voteOptions", state.options);
}

// The options are gathered aside and the state is assigned last, so a refused message leaves a
// running vote as it was. An accepted one replaces it without an end message.
void start(RoomMessage& message) {
    List options;
    QSet<QString> ids;
    for (const Value& option : message["voteOptions"].items()) {
        const QString id = option["id"].toString();
        // One empty or repeated id refuses the whole vote. Ballots name options by id alone, so
        // two options with the same id would both be counted for a single choice.
        if (id.isEmpty() || ids.contains(id))
            return;
        ids.insert(id);
        options.push_back(cleanOption(option));
    }
    // Blanks are a title as good as any: the client sends them as typed.
    if (options.empty() || message["vote"]["voteTitle"].toString().isEmpty())
        return;

    VoteState& state = message.room.state<VoteState>();
    // The empty set of voters lets those who voted before vote again.
    state = {cleanVote(message["vote"]), std::move(options), {}};
    // The body is built anew, so that clients get the cleaned vote and nothing else that the
    // creator sent.
    message.body = {{"red5Type", message.type()}};
    withTallies(state, message.body);
    message.broadcast();
}

/// The chosen option ids, each known and once; none when the ballot is no valid one.
QSet<QString> choicesOf(const VoteState& state, const QString& ids) {
    QSet<QString> known;
    for (const Value& option : state.options)
        known.insert(option["id"].toString());
    QSet<QString> chosen;
    // Empty parts are skipped and repeats merge in the set: "2,,3,3" gives 2 and 3. A single
    // unknown id voids the whole ballot.
    for (const QString& id : ids.split(',', Qt::SkipEmptyParts)) {
        if (!known.contains(id))
            return {};
        chosen.insert(id);
    }
    // The size is taken after merging, so "3,3" is still one choice in mode "1".
    if ((*state.vote)["voteMode"] == "1" && chosen.size() != 1)
        return {};
    return chosen;
}

void ballot(RoomMessage& message) {
    VoteState& state = message.room.state<VoteState>();
    const QString voter = message.sender ? message.sender->id() : QString();
    // A message without a sender has an empty voter id and stops here, which is why message.sender
    // can be dereferenced below.
    if (!state.vote || voter.isEmpty() || state.voters.contains(voter))
        return;
    const QSet<QString> chosen = choicesOf(state, message["ids"].toString());
    if (chosen.isEmpty())
        return;

    // Noted only once the ballot has proved valid, so a user whose ballot was refused can try
    // again.
    state.voters.insert(voter);
    for (Value& option : state.options) {
        Object record = option.object();
        if (chosen.contains(record["id"].toString()))
            record.set("count", record["count"].toInt() + 1);
        option = record;
    }
    Object& vote = *state.vote;
    // voteCount counts ballots and count counts choices: after one ballot for one option and
    // another for three, they are 2 and 4.
    vote.set("voteCount", vote["voteCount"].toInt() + 1);
    vote.set("count", vote["count"].toInt() + int(chosen.size()));

    message.body = {{"red5Type", message.type()}, {"user", message.sender->user}};
    withTallies(state, message.body);
    message.broadcast();
}

// Sends the bare message type, without tallies, and changes nothing: the vote goes on running and
// takes further ballots until it is ended or replaced.
void publish(RoomMessage& message) {
    if (message.room.state<VoteState>().vote) {
        message.body = {{"red5Type", message.type()}};
        message.broadcast();
    }
}

void end(RoomMessage& message) {
    VoteState& state = message.room.state<VoteState>();
    if (!state.vote)
        return;
    // Drops the vote, its options and its voters at once. A repeated end message then finds no
    // vote and is not broadcast.
    state = {};
    message.body = {{"red5Type", message.type()}};
    message.broadcast();
}

class Votes final : public Feature {
public:
    void addToSnapshot(Room& room, const Member&, Object& snapshot) override {
        const VoteState& state = room.state<VoteState>();
        // Without a vote the snapshot says so with an explicit null, next to an empty list of
        // options.
        snapshot.set("currentVote", state.vote ? Value(*state.vote) : Value(nullptr));
        snapshot.set("voteOptions", state.options);
    }
};

} // namespace

void addVotes(Service& service) {
    ChatApplication& chat = service.chat;
    chat.on("sendVoteEvent", Right::Manager, start);
    chat.on("voteEvent", Right::User, ballot);
    chat.on("resultVoteEvent", Right::Manager, publish);
    chat.on("endVoteEvent", Right::Manager, end);
    chat.addFeature(std::make_unique<Votes>());
}

} // namespace parlobox::devserver
