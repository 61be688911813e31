// Roll calls: who was asked and who signed in, and the spreadsheet of the result that the servlet hands out.

#include "devserver/core/Service.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <optional>
#include <vector>

namespace parlobox::devserver {

namespace {

// The start time is written with this format and parsed back with it in `fileNameFor`, so both
// uses must keep the same pattern.
constexpr char TIME_FORMAT[] = "yyyy-MM-dd HH:mm:ss";

// Account and name are copied when the member signs, so the spreadsheet can still show them after
// he has left the room.
struct Signature {
    QString account;
    QString name;
    QString time;
};

// One roll call from start to end. `signatures` answers who has signed, and `order` keeps the ids
// in signing order, which a hash does not. Each id must be in both, since `csvOf` walks `order`
// and looks up the rest.
struct Round {
    QString starterID;
    QString starterName;
    QString startedAt;
    /// The attendees who were in the room at the start, by id.
    QStringList asked;
    QHash<QString, Signature> signatures;
    QStringList order;
};

// Kept per room. A round moves from `running` to `finished` in `finish`, and replaces the one that
// was there.
struct RollcallState {
    std::optional<Round> running;
    /// The round that ended last; its file can still be asked for.
    std::optional<Round> finished;
    // Counts up over all rounds of the room and is not reset, so the suffixes of one round's files
    // need not start at 1.
    int lastFile = 0;
};

/// Every field of a roll-call message, so that no client reads one as missing.
Object rollcallMessage(const QString& type, const Object& fields) {
    Object message{{"red5Type", type},   {"sendUserID", ""}, {"sendUserName", ""}, {"userID", ""},
                   {"userAccount", ""},  {"userName", ""},   {"user", nullptr},    {"countdown", 0},
                   {"fileName", ""},     {"result", ""},     {"sendSignTime", ""}, {"signTimeTitle", ""},
                   {"accountTitle", ""}, {"nameTitle", ""}};
    // The caller's fields take the place of the empty defaults above.
    for (const auto& [key, value] : fields)
        message.set(key, value);
    return message;
}

// Declared early because `start` may have to end a running round.
void finish(Room& room);

// Shows the running roll call in the room's record; `finish` passes two empty strings for none.
void setCurrent(Room& room, const QString& id, const QString& name) {
    room.record.set("rollcallID", id);
    room.record.set("rollcallName", name);
}

void start(Service& service, RoomMessage& message) {
    RollcallState& state = message.room.state<RollcallState>();
    if (!message.sender)
        return;
    // One roll call at a time: another manager's ends first, with its counts.
    if (state.running)
        finish(message.room);
    // Built after `finish`, which clears the room's record; the other way round it would wipe the
    // new starter's entry.
    Round round{message.sender->id(),
                message.sender->user["name"].toString(),
                service.clock.now().toString(TIME_FORMAT),
                {},
                {},
                {}};
    // The list is fixed here: whoever enters later was not asked, and `sign` turns him away.
    for (const Member& member : message.room.members())
        if (member.user["userType"] == "isUser")
            round.asked.push_back(member.id());
    state.running = round;
    setCurrent(message.room, round.starterID, round.starterName);
    message.room.broadcast(rollcallMessage(message.type(), {{"sendUserID", round.starterID},
                                                            {"sendUserName", round.starterName},
                                                            {"sendSignTime", round.startedAt},
                                                            {"countdown", message["countdown"].toInt()}}));
}

// Takes a signature only for the running round. The client must name its starter, so an answer
// meant for another manager's replaced round is dropped.
void sign(Service& service, RoomMessage& message) {
    RollcallState& state = message.room.state<RollcallState>();
    Round* round = state.running ? &*state.running : nullptr;
    if (!round || !message.sender || message["sendUserID"].toString() != round->starterID)
        return;
    const Member& signer = *message.sender;
    // Signing twice changes nothing, and only those asked can sign, so the signed count cannot
    // exceed the asked count.
    if (!round->asked.contains(signer.id()) || round->signatures.contains(signer.id()))
        return;
    round->signatures.insert(signer.id(), {signer.user["account"].toString(), signer.user["name"].toString(),
                                           service.clock.now().toString(TIME_FORMAT)});
    round->order.push_back(signer.id());
    message.room.broadcast(rollcallMessage(message.type(), {{"sendUserID", round->starterID},
                                                            {"userID", signer.id()},
                                                            {"userAccount", signer.user["account"]},
                                                            {"userName", signer.user["name"]},
                                                            {"user", signer.user}}));
}

// A round must be running, because the optional is read unchecked; every caller tests this first.
void finish(Room& room) {
    RollcallState& state = room.state<RollcallState>();
    const Round round = *std::exchange(state.running, std::nullopt);
    state.finished = round;
    setCurrent(room, "", "");
    Object ended = rollcallMessage(
        "endRollcallEvent",
        {{"sendUserID", round.starterID}, {"sendUserName", round.starterName}, {"sendSignTime", round.startedAt}});
    // These two are not among the common fields, so they are added here. With 30 asked and 28
    // signed, clients get 30 and 28.
    ended.set("rollcallTotal", int(round.asked.size()));
    ended.set("rollcallSignTotal", int(round.signatures.size()));
    room.broadcast(ended);
}

// Only the starter can end his round this way, and his message must name him too. Another manager
// ends it by starting his own.
void end(RoomMessage& message) {
    const RollcallState& state = message.room.state<RollcallState>();
    if (state.running && message.sender && message.sender->id() == state.running->starterID &&
        message["sendUserID"].toString() == state.running->starterID)
        finish(message.room);
}

/// A cell as a spreadsheet reads it, never as a formula.
QString csvCell(QString text) {
    // A leading apostrophe makes the cell text. It goes in before the quoting, so that it lands
    // inside the quotes: =A,1 becomes "'=A,1".
    if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front()))
        text.prepend('\'');
    if (text.contains(QRegularExpression("[\",\r\n]")))
        text = '"' + text.replace('"', "\"\"") + '"';
    return text;
}

