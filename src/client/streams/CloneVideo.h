#pragma once

#include "client/core/User.h"

#include <QObject>

#include <memory>

namespace parlobox {

struct OutStream;
class Streams;

/// Publishes a second camera of the own user, for the wall cell that shows it. The stream pauses for as long as
/// the own video is banned or switched off, and ends with the connections.
class CloneVideo : public QObject {
    Q_OBJECT

public:
    explicit CloneVideo(Streams& streams);
    ~CloneVideo() override;

    /// Ends what was published before, and publishes `user` if he is a clone of the own user.
    void publishCloneVideo(const UserPtr& user);
    void closeCloneVideo() { publishCloneVideo(nullptr); }
    bool isPublishing() const { return m_outStream != nullptr; }

private:
    void update();

    Streams& m_streams;
    UserPtr m_clone;
    std::unique_ptr<OutStream> m_outStream;
};

} // namespace parlobox
