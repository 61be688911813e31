#pragma once

#include <QAbstractButton>
#include <QFrame>

class QGridLayout;
class QStackedLayout;

namespace parlobox {

class Chat;
struct Core;
class FacePictures;

/// One emoticon to pick.
class UIFaceItem : public QAbstractButton {
    Q_OBJECT

public:
    UIFaceItem(FacePictures& faces, const QString& faceCode, const QString& name, QWidget* parent = nullptr);

    const QString& faceCode() const { return m_faceCode; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    FacePictures& m_faces;
    QString m_faceCode;
};

/// The emoticons of the chat window, with what it shows while they load or when they cannot be had.
class UIFacePanel : public QFrame {
    Q_OBJECT

public:
    UIFacePanel(Core& core, Chat& chat, FacePictures& faces, QWidget* parent = nullptr);

signals:
    /// Carries the emoticon's code.
    void faceEvent(const QString& faceCode);

private:
    void fill(const QStringList& codes);

    Core& m_core;
    FacePictures& m_faces;
    QGridLayout* m_faceTile;
    QStackedLayout* m_pages;
};

} // namespace parlobox
