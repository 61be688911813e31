#pragma once

#include "bench/support/Processes.h"
#include "bench/support/StatsLog.h"
#include "platform/amf/Value.h"
#include "platform/system/Clock.h"

#include <QPoint>
#include <QSize>
#include <QTemporaryDir>

#include <memory>

namespace parlobox::bench {

/// A client under measurement: the program, and what it notes.
struct RunningClient {
    std::unique_ptr<Program> program;
    std::unique_ptr<StatsLog> stats;
};

/// Waits until the client shows the room it was let into; throws if it does not, or ends.
void awaitRoom(const RunningClient& client);
/// Waits until the client's CPU comes to rest; throws if it does not.
void awaitRest(const RunningClient& client);

/// The rooms and accounts that the benchmark uses; see seed.json beside this file.
namespace seed {
inline constexpr char WALL_ROOM[] = "1";
inline constexpr char LATENCY_ROOM[] = "2";
/// A Discuss room whose manager picks who is on the wall, for a crowd.
inline constexpr char CROWD_ROOM[] = "3";
/// A lecture whose board holds a drawing.
inline constexpr char DRAWING_ROOM[] = "4";
/// The lecture whose first board the server fills with its slide deck.
inline constexpr char SLIDES_ROOM[] = "102";
/// A room manager, and the host of each room, who draws and presents.
inline constexpr char MANAGER[] = "manager";
inline constexpr char HOST[] = "teacher";
inline constexpr char HOST_ID[] = "4";
inline constexpr char PASSWORD[] = "bench";
inline constexpr int STAND_INS = 45;
/// Stand-in n (from 0) is account "s<n+1>" with the id 101 + n.
QString standInAccount(int index);
QString standInID(int index);
} // namespace seed

/// The development server and a display of its own, in a temporary folder, with clients launched as a user would.
/// Everything it started ends with it. Failures throw BenchError.
class Lesson {
public:
    /// `serverArguments` go to the development server after its own, and so win over them.
    explicit Lesson(const QStringList& serverArguments = {});
    ~Lesson();
    Q_DISABLE_COPY_MOVE(Lesson)

    Clock& clock() { return m_clock; }
    /// Leaves the folder behind, and says where it is.
    void setKept(bool kept);
    QString path(const QString& name) const { return m_folder.filePath(name); }
    /// The development server's RTMP address, and its HTTP one.
    const QString& rtmpUrl() const { return m_rtmpUrl; }
    const QString& httpUrl() const { return m_httpUrl; }
    /// The rendezvous of peer-to-peer video.
    const QString& rtmfpUrl() const { return m_rtmfpUrl; }
    /// The stream prefix that the configuration names.
    static QString streamPrefix() { return "qmedu"; }

    /// Raises a room message as the service would.
    void inject(const QString& roomID, const Object& message);

    /// Starts a client at its login screen with the room and account filled in, in a window at `place` of the display.
    RunningClient launch(const QString& account, const QString& roomID, QPoint place,
                         const QStringList& extraArguments = {}, const QProcessEnvironment& extraEnvironment = {});
    /// Types the password into the client whose window lies at `place`, and sends it.
    void logIn(RunningClient& client, QPoint place);
    /// The same environment that clients get, for any other program that needs the display.
    QProcessEnvironment environment() const;
    /// A click of the left button at that point of the display, and a key pressed with the pointer there, as a user
    /// would; the keyboard follows the pointer, as there is no window manager.
    void click(QPoint at);
    void pressKey(const QString& key, QPoint at);
    /// Saves a picture of the display, for looking at what was measured.
    void savePicture(const QString& file);

    static constexpr QSize WINDOW{1280, 768};

private:
    void startServer(const QStringList& extraArguments);
    void startDisplay();

    SystemClock m_clock;
    QTemporaryDir m_folder;
    std::unique_ptr<Program> m_server;
    std::unique_ptr<Program> m_display;
    QString m_displayName;
    QString m_httpUrl;
    QString m_rtmpUrl;
    QString m_rtmfpUrl;
    int m_clients = 0;
};

} // namespace parlobox::bench
