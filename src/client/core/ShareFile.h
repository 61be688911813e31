#pragma once

#include "client/core/Fields.h"

namespace parlobox {

class XmlElement;

struct ShareFile;
using ShareFilePtr = std::shared_ptr<ShareFile>;

struct ShareFile {
    Observable<Text> id;
    Observable<Text> userID;
    Observable<Text> converType;
    Observable<Text> fileName;
    Observable<Text> fileType; ///< The extension, without its dot.
    Observable<Text> url;
    Observable<double> count; ///< Pages.
    Observable<double> publicFile;
    Observable<double> currentCount = 1; ///< The page shown, from 1.

    /// Never null: an absent record gives the defaults.
    static ShareFilePtr parseObject(const Value& record);
    static ShareFilePtr parseObject(const XmlElement& element);

    void fields(auto&& visit) {
        visit("id", id);
        visit("userID", userID);
        visit("converType", converType);
        visit("fileName", fileName);
        visit("fileType", fileType);
        visit("url", url);
        visit("count", count);
        visit("publicFile", publicFile);
        visit("currentCount", currentCount);
    }
};

} // namespace parlobox
