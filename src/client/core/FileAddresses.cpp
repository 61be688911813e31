/*
 * Derives the addresses of converted files purely from the file type and the text of the original
 * address, without asking the server. Documents lead to a numbered page, convertible videos to an
 * flv file, and types that need no conversion keep their address. Moving an address to another
 * host is a separate step that the caller applies.
 */
#include "client/core/FileAddresses.h"

#include "client/core/Configuration.h"
#include "client/core/StringUtil.h"
#include "platform/amf/Numbers.h"

#include <QStringList>

namespace parlobox {

namespace {

const QStringList SUFFIX_REPLACE_NOT_SHARE_FILE{"jpg", "gif", "png", "flv", "mp3", "mp4", "f4v"};
const QStringList SUFFIX_REPLACE_IMAGE_SHARE_FILE{"pdf", "ppt", "doc", "xls", "pptx", "docx", "xlsx"};
const QStringList SUFFIX_REPLACE_FLV_SHARE_FILE{"avi", "mpg", "mpeg", "wmv", "3gp", "mov",
                                                "asf", "asx", "wmv9", "rm",  "rmvb"};
const QStringList SUFFIX_PLAYER_SHARE_FILE{"flv", "mp3", "mp4", "f4v", "swf", "htm", "html", "shtml", "rtmp", "rtmpt"};
constexpr char SUFFIX_FLV_SHARE_FILE[] = ".flv";

QString withoutExtension(const QString& url) {
    // Without a dot the index is -1, for which left() returns the whole text.
    return url.left(url.lastIndexOf('.'));
}

} // namespace

bool isPlayerFileType(const QString& fileType) {
    return SUFFIX_PLAYER_SHARE_FILE.contains(fileType);
}

bool isDocumentFileType(const QString& fileType) {
    return SUFFIX_REPLACE_IMAGE_SHARE_FILE.contains(fileType);
}

QString replaceSuffix(const Configuration& config, const QString& converType, const QString& url,
                      const QString& fileType, double page) {
    if (!isDocumentFileType(fileType))
        return replaceVideoSuffix(url, fileType);
    // A type given by the caller gets its dot here, while config.converType is appended as it
    // stands and has to bring its own. For "plan.docx", page 3 and "png" the result is
    // "plan_3.png".
    const QString extension = replaceNull(converType).isEmpty() ? config.converType : '.' + converType;
    return withoutExtension(url) + '_' + numberToText(page) + extension;
}

QString replaceVideoSuffix(const QString& url, const QString& fileType) {
    if (SUFFIX_REPLACE_NOT_SHARE_FILE.contains(fileType))
        return url;
    return SUFFIX_REPLACE_FLV_SHARE_FILE.contains(fileType) ? withoutExtension(url) + SUFFIX_FLV_SHARE_FILE : QString();
}

QString replaceFserverUrl(const Configuration& config, const QString& url) {
    if (config.replaceFserver.isEmpty() || url.contains(config.domain))
        return url;
    // The setting lists hosts separated by "|", of which the first two count. With "a|b" and
    // domain "a", "b" is replaced by "a"; with any other domain, "a" is what gets replaced.
    const QString first = config.replaceFserver.section('|', 0, 0);
    const QString other = config.domain == first ? config.replaceFserver.section('|', 1, 1) : first;
    return other.isEmpty() ? url : replaceFirst(url, other, config.domain);
}

} // namespace parlobox
