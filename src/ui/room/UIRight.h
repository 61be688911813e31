#pragma once

#include "platform/system/Observable.h"

#include <QFrame>

class QBoxLayout;

namespace parlobox {

class Client;
class PopupLayer;
struct QmliveModelLocator;
class UIUserList;

/// The right column: the Train tiles or the Discuss wall, and the member list below them.
/// In the Venue mode it holds the members alone.
class UIRight : public QFrame {
    Q_OBJECT

public:
    UIRight(Client& client, PopupLayer& popups);

    // These follow changes inside `bindTo`.
    bool hasVideo() const;
    bool offersMembers() const;
    bool showsMembers() const;
    bool isShown() const;

    /// Takes the present width: 0 opens the column, anything else closes it.
    void setRightWidth(int width);
    int rightWidth() const;
    void toggleMembers();

protected:
    void resizeEvent(QResizeEvent*) override { shareHeight(); }

private:
    QWidget* makeVideoBox(Client& client);
    QLayout* makeVideoHeader(Client& client);
    void shareHeight();

    QmliveModelLocator& m_model;
    Observable<bool> m_isOpen = true;
    UIUserList* m_members;
    QWidget* m_videoBox;
    QBoxLayout* m_content;
};

} // namespace parlobox
