#pragma once

#include "client/core/ShareObjUtil.h"

namespace parlobox {

class Lang;
struct QmliveModelLocator;

/// The device's records of settings, chat font and chosen server, and their way into the model.
class DeviceStores : public ShareObjUtil {
public:
    DeviceStores(const QString& folder, QmliveModelLocator& model, const Lang& lang)
        : ShareObjUtil(folder), m_model(model), m_lang(lang) {}

    /// Loads the settings; a first run stores the configuration's defaults.
    void getSettingLSO();
    /// Stores changed settings, once the record exists. The model is the caller's to change.
    void storeSettings(const Object& changes);

    void getFontLSO();

    void getServerLSO();
    void setServerLSO(const QString& server);

private:
    /// The record under `name`, completed by `defaults`, which are stored when there is none.
    Object load(const QString& name, Object defaults);
    Object firstRunSettings() const;
    QString serverLocalSOName() const;

    QmliveModelLocator& m_model;
    const Lang& m_lang;
};

} // namespace parlobox
