#pragma once

#include "platform/system/Clock.h"
#include "ui/toolkit/Popup.h"

#include <QStringList>

namespace parlobox {

class Label;
class Random;

/// The box that says what is being connected, over a tip that changes every few seconds.
class UITips : public Popup {
    Q_OBJECT

public:
    /// Both are read when they are needed.
    struct Source {
        std::function<QStringList()> tipsList;
        /// True until the publishing connection has succeeded once.
        std::function<bool()> checkPortFlag;
    };

    UITips(PopupLayer& layer, Clock& clock, Random& random, Source source);

    /// Only the show that opens the box can start the rotation.
    void show(const QString& subject = {}, bool rotate = true);
    void close() { hide(); }
    /// These two do nothing while the box is closed.
    void subject(const QString& subject);
    void sm(const QString& subject, const QString& message);

    QString tipsSubject() const;
    QString tipsMsg() const;

private:
    void rotate();
    void setMessage(const QString& message);

    Random& m_random;
    Source m_source;
    Label* m_tipsSubject;
    Label* m_tipsMsg;
    Timer m_rotation;
    std::chrono::seconds m_checkPortNum{0};
};

} // namespace parlobox
