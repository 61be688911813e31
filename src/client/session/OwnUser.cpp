/*
 * Builds the own user in two steps, first from the login reply and then from the device, and
 * finally stamps it with values drawn from the login time. The result is a new object that the
 * caller shares.
 */
#include "client/session/OwnUser.h"

#include "client/core/QmliveModelLocator.h"
#include "client/core/StringUtil.h"
#include "client/session/Environment.h"
#include "platform/media/MediaEngine.h"
#include "platform/system/Clock.h"
#include "platform/system/Random.h"

namespace parlobox {

namespace {

void takeIdentity(User& user, const XmlElement& element) {
    user.id = element.text("id");
    user.account = element.text("account");
    user.name = element.text("name");
    user.password = element.text("password");
    user.sex = element.text("sex");
    user.headImg = element.text("headImg");
    user.visitor = element.number("visitor");
    user.virtual_ = element.number("virtual");

    user.userType = element.text("userType");
    // Any type other than host or administrator becomes an ordinary user. This has to come before
    // the next lines, which ask for the type.
    if (!user.isServer() && !user.isAdmin())
        user.userType = User::USER_TYPE_ISUSER;
    // Only an ordinary user's right is read from the reply; hosts and administrators get 1
    // whatever it says.
    user.roomAdmin = user.isUser() ? element.number("roomAdmin") : 1;
    user.purviewFlag = user.roomAdmin();
}

void describeDevice(User& user, const QString& platform, const Environment& environment) {
    const bool isDesktop = platform == PLATFORM_DESKTOP;
    user.platform = platform;
    user.os = environment.device.os;
    user.version = QM_VERSION;
    user.avHardwareDisable = isDesktop && environment.device.avHardwareDisable ? 1 : 0;
    // Linux desktops announce no devices here; the stream's metadata tells the truth later.
    if (isDesktop && environment.device.os.contains("Linux"))
        return;
    user.hasCamera = environment.media.cameraNames().isEmpty() ? 0 : 1;
    user.hasMic = environment.media.microphoneNames().isEmpty() ? 0 : 1;
}

} // namespace

UserPtr initializeUser(const XmlElement& element, const QString& platform, const Environment& environment) {
    auto user = std::make_shared<User>();
    takeIdentity(*user, element);
    describeDevice(*user, platform, environment);

    const QString loginTime = getDateTime(environment.clock.now());
    // The random part is not padded: a fraction of 0.25 appends "25000", one of 0.0005 appends
    // "50". The video ID is the bare login time.
    user->uniqueCode = loginTime + numberToText(std::round(environment.random.fraction() * 100000));
    user->videoID = loginTime;
    user->micNO = MAX_INT;
    return user;
}

} // namespace parlobox
