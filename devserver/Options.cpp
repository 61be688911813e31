#include "devserver/Options.h"

namespace parlobox::devserver {

QString projectPath(const QString& relative) {
    return SOURCE_DIR "/" + relative;
}

} // namespace parlobox::devserver
