#pragma once

#include "client/core/QmliveController.h"
#include "client/core/User.h"

namespace parlobox {

struct Vote;
using VotePtr = std::shared_ptr<Vote>;

/// A vote as the messages carry it. The tallies are the server's: `voteCount` counts ballots, `count` choices.
struct Vote {
    Text id = "";
    Text voteTitle = "";
    Text voteMode = ""; ///< "1" takes one choice; anything else several.
    int voteCount = 0;
    int count = 0;

    static constexpr char ONE_CHOICE[] = "1";
    static constexpr char SEVERAL_CHOICES[] = "2";

    bool isOneChoice() const { return voteMode == ONE_CHOICE; }

    /// Never null: an absent record gives the defaults.
    static VotePtr parseObject(const Value& record);
    /// Null for a record without an id.
    static VotePtr parsePresent(const Value& record);

    void fields(auto&& visit) {
        visit("id", id);
        visit("voteTitle", voteTitle);
        visit("voteMode", voteMode);
        visit("voteCount", voteCount);
        visit("count", count);
    }
};

/// One option of a vote. Its `rand` tells the creation window's rows apart.
struct VoteOption {
    Text id = "";
    Text rand = "";
    Text NO = ""; ///< "1" to "n"; the list is sorted by it as a number.
    Text option = "";
    int optionColor = 0; ///< 24-bit RGB.
    int count = 0;

    static VoteOption parseObject(const Value& record) { return parse<VoteOption>(record); }
    bool operator==(const VoteOption&) const = default;

    void fields(auto&& visit) {
        visit("id", id);
        visit("rand", rand);
        visit("NO", NO);
        visit("option", option);
        visit("optionColor", optionColor);
        visit("count", count);
    }
};

using VoteOptions = std::vector<VoteOption>;

/// Options in the order of their numbers, "10" after "9"; a number that is no number goes last.
VoteOptions sortedByNumber(VoteOptions options);

/// The four messages of a vote's life. The server counts; the client only sends the vote and the choices.
struct VoteEvent {
    static constexpr EventType SEND_VOTE_EVENT{"sendVoteEvent"};
    static constexpr EventType VOTE_EVENT{"voteEvent"};
    static constexpr EventType RESULT_VOTE_EVENT{"resultVoteEvent"};
    static constexpr EventType END_VOTE_EVENT{"endVoteEvent"};

    UserPtr user;      ///< The voter, in a ballot.
    VotePtr vote;      ///< The new vote, in a start.
    Value voteOptions; ///< Its options in row order, in a start; null otherwise.
    Text ids = "";     ///< The chosen option ids joined by ",", in a ballot.

    void fields(auto&& visit) {
        visit("user", user);
        visit("vote", vote);
        visit("voteOptions", voteOptions);
        visit("ids", ids);
    }
};

} // namespace parlobox
