#pragma once

#include <QObject>
#include <QRect>

#include <optional>

class QMouseEvent;

namespace parlobox {

/// Lets the pointer move a pop-up by its header, inside its parent, and resize it by its edges if asked to.
class ResizeManagerUtil : public QObject {
    Q_OBJECT

public:
    /// Lives as long as `win`.
    explicit ResizeManagerUtil(QWidget& win);

    /// Only the drag; with no header, nothing at all.
    void disableResize(QWidget* head);
    /// `mouseMargin` is how far inside the window an edge can be taken.
    void enableResize(QWidget* head, QSize minimum, int mouseMargin = 1);

signals:
    void resized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Grab {
        /// None for a drag.
        Qt::Edges edges;
        QPoint pointer;
        QRect geometry;
    };

    void setHead(QWidget* head);
    Qt::Edges edgesAt(QPoint globalPoint) const;
    bool press(const QObject* watched, const QMouseEvent& event);
    void follow(QPoint globalPoint);
    QRect stretched(QPoint travel) const;

    QWidget& m_win;
    QWidget* m_head = nullptr;
    std::optional<QSize> m_minimum;
    int m_mouseMargin = 1;
    std::optional<Grab> m_grab;
};

} // namespace parlobox
