/*
 * Declares the portal's screen, which owns at most one web view at a time.
 */
#pragma once

#include <QWidget>

#include <memory>

class QStackedLayout;

namespace parlobox {

struct Core;
class Placeholder;
class Portal;
class UIButton;
class WebView;

/// The web portal's screen.
class UIIe : public QWidget {
    Q_OBJECT

public:
    UIIe(Core& core, Portal& portal);
    // Defined in the source file, where WebView is a complete type; a destructor generated here
    // could not delete m_webView.
    ~UIIe() override;

private:
    void openUrl(const QString& url);
    void showLoading();
    void showFailure();

    Core& m_core;
    Portal& m_portal;
    QStackedLayout* m_stack;
    Placeholder* m_placeholder;
    UIButton* m_retry;
    std::unique_ptr<WebView> m_webView;
};

} // namespace parlobox
