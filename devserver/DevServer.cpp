/*
 * Runs HTTP, RTMP and RTMFP listeners over one shared service object, fills it with accounts and
 * rooms from a seed file, and ties HTTP paths to handlers. Construction goes through start(),
 * where the listeners come first because the URLs, the seeded rooms and the configuration depend
 * on the ports actually bound. Messages injected over HTTP or by a direct call take the same path
 * to the same rooms. shutDown() and startAgain() close and reopen HTTP and RTMP around that state
 * without loading it anew.
 */
#include "devserver/DevServer.h"

#include "devserver/features/Features.h"
#include "devserver/http/MediaFile.h"
#include "devserver/http/Site.h"
#include "platform/amf/Json.h"

#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QHostInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <stdexcept>

namespace parlobox::devserver {

namespace {

// A file that cannot be opened reads as empty. For a seed this ends in the "is not a JSON object"
// error of loadSeed().
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Undefined unless the text is a JSON object.
Value parseJsonObject(const QByteArray& text) {
    const QJsonDocument document = QJsonDocument::fromJson(text);
    return document.isObject() ? fromJson(document.object()) : Value();
}

// Gives a host that can stand in a URL before ":port". A wildcard address can be listened on but
// names no machine to connect to, so the machine's own name replaces it. IPv6 needs brackets to
// keep its colons apart from the port's: "::1" becomes "[::1]".
QString hostName(const QHostAddress& address) {
    if (address.isEqual(QHostAddress::Any, QHostAddress::ConvertUnspecifiedAddress))
        return QHostInfo::localHostName();
    return address.protocol() == QAbstractSocket::IPv6Protocol ? '[' + address.toString() + ']' : address.toString();
}

// Replaces the first element of that name under the root, or adds one where there is none. The new
// element goes to the end, and as the value is a text node, characters such as "&" are escaped on
// output.
void setKey(QDomDocument& config, const QString& key, const QString& text) {
    QDomElement root = config.documentElement();
    root.removeChild(root.firstChildElement(key));
    root.appendChild(config.createElement(key)).appendChild(config.createTextNode(text));
}

} // namespace

DevServer::DevServer(Clock& clock, const Options& options) : m_service(clock), m_media(clock), m_rendezvous(clock) {
    m_error = start(options);
}

// Returns the first failure as text, or an empty string once everything is set up.
QString DevServer::start(const Options& options) {
    if (!m_service.http.listen(options.address, options.httpPort))
        return QString("cannot listen for HTTP on port %1").arg(options.httpPort);
    if (!m_media.listen(options.address, options.rtmpPort))
        return QString("cannot listen for RTMP on port %1").arg(options.rtmpPort);
    if (!m_rendezvous.listen(options.address, options.rtmfpPort))
        return QString("cannot listen for RTMFP on port %1").arg(options.rtmfpPort);
    m_service.host = hostName(options.address);
    m_service.rtmpPort = m_media.port();
    m_service.publicHttpPort = options.publicHttpPort;
    // startAgain() has to come back on the ports that clients already know, so the bound ports
    // overwrite the requested ones, which may have left the choice open.
    m_listening = options;
    m_listening.httpPort = m_service.http.port();
    m_listening.rtmpPort = m_media.port();

    // The temporary folder belongs to a member, so it lasts as long as the server and is removed
    // with it. A given folder is made absolute so that a later change of working directory does
    // not move it.
    m_service.dataDir =
        options.dataDir.isEmpty() ? m_temporaryData.emplace().path() : QDir(options.dataDir).absolutePath();
    if (!QDir().mkpath(m_service.dataDir) || !QDir().mkpath(mediaFolder()))
        return "cannot create the folder " + m_service.dataDir;
    if (QString error = loadSeed(options.seedFile); !error.isEmpty())
        return error;

    m_media.addApplication("chat", m_service.chat);
    m_media.addApplication("video", m_service.video);
    addRoutes();
    addFeatures(m_service);
    return {};
}

QString DevServer::loadSeed(const QString& path) {
    const Value seed = parseJsonObject(contentsOf(path));
    if (!seed["accounts"].isList() || !seed["rooms"].isList())
        return path + " is not a JSON object with the lists \"accounts\" and \"rooms\"";
    // Each entry is checked against those already added, so the second of two equal ids or names
    // is the one that stops the load.
    for (const Value& entry : seed["accounts"].items()) {
        const QString id = entry["id"].toString();
        const QString name = entry["account"].toString();
        if (id.isEmpty() || name.isEmpty() || m_service.accounts.findByID(id) || m_service.accounts.find(name))
            return path + ": every account needs an \"id\" and an \"account\" of its own";
        m_service.accounts.add(entry);
    }
    // The port may be known only after listening, so a seed file cannot spell out these URLs. They
    // are merged into each room's record here, which is why the seed loads after the ports are
    // set.
    const Object fileServer{{"fileServer", httpUrl("/fserver/run")}, {"fileRootDir", httpUrl("/fserver/")}};
    for (const Value& entry : seed["rooms"].items()) {
        const QString id = entry["id"].toString();
        if (id.isEmpty() || m_service.rooms.find(id))
            return path + ": every room needs an \"id\" of its own";
        m_service.rooms.add(merged(fileServer, entry.object()));
    }
    return {};
}

void DevServer::addRoutes() {
    HttpServer& http = m_service.http;
    http.setGate([this](const Request& request) {
        const auto isPage = [](const QString& path) {
            return path == u"/" || confinedPath(projectPath("devserver/www"), path.mid(1)).has_value();
        };
        // Built anew for each request, so it sees the current host and ports.
        return Site{m_service.host, ownPorts(), isPage}.admits(request);
    });
    // Read through a function, so a limit changed in the settings later still counts.
    http.setBodyLimit([this] { return m_service.settings.maxBodyBytes; });
    http.serveFolder("/", projectPath("devserver/www"));
    http.serveFolder("/lang/", projectPath("assets/lang"));
    http.route("/", [](const Request&) { return Response{.status = 302, .headers = {{"Location", "/portal.html"}}}; });
    http.route("/rooms.json", [this](const Request&) { return listRooms(); });
    http.route("/webConfig.xml", [this](const Request&) { return Response::bytes(webConfig(), "text/xml"); });
    http.route("/proxy", [this](const Request& request) { return m_service.proxy.answer(request); });
    http.route("/servlet", [this](const Request& request) { return m_service.servlet.answer(request); });
    http.route("/media/*", [this](const Request& request) {
        // The route's prefix is cut off to leave a path relative to the media folder:
        // "/media/a/b.flv" becomes "a/b.flv".
        return mediaFileIn(mediaFolder(), request.path.mid(QString("/media/").size()), request,
                           m_service.settings.mediaBytesPerSecond);
    });
    // Goes through routeDev() as well, so a caller who fails its check gets 403 even for a path
    // that does not exist, and only one who passes it sees the 404.
    routeDev("/dev/*", [](const Request&) { return Response::error(404); });
    routeDev("/dev/rooms/*", [this](const Request& request) { return injectFrom(request); });
    for (const char* pattern : {"/open/*", "/send/*", "/idle/*", "/close/*"})
        http.route(pattern, [this](const Request& request) { return tunnel(request); });
}

Response DevServer::tunnel(const Request& request) {
    if (request.method != "POST")
        return Response::error(405);
    // The whole path goes along, since it tells which of the four commands is meant. No reply at
    // all means 404, while a reply of zero bytes is still a success.
    const std::optional<QByteArray> reply = m_media.tunnel(request.path, request.body.toByteArray());
    return reply ? Response::bytes(*reply, "application/x-fcs") : Response::error(404);
}

// Wraps the handler so that the check runs before it on each request. A new route below /dev/
// should be added through here, as a plain route() would skip the check.
void DevServer::routeDev(const QString& pattern, HttpServer::Handler handler) {
    m_service.http.route(pattern, [this, handler = std::move(handler)](const Request& request) {
        return isFromTheKeyboard(request) ? handler(request) : Response::error(403);
    });
}

// A web page in a browser on this machine reaches loopback too. But the browser sends the page's origin with every
// request that may change something, puts the page's own name in Host even when that name was made to lead here, and
// sends JSON to another origin only after a preflight that nothing here answers. A GET or HEAD without a body changes
// nothing and carries no type, so it needs none.
bool DevServer::isFromTheKeyboard(const Request& request) const {
    const QList<quint16> ports = ownPorts();
    const auto header = [&](const char* name) { return QString::fromLatin1(request.headers.value(name)); };
    if (!request.peer.isLoopback() || !request.headers.contains("host") ||
        !isLoopbackAuthority(QUrl("http://" + header("host"), QUrl::StrictMode), ports))
        return false;
    // Tools outside a browser usually send no Origin and pass on. An Origin of "null" has no
    // scheme and is refused, as is any https origin.
    if (request.headers.contains("origin")) {
        const QUrl origin(header("origin"), QUrl::StrictMode);
        if (origin.scheme() != u"http" || !isLoopbackAuthority(origin, ports))
            return false;
    }
    const bool isReading = (request.method == "GET" || request.method == "HEAD") && request.body.size() == 0;
    // Parameters and case are dropped before comparing: "Application/JSON; charset=utf-8" becomes
    // "application/json". A missing header gives an empty type, which passes only for a plain
    // read.
    const QByteArray type = request.headers.value("content-type").split(';').first().trimmed().toLower();
    return isReading || type == "application/json";
}

// A public port of 0 means there is none. Both the gate and the check for /dev/ rely on this list,
// so a port left out here is foreign to both.
QList<quint16> DevServer::ownPorts() const {
    QList<quint16> ports{m_service.http.port()};
    if (m_service.publicHttpPort)
        ports.append(m_service.publicHttpPort);
    return ports;
}

Response DevServer::injectFrom(const Request& request) {
    static const QRegularExpression PATH("^/dev/rooms/([^/]+)/messages$");
    // "/dev/rooms/r1/messages" gives "r1". A path of another shape gives an empty id, which
    // loadSeed() accepts for no room, so it ends in the same 404 as an unknown room.
    const QString roomID = PATH.match(request.path).captured(1);
    if (!m_service.rooms.find(roomID))
        return Response::error(404);
    if (request.method != "POST")
        return Response::error(405);
    // A body that is not a JSON object becomes an empty message, which has no type and so is
    // answered with 400.
    if (!inject(roomID, parseJsonObject(request.body.toByteArray()).object()))
        return Response::error(400, "The body must be a JSON object with a red5Type.");
    return Response::text("OK\n");
}

Response DevServer::listRooms() {
    QJsonArray rooms;
    // Only the id and the name go out, not the rest of the room's record.
    for (const Room& room : m_service.rooms)
        rooms.append(QJsonObject{{"id", room.id()}, {"roomName", room.record["roomName"].toString()}});
    return Response::bytes(QJsonDocument(rooms).toJson(), "application/json");
}

QString DevServer::rtmfpUrl() const {
    return QString("rtmfp://%1:%2/").arg(m_service.host).arg(m_rendezvous.port());
}

Room& DevServer::room(const QString& id) {
    if (Room* found = m_service.rooms.find(id))
        return *found;
    throw std::out_of_range("no room " + id.toStdString());
}

const Account& DevServer::account(const QString& name) const {
    if (const Account* found = m_service.accounts.find(name))
        return *found;
    throw std::out_of_range("no account " + name.toStdString());
}

QByteArray DevServer::webConfig() const {
    QString text = QString::fromUtf8(contentsOf(projectPath("assets/webConfig.xml")));
    // Addresses are replaced in the raw text, before parsing, so each occurrence changes whichever
    // element holds it. Keys that need a value of their own are set afterwards on the parsed
    // document.
    text.replace(QString("http://127.0.0.1:%1").arg(DEFAULT_HTTP_PORT), httpUrl());
    text.replace(QString("rtmp://127.0.0.1:%1").arg(DEFAULT_RTMP_PORT), rtmpUrl());

    QDomDocument config;
    config.setContent(text);
    const Object own{{"domain", m_service.host}, {"rtmpRecordPort", m_service.rtmpPort}};
    for (const auto& [key, value] : merged(own, m_service.settings.config))
        setKey(config, key, value.toString());
    return config.toByteArray(4);
}

bool DevServer::writeAppDir(const QString& folder) const {
    const QDir assets(projectPath("assets"));
    bool isComplete = Blob(webConfig()).saveAs(folder + "/webConfig.xml");
    for (QDirIterator files(assets.filePath("lang"), QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QString path = files.next();
        // "&=" does not stop at a failure: the remaining files are still written, and the result
        // tells whether all of them were. The relative path keeps the "lang/" part below the
        // target folder.
        isComplete &= Blob(contentsOf(path)).saveAs(folder + '/' + assets.relativeFilePath(path));
    }
    return isComplete;
}

bool DevServer::inject(const QString& roomID, const Object& message) {
    Room* target = m_service.rooms.find(roomID);
    return target && m_service.chat.apply(*target, message);
}

void DevServer::dropChat(const QString& userID) {
    // A user may be in several rooms, so each one is searched. For a user in none of them nothing
    // happens.
    for (Room& room : m_service.rooms) {
        if (Member* member = room.member(userID))
            m_service.chat.putOut(room, *member);
    }
}

void DevServer::dropVideo(const QString& userID) {
    for (Peer* peer : m_service.video.peersOf(userID))
        peer->close();
}

void DevServer::shutDown() {
    m_service.http.close();
    m_media.close();
    // Its port stays bound: a datagram that comes meanwhile finds nobody who knows its session, as after a restart.
    m_rendezvous.dropConnections();
}

// Meant to follow shutDown(), which frees these two ports. RTMFP is not reopened because its port
// was never given up. If HTTP cannot listen, RTMP is not tried.
bool DevServer::startAgain() {
    const QHostAddress& address = m_listening.address;
    return m_service.http.listen(address, m_listening.httpPort) && m_media.listen(address, m_listening.rtmpPort);
}

} // namespace parlobox::devserver
