/*
 * Fills the wall's room with members that publish looped test clips. Construction goes in a fixed
 * order: the clips are encoded and repacked, the members enter the room over chat connections, and
 * then one ffmpeg for each sends its clip to the server. One index ties together a member's
 * account, clip, stream name and place on the wall. Seating comes last, through events injected
 * into the room, and can be repeated with another layout.
 */
#include "bench/wall/StandIns.h"

#include "bench/wall/FlvRepack.h"
#include "platform/net/NetConnection.h"

#include <QFile>

namespace parlobox::bench {

namespace {

/// Long enough that the loop is not seen, short enough to make quickly.
constexpr int CLIP_SECONDS = 8;
/// What the client's encoder puts in one packet at 22 kHz.
constexpr int SOUND_FRAMES = 4;

QString clipOf(Lesson& lesson, int index) {
    return lesson.path(QString("clip-%1.flv").arg(index));
}

// The index sets what tells the clips apart: clip 2 has a tone of 220 + 40 = 260 Hz and a hue
// turned by 16 degrees. At 15 frames a second the key frame interval is 30 frames, so a clip of 8
// seconds holds 120 frames and four such intervals.
QStringList clipArguments(int index, const QString& file) {
    // Each its own colours and tone; encoded as the client encodes its camera: key frames every two seconds, no
    // reordering, the same preset.
    return {"-nostdin",
            "-hide_banner",
            "-loglevel",
            "error",
            "-f",
            "lavfi",
            "-i",
            QString("testsrc2=size=%1x%2:rate=%3")
                .arg(StandIns::SIZE.width())
                .arg(StandIns::SIZE.height())
                .arg(StandIns::FPS),
            "-f",
            "lavfi",
            "-i",
            QString("sine=frequency=%1:sample_rate=22050").arg(220 + 20 * index),
            "-t",
            QString::number(CLIP_SECONDS),
            "-vf",
            QString("hue=h=%1").arg(index * 8),
            "-c:v",
            "libx264",
            "-preset",
            "veryfast",
            "-tune",
            "zerolatency",
            "-profile:v",
            "baseline",
            "-g",
            QString::number(2 * StandIns::FPS),
            "-b:v",
            "250k",
            "-pix_fmt",
            "yuv420p",
            "-c:a",
            "nellymoser",
            "-ac",
            "1",
            "-threads",
            "1",
            "-y",
            file};
}

} // namespace

StandIns::StandIns(Lesson& lesson, int count) : m_lesson(lesson), m_count(count) {
    makeClips();
    enterRoom();
    publish();
}

// The publishers are declared last and so are destroyed first: each ffmpeg is stopped while the
// chat connections are still there.
StandIns::~StandIns() = default;

QStringList StandIns::streamNames() const {
    QStringList names;
    // The order matters: publish() pairs the name at an index with the clip of the same index.
    for (int index = 0; index < m_count; ++index)
        names << Lesson::streamPrefix() + seed::standInID(index) + '_' + VIDEO_ID;
    return names;
}

QString StandIns::clip(int index) const {
    return clipOf(m_lesson, index);
}

void StandIns::makeClips() {
    // A few at a time, as the machine is shared.
    std::vector<std::unique_ptr<QProcess>> running;
    for (int index = 0; index < m_count || !running.empty();) {
        std::erase_if(running, [](const auto& process) { return process->state() == QProcess::NotRunning; });
        if (index < m_count && running.size() < 3) {
            auto process = std::make_unique<QProcess>();
            process->start("ffmpeg", clipArguments(index, clipOf(m_lesson, index)));
            if (!process->waitForStarted())
                throw BenchError("cannot run ffmpeg");
            running.push_back(std::move(process));
            ++index;
        } else {
            running.front()->waitForFinished(50);
        }
    }
    for (int index = 0; index < m_count; ++index) {
        QFile clip(clipOf(m_lesson, index));
        // ffmpeg's exit code is not looked at, so a failed run shows here. Opening for reading and
        // writing creates a clip that is missing; it then reads as empty, packSoundFrames returns
        // null and the check below throws.
        const QByteArray packed = clip.open(QIODevice::ReadWrite) ? packSoundFrames(clip.readAll(), SOUND_FRAMES) : "";
        // Emptied before writing, because joined sound tags make the clip shorter and the old tail
        // would otherwise remain behind it.
        if (packed.isEmpty() || !clip.resize(0) || clip.write(packed) != packed.size())
            throw BenchError("ffmpeg made no clip");
    }
}

void StandIns::enterRoom() {
    const QString url = m_lesson.rtmpUrl() + "/chat/room_" + seed::WALL_ROOM;
    // The handlers count into this local by reference, which is why they are taken off again
    // before the method returns.
    int connected = 0;
    for (int index = 0; index < m_count; ++index) {
        auto member = std::make_unique<NetConnection>(m_lesson.clock());
        QObject::connect(member.get(), &NetConnection::netStatus, [&connected](const Value& info) {
            connected += info["code"] == status::CONNECT_SUCCESS ? 1 : 0;
        });
        // What a client with a camera and a microphone says of itself.
        const Object self{{"account", seed::standInAccount(index)},
                          {"password", seed::PASSWORD},
                          {"uniqueCode", "stand-in-" + QString::number(index)},
                          {"videoID", VIDEO_ID},
                          {"hasCamera", 1},
                          {"hasMic", 1},
                          {"publishVideoFlag", 0},
                          {"publishAudioFlag", 0}};
        // Only begins the connection. All members enter side by side, and the single wait below
        // covers them together, so 30 seconds is the limit for the whole crowd and not for each.
        member->connect(url, {self, Object{{"id", seed::WALL_ROOM}}, Object{}});
        m_members.push_back(std::move(member));
    }
    if (!waitFor([&] { return connected == m_count; }, 30s))
        throw BenchError("the stand-ins could not enter the room");
    // They stay connected after this, whoever holds the handler above.
    for (const auto& member : m_members)
        member->disconnect();
}

// Starts the streams without waiting for them to reach the server: a Program is ready once its
// process runs. The caller finds out from the client's painted streams whether they arrived.
void StandIns::publish() {
    const QStringList names = streamNames();
    for (int index = 0; index < m_count; ++index) {
        m_publishers.push_back(std::make_unique<Program>(
            "ffmpeg",
            QStringList{"-hide_banner", "-loglevel", "error", "-re", "-stream_loop", "-1", "-i",
                        clipOf(m_lesson, index), "-c", "copy", "-f", "flv",
                        m_lesson.rtmpUrl() + "/video/" + names[index]},
            QProcessEnvironment::systemEnvironment(), m_lesson.path(QString("publisher-%1.log").arg(index))));
    }
}

// May be called again to change the size of the wall, as the cost measurement does when it goes
// from 45 to 9 and back. The streams go on being published whatever the layout.
void StandIns::seat(const QString& layout) {
    m_lesson.inject(seed::WALL_ROOM,
                    {{"red5Type", "changeVideosLayoutEvent"}, {"operatorType", "isServer"}, {"layout", layout}});
    List users;
    for (int index = 0; index < m_count && index < layout.toInt(); ++index)
        users.push_back(Object{{"id", seed::standInID(index)}, {"videoIndex", index + 1}});
    m_lesson.inject(seed::WALL_ROOM, {{"red5Type", "holdVideosEvent"}, {"operatorType", "isServer"}, {"users", users}});
}

} // namespace parlobox::bench
