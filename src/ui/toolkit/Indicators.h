#pragma once

#include "ui/toolkit/Theme.h"

#include <QVariantAnimation>
#include <QWidget>

namespace parlobox {

/// A turning arc. It costs nothing while it is hidden.
class Spinner : public QWidget {
    Q_OBJECT

public:
    explicit Spinner(int size = theme::CONTROL_HEIGHT_SMALL, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override { m_turn.start(); }
    void hideEvent(QHideEvent*) override { m_turn.stop(); }

private:
    QVariantAnimation m_turn;
};

/// A round head picture; without one, the name's initial on a colour of its own.
class Avatar : public QWidget {
    Q_OBJECT

public:
    explicit Avatar(int size = theme::CONTROL_HEIGHT, QWidget* parent = nullptr);

    void setName(const QString& name);
    /// Bytes that are no picture bring the initial back.
    void setPicture(const QByteArray& bytes);
    bool hasPicture() const { return !m_picture.isNull(); }

    /// For delegates and tiles that paint themselves.
    static void paint(QPainter& painter, const QRect& area, const QString& name, const QImage& picture = {});

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_name;
    QImage m_picture;
};

} // namespace parlobox
