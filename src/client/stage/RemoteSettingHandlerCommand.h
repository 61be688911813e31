#pragma once

#include "platform/amf/Value.h"

namespace parlobox {

struct RemoteSettingEvent;
struct StageContext;

/// Lets a manager change, reset and read the own device settings from afar.
class RemoteSettingHandlerCommand {
public:
    explicit RemoteSettingHandlerCommand(StageContext& stage);

private:
    void execute(const Value& message);
    void change(const QString& code, const Text& value);
    void switchCamera(bool on);
    void switchMicrophone(bool on);
    void getSetting(const RemoteSettingEvent& request);
    void getRemoteCamera(const RemoteSettingEvent& request, const Text& userName);
    void reply(const RemoteSettingEvent& request, const char* settingCode, const Object& report);
    QString remoteLines() const;

    StageContext& m_stage;
};

} // namespace parlobox
