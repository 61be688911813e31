#pragma once

#include "client/core/Fields.h"

namespace parlobox {

class XmlElement;

inline constexpr double MAX_INT = 999999999;
/// A user's second camera is a pseudo-user whose id is the owner's, this suffix and the camera's index.
inline constexpr char SUFFIX_CLONE[] = "@_@";

struct BaseUser {
    static constexpr char USER_TYPE_ISADMIN[] = "isAdmin";
    static constexpr char USER_TYPE_ISSERVER[] = "isServer"; ///< The host.
    static constexpr char USER_TYPE_ISUSER[] = "isUser";
    static constexpr double CHAT_STATUS_DEFAULT = 10;

    Observable<Text> id;
    Observable<Text> account;
    Observable<Text> name;
    Observable<Text> password;
    Observable<double> status = CHAT_STATUS_DEFAULT;
    Observable<Text> clientID = ""; ///< Tells two connections of one user apart.
    Observable<Text> userType;
    Observable<Text> validateKey;
    Observable<double> hasCamera;
    Observable<double> hasMic;

    bool isAdmin() const { return userType() == USER_TYPE_ISADMIN; }
    bool isServer() const { return userType() == USER_TYPE_ISSERVER; }
    bool isUser() const { return userType() == USER_TYPE_ISUSER; }

    void fields(auto&& visit) {
        visit("id", id);
        visit("account", account);
        visit("name", name);
        visit("password", password);
        visit("status", status);
        visit("clientID", clientID);
        visit("userType", userType);
        visit("validateKey", validateKey);
        visit("hasCamera", hasCamera);
        visit("hasMic", hasMic);
    }
};

struct User;
using UserPtr = std::shared_ptr<User>;
using Users = std::vector<UserPtr>;

/// A participant. The flags are numbers because one that a message lacks is NaN, which is neither 0 nor 1.
struct User : BaseUser {
    Observable<Text> uniqueCode = "";
    Observable<Text> sex = "";
    Observable<Text> headImg = "";
    Observable<double> onMic; ///< 0 none, 1 queued, 2 speaking or on the wall.
    Observable<double> micNO; ///< Place in the queue; MAX_INT when not queued.
    Observable<double> visitor;
    Observable<double> virtual_;
    Observable<double> vip;
    Observable<double> roomAdmin;
    Observable<double> purviewFlag;
    Observable<double> limitManageFlag; ///< 0 holds the manager right.
    Observable<double> limitVideoFlag;  ///< 1 is banned, here and in the next two.
    Observable<double> limitAudioFlag;
    Observable<double> limitMessageFlag;
    Observable<double> publishVideoFlag; ///< 1 is switched off, here and in the next.
    Observable<double> publishAudioFlag;
    Observable<double> videoFlag;
    Observable<double> videoIndex; ///< Wall slot, from 1.
    Observable<double> avHardwareDisable;
    Observable<Text> signTime = "";
    Observable<Text> pollingTime = ""; ///< "" off the wall, "0" held there, else the stamp of a polling step.
    Observable<Text> streamingSrc = "";
    Observable<Text> mmsDirectory = "";
    Observable<Text> userIP = "";
    Observable<Text> netType = "";
    Observable<Text> platform = "0";
    Observable<Text> ptzFlag = "";
    Observable<Text> os = "";
    Observable<Text> browser = "";
    Observable<Text> peerID = "";
    Observable<Text> version = "";
    Observable<Text> videoID = "";

    /// Never null: an absent record gives the defaults.
    static UserPtr parseObject(const Value& record);
    static UserPtr parseObject(const XmlElement& element);
    /// Null for a record that stands for nobody: an absent one, or one whose id is "".
    static UserPtr parsePresent(const Value& record);
    UserPtr copy() const;

    void fields(auto&& visit) {
        BaseUser::fields(visit);
        visit("uniqueCode", uniqueCode);
        visit("sex", sex);
        visit("headImg", headImg);
        visit("onMic", onMic);
        visit("micNO", micNO);
        visit("visitor", visitor);
        visit("virtual", virtual_);
        visit("vip", vip);
        visit("roomAdmin", roomAdmin);
        visit("purviewFlag", purviewFlag);
        visit("limitManageFlag", limitManageFlag);
        visit("limitVideoFlag", limitVideoFlag);
        visit("limitAudioFlag", limitAudioFlag);
        visit("limitMessageFlag", limitMessageFlag);
        visit("publishVideoFlag", publishVideoFlag);
        visit("publishAudioFlag", publishAudioFlag);
        visit("videoFlag", videoFlag);
        visit("videoIndex", videoIndex);
        visit("avHardwareDisable", avHardwareDisable);
        visit("signTime", signTime);
        visit("pollingTime", pollingTime);
        visit("streamingSrc", streamingSrc);
        visit("mmsDirectory", mmsDirectory);
        visit("userIP", userIP);
        visit("netType", netType);
        visit("platform", platform);
        visit("ptzFlag", ptzFlag);
        visit("os", os);
        visit("browser", browser);
        visit("peerID", peerID);
        visit("version", version);
        visit("videoID", videoID);
    }
};

extern template Value toValue(const User&);

} // namespace parlobox
