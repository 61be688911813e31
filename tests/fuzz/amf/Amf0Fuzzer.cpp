/*
 * Runs each fuzz input, taken as a series of AMF0 values, through the shared round-trip check.
 */
#include "RoundTrip.h"

using namespace parlobox::amf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkRoundTrips(QByteArrayView(data, static_cast<qsizetype>(size)), &Reader::readAmf0, &Writer::writeAmf0);
    return 0;
}
