#pragma once

#include <QObject>

namespace parlobox {

struct DeviceFacts;
struct QmliveModelLocator;

/// The platform, and the size and orientation of the application's area. A desktop window does not turn.
class Screen : public QObject {
    Q_OBJECT

public:
    Screen(QmliveModelLocator& model, const DeviceFacts& device);

    /// For the entry screens.
    void portrait();
    /// For the room.
    void landscape();

signals:
    void orientationRequested(Qt::ScreenOrientation orientation);

private:
    void turn(Qt::ScreenOrientation orientation, double width, double height);

    QmliveModelLocator& m_model;
};

} // namespace parlobox
