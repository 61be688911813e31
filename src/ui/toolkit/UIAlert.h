#pragma once

#include "client/core/Notices.h"
#include "platform/system/Clock.h"
#include "ui/toolkit/PopupWindow.h"

namespace parlobox {

class IconView;
class UIButton;

/// The client's one message box. Each show replaces what it holds, callbacks and timed close included.
class UIAlert : public PopupWindow {
    Q_OBJECT

public:
    using Callback = std::function<void()>;

    UIAlert(PopupLayer& layer, Clock& clock);

    /// A null message keeps the previous one.
    void show(const Alert& alert);
    void showSuccess(const QString& msg, int seconds = 0, bool closeFlag = true, bool modal = false);
    void showFail(const QString& msg, int seconds = 0, bool closeFlag = true, bool modal = false);
    void showAlert(const QString& msg, int seconds = 0, bool closeFlag = true, bool modal = false);
    void showYesAndNo(const QString& msg, const QString& subject, Callback yesResult, Callback noResult = {},
                      int seconds = 0, bool closeFlag = true, bool modal = false);

    void ok();
    void close(bool runNoResult = true);
    /// Only a box that offers a way out can be closed without its first button.
    void dismiss() override;

    QString msg() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Caption orDefault(const QString& text, const QString& key) const;
    void finish(const Callback& result);

    IconView* m_ico;
    Label* m_msg;
    UIButton* m_btnOk;
    UIButton* m_btnClose;
    Callback m_yesResult;
    Callback m_noResult;
    Timer m_timedClose;
};

} // namespace parlobox
