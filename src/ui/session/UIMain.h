#pragma once

#include "client/core/QmliveModelLocator.h"

#include <QWidget>

#include <array>
#include <memory>

class QStackedLayout;

namespace parlobox {

class Client;
class NoticeViews;
class PopupLayer;

/// A client's window. It shows one of the six screens, each built when it is first needed and then kept.
class UIMain : public QWidget {
    Q_OBJECT

public:
    explicit UIMain(Client& client);
    ~UIMain() override;

    PopupLayer& popups() const { return *m_popups; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void showScreen(ViewState state);
    QWidget* makeScreen(ViewState state);
    /// Moves the opening window inside the screen's available area, frame included, shrinking it if it must.
    void keepOnScreen();

    Client& m_client;
    std::unique_ptr<PopupLayer> m_popups;
    std::unique_ptr<NoticeViews> m_notices;
    QStackedLayout* m_vsStack;
    std::array<QWidget*, STATE_VIEW_CONNECTERROR + 1> m_screens{};
    bool m_placed = false;
};

} // namespace parlobox
