/*
 * Keeps one object per camera or microphone and looks them up by their place in a list that is
 * made anew at each call. Sources named in the options replace the machine's devices altogether,
 * even if none of them can be used. Both names() and at() go through list(), which opens those
 * sources the first time; a system device gets its driver only when at() first asks for it.
 */
#pragma once

#include "platform/media/capture/GeneratedDevices.h"
#include "platform/media/sound/SystemSound.h"

#include <QStringList>
#include <QtDebug>

#include <algorithm>
#include <map>
#include <utility>

namespace parlobox {
class MediaEngine;
}

namespace parlobox::media {

/// The cameras or the microphones. The machine is asked anew each time, since devices come and go; a device's object
/// stays even then, for those who hold it.
template <typename Device, typename Driver>
class DeviceList {
public:
    struct Backend {
        std::function<std::vector<DeviceInfo>()> listSystem;
        std::function<std::unique_ptr<Driver>(const QByteArray& id)> makeSystem;
        std::function<std::unique_ptr<Driver>(const QString& source)> makeGenerated;
    };

    DeviceList(MediaEngine& engine, const QStringList& sources, bool useSystem, Backend backend)
        : m_engine(engine),
          m_sources(sources),
          m_useSystem(useSystem && sources.isEmpty()),
          m_backend(std::move(backend)) {}

    QStringList names() {
        QStringList names;
        for (const DeviceInfo& info : list())
            names << info.name;
        return names;
    }

    Device* at(int index) {
        const std::vector<DeviceInfo> infos = list();
        // An index of -1 means the default device: if the third of four is marked so, it becomes
        // 2, and with none marked it becomes 0. An empty list then still ends in nullptr below.
        if (index == -1) {
            const auto preferred = std::ranges::find_if(infos, &DeviceInfo::isDefault);
            index = preferred == infos.end() ? 0 : static_cast<int>(preferred - infos.begin());
        }
        if (index < 0 || index >= std::ssize(infos))
            return nullptr;
        const DeviceInfo& info = infos[index];
        if (!m_devices.contains(info.id))
            add(info, m_backend.makeSystem(info.id));
        return m_devices[info.id].get();
    }

    bool isCapturing() const {
        return std::ranges::any_of(m_devices, [](const auto& entry) { return entry.second->isCapturing(); });
    }

private:
    std::vector<DeviceInfo> list() {
        // The exchange empties m_sources, so each source is opened, and each failure logged, just
        // once.
        for (const QString& source : std::exchange(m_sources, {}))
            addGenerated(source);
        return m_useSystem ? m_backend.listSystem() : m_generated;
    }

    void addGenerated(const QString& source) {
        auto driver = m_backend.makeGenerated(source);
        if (!driver) {
            qWarning() << "Cannot use" << source << "as a device";
            return;
        }
        // Ids count the sources that worked: if the second of three fails, the third gets "1".
        m_generated.push_back({QByteArray::number(m_generated.size()), generatedDeviceName(source)});
        add(m_generated.back(), std::move(driver));
    }

    void add(const DeviceInfo& info, std::unique_ptr<Driver> driver) {
        m_devices[info.id] = std::make_unique<Device>(m_engine, info.name, std::move(driver));
    }

    MediaEngine& m_engine;
    QStringList m_sources;
    bool m_useSystem;
    Backend m_backend;
    std::vector<DeviceInfo> m_generated;
    // Keyed by id and never erased from, which keeps the pointers given out by at() valid while
    // this list lives.
    std::map<QByteArray, std::unique_ptr<Device>> m_devices;
};

} // namespace parlobox::media
