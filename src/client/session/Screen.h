#pragma once

#include <QObject>
#include <QRect>

namespace parlobox {

struct DeviceFacts;
struct QmliveModelLocator;

/// The platform, and the size and orientation of the application's area. A desktop window does not turn.
class Screen : public QObject {
    Q_OBJECT

public:
    Screen(QmliveModelLocator& model, const DeviceFacts& device);

    /// The size of a desktop window at start-up.
    static QSize firstSize(const DeviceFacts& device);
    /// Where a desktop window goes so that all of it, its frame included, lies inside the available area: moved
    /// in, and made smaller only where it cannot fit. Positions are of the window without its frame.
    static QRect keptInside(const QRect& window, const QMargins& frame, const QRect& available);
    QRect available() const { return m_available; }

    /// For the entry screens.
    void portrait();
    /// For the room.
    void landscape();

signals:
    void orientationRequested(Qt::ScreenOrientation orientation);

private:
    void turn(Qt::ScreenOrientation orientation, double width, double height);

    QmliveModelLocator& m_model;
    QRect m_available;
};

} // namespace parlobox
