#pragma once

namespace parlobox {

class Chat;
class Files;
class Library;
class Player;
class Remoting;
class Rollcall;
class Sharing;
class Stage;
class Streams;
class Voting;
class Wall;
class Whiteboard;

/// The features of one client, lowest first. Each uses only those above it in this list.
struct Features {
    Remoting& remoting;
    Streams& streams;
    Library& library;
    Chat& chat;
    Voting& voting;
    Rollcall& rollcall;
    Wall& wall;
    Whiteboard& whiteboard;
    Player& player;
    Files& files;
    Sharing& sharing;
    Stage& stage;
};

} // namespace parlobox
