#pragma once

#include "client/core/QmliveController.h"

namespace parlobox {

/// The page of a document that a board shows.
struct SOFile {
    Text id;
    Text converType;
    Text fileType;
    Text fileName;
    Text filePath; ///< The page's picture.
    Text url;      ///< The file as it was uploaded.
    int count = 0;
    int currentCount = 0; ///< From 1.

    void fields(auto&& visit) {
        visit("id", id);
        visit("converType", converType);
        visit("fileType", fileType);
        visit("fileName", fileName);
        visit("filePath", filePath);
        visit("url", url);
        visit("count", count);
        visit("currentCount", currentCount);
    }
};

using SOFilePtr = std::shared_ptr<const SOFile>;

/// A request. The server's answer has `wbTotalTab` for a new tab, and `wbDeleteTab` for one that goes.
struct WhiteBoardTabEvent {
    static constexpr EventType ADD_TAB_EVENT{"addTabEvent"};
    static constexpr EventType DELETE_TAB_EVENT{"deleteTabEvent"};
    static constexpr EventType SELECT_TAB_EVENT{"selectTabEvent"};

    double wbCurrentTab = 0;

    void fields(auto&& visit) { visit("wbCurrentTab", wbCurrentTab); }
};

struct ScaleEvent {
    static constexpr EventType SCALE_EVENT{"scaleEvent"};
    static constexpr char WB_SCALE[] = "wbScale";

    Text scaleType;
    double scale = NaN;

    void fields(auto&& visit) {
        visit("scaleType", scaleType, NEEDED);
        visit("scale", scale, NEEDED);
    }
};

/// Servers may send it, and it changes nothing: shapes travel on the boards' shared objects.
inline constexpr EventType WHITEBOARD_SHAPECHANGE_EVENT{"whiteBoardShapeChangeEvent"};

} // namespace parlobox