// The title and headings come from the request, in the client's language or wording. Then follows
// one row per signer in signing order; those who were asked but did not sign are not listed.
QByteArray csvOf(const Round& round, const RoomMessage& request) {
    QStringList lines{csvCell(request["result"].toString()),
                      csvCell(round.starterName) + ',' + csvCell(round.startedAt), ""};
    lines << QStringList{csvCell(request["signTimeTitle"].toString()), csvCell(request["accountTitle"].toString()),
                         csvCell(request["nameTitle"].toString())}
                 .join(',');
    for (const QString& id : round.order) {
        const Signature& signature = round.signatures[id];
        lines << QStringList{csvCell(signature.time), csvCell(signature.account), csvCell(signature.name)}.join(',');
    }
    // The byte-order mark makes spreadsheets read the file as UTF-8.
    return "\xEF\xBB\xBF" + lines.join("\r\n").toUtf8() + "\r\n";
}

// A start at 09:07:05 ends the stem in 090705. If that name is taken, as when a round is saved
// twice, a number follows until a name is free. The characters used must stay within the pattern
// that `exportFile` accepts.
QString fileNameFor(const QString& folder, Room& room, const QString& startedAt, int& lastFile) {
    static const QRegularExpression UNSAFE("[^A-Za-z0-9_-]");
    const QString stamp = QDateTime::fromString(startedAt, TIME_FORMAT).toString("yyyyMMdd-HHmmss");
    const QString stem = "rollcall_" + room.id().remove(UNSAFE) + '_' + stamp;
    QString name = stem + ".csv";
    while (QFile::exists(folder + '/' + name))
        name = stem + '-' + QString::number(++lastFile) + ".csv";
    return name;
}

// Works on the ended round, so any manager may save it, and more than once. While the first round
// is still running there is nothing to save.
void save(const QString& folder, RoomMessage& message) {
    RollcallState& state = message.room.state<RollcallState>();
    if (!state.finished || !message.sender)
        return;
    // Opening a file for writing does not create its folder.
    QDir().mkpath(folder);
    const QString name = fileNameFor(folder, message.room, state.finished->startedAt, state.lastFile);
    QFile file(folder + '/' + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(csvOf(*state.finished, message)) < 0)
        return;
    // The answer belongs to the one who asked.
    message.sender->send(rollcallMessage(message.type(), {{"sendUserID", message.sender->id()}, {"fileName", name}}));
}

/// The servlet's "Excel": the file by its name, saved under the title that the client gives it, twice encoded.
Response exportFile(Service& service, const QString& folder, const Request& request) {
    // Recorded before the checks, so refused requests are in the journal too.
    service.journal.add({.kind = Journal::Kind::Action, .name = "Excel", .form = request.form});
    // Matches the names that `fileNameFor` makes. A slash does not match, so a name cannot lead to
    // another folder.
    static const QRegularExpression NAME("^rollcall_[A-Za-z0-9_-]+\\.csv$");
    const QString name = request.form.value("fileName");
    if (!NAME.match(name).hasMatch())
        return Response::error(404);
    Response reply = Response::fileIn(folder, name);
    if (reply.status != 200)
        return reply;
    reply.contentType = "text/csv; charset=utf-8";
    QString title = QUrl::fromPercentEncoding(request.form.value("fileTitle").toUtf8());
    // The title becomes a file name, so slashes, backslashes and control characters go.
    title.remove(QRegularExpression("[/\\\\\\x00-\\x1f]"));
    if (title.endsWith(".xls"))
        title.chop(4);
    // "Monday.xls" is offered as "Monday.csv"; an empty title falls back to the stored name.
    return reply.asAttachment((title.isEmpty() ? name.chopped(4) : title) + ".csv");
}

class Rollcalls final : public Feature {
public:
    // Since `end` listens only to the starter, his round is ended when he leaves. It can still be
    // saved afterwards.
    void onLeave(Room& room, const Member& member) override {
        const RollcallState& state = room.state<RollcallState>();
        if (state.running && state.running->starterID == member.id())
            finish(room);
    }
};

} // namespace

// `save` and `exportFile` must share one folder, as the client passes the name from the first to
// the second. The handlers hold `service` by reference, so it must outlive them.
void addRollcall(Service& service) {
    ChatApplication& chat = service.chat;
    const QString folder = service.dataDir + "/rollcall";
    chat.on("sendRollcallEvent", Right::Manager, [&service](RoomMessage& message) { start(service, message); });
    chat.on("rollcallEvent", Right::User, [&service](RoomMessage& message) { sign(service, message); });
    chat.on("endRollcallEvent", Right::Manager, end);
    chat.on("saveRollcallEvent", Right::Manager, [folder](RoomMessage& message) { save(folder, message); });
    chat.addFeature(std::make_unique<Rollcalls>());
    service.http.route("/servlet/Excel",
                       [&service, folder](const Request& request) { return exportFile(service, folder, request); });
}

} // namespace parlobox::devserver
