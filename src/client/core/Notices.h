#pragma once

#include <QObject>
#include <QUrl>

#include <functional>

namespace parlobox {

/// What the message box is asked to show. Texts left empty get the box's defaults.
struct Alert {
    enum class Icon { Alert, Success, Failed, Question };

    QString msg;
    QString subject;
    std::function<void()> yesResult;
    std::function<void()> noResult;
    Icon ico = Icon::Alert;
    int seconds = 0;
    QString yesLabel;
    QString noLabel;
    bool cancelFlag = false;
    bool closeFlag = true;
    bool modal = false;
};

/// What logic wants the user to see or hear. Call a signal to ask; the screens, or a higher feature, answer.
class Notices : public QObject {
    Q_OBJECT

signals:
    void toast(const QString& text, int seconds = 2);
    void closeToast();
    void alert(const parlobox::Alert& alert);
    void showYesAndNo(const QString& question, const std::function<void()>& yes);

    void showLoading(const QString& text);
    void closeLoading();
    void busyChanged(bool busy);

    void showTips(const QString& subject, bool rotate = true);
    void tipsSubject(const QString& subject);
    void tipsMessage(const QString& subject, const QString& message);
    void closeTips();

    /// Closes the passing pop-ups: the boxes above, the file windows and the small menus.
    void closeWin();

    /// A line in the chat window.
    void systemLine(const QString& text);
    void loadSound(const QString& url, int loop = 1);

    /// The address has been checked; see Links.
    void openInBrowser(const QUrl& url);
    void downloadFile(const QUrl& url, const QString& fileName);
};

} // namespace parlobox
