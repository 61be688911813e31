// The notification sounds, which are worked out here so that the project holds no recordings.

#include "devserver/core/Service.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>
#include <numbers>
#include <vector>

namespace parlobox::devserver {

namespace {

constexpr int SAMPLE_RATE = 22050;
constexpr double NOTE_SPACING = 0.14;
constexpr double RING_TIME = 0.6;

/// A struck chime, `age` seconds on. It starts and ends at nothing, so that it does not click.
double chime(double hertz, double age) {
    if (age < 0 || age > RING_TIME)
        return 0;
    const double phase = 2 * std::numbers::pi * hertz * age;
    const double envelope = std::min(age / 0.005, 1.0) * std::pow(1 - age / RING_TIME, 3);
    return envelope * (std::sin(phase) + 0.2 * std::sin(2 * phase));
}

/// A WAV file, 16-bit mono, of these notes struck one after the other.
QByteArray melody(const std::vector<double>& notes) {
    const int samples = int((double(notes.size() - 1) * NOTE_SPACING + RING_TIME) * SAMPLE_RATE);
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + 2 * samples);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(SAMPLE_RATE) << quint32(2 * SAMPLE_RATE) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(2 * samples);
    for (int sample = 0; sample < samples; ++sample) {
        double level = 0;
        for (int struck = 0; const double hertz : notes)
            level += chime(hertz, double(sample) / SAMPLE_RATE - NOTE_SPACING * struck++);
        out << qint16(level * 9000);
    }
    return file;
}

} // namespace

void addSounds(Service& service) {
    const auto serve = [&](const QString& name, const std::vector<double>& notes) {
        service.http.route("/res/sound/" + name,
                           [notes](const Request&) { return Response::bytes(melody(notes), "audio/wav"); });
    };
    serve("enter.wav", {659.3, 880});
    serve("mic.wav", {784, 784});
    serve("call.wav", {523.3, 659.3, 784, 1046.5, 784, 1046.5});
}

} // namespace parlobox::devserver
