#pragma once

#include "bench/support/Lesson.h"

#include <QSize>

#include <memory>
#include <vector>

namespace parlobox {
class NetConnection;
}

namespace parlobox::bench {

/// Members of the wall's room that publish a clip of their own, looped: a moving picture of 320 × 240 at 15 frames a
/// second, H.264 with Nellymoser sound, as cameras send. Each is in the room over a chat connection of this process,
/// and his stream is fed by an ffmpeg of its own, so the client and the reference receive the very same streams.
class StandIns {
public:
    StandIns(Lesson& lesson, int count);
    ~StandIns();
    Q_DISABLE_COPY_MOVE(StandIns)

    /// The names under which they publish, by the configuration's rule.
    QStringList streamNames() const;
    /// The clip that the stand-in publishes, an FLV file.
    QString clip(int index) const;
    /// Puts all of them on the wall, in the wall's layout of that size.
    void seat(const QString& layout);

    static constexpr int FPS = 15;
    static constexpr QSize SIZE{320, 240};
    static constexpr char VIDEO_ID[] = "bench";

private:
    void makeClips();
    void enterRoom();
    void publish();

    Lesson& m_lesson;
    int m_count;
    std::vector<std::unique_ptr<NetConnection>> m_members;
    std::vector<std::unique_ptr<Program>> m_publishers;
};

} // namespace parlobox::bench
