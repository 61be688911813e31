#pragma once

namespace parlobox {

/// Must run before QApplication exists, in any program that may show a WebView. It loads nothing.
void prepareForWebView();

} // namespace parlobox
